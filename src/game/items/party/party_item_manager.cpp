/*
 * Runs a page of two tabs over one shared PartyItemInfo record. Init stores the record and builds
 * the rows of the active tab; choosing a row opens the picker, and a decision there changes the
 * slot, sends the record and rebuilds the rows on the reply. SlotsOf maps a tab to its list, and
 * OwnSlots and OtherSlots follow m_eKind. Closing runs through an animation, after which
 * OnCloseEnd reports to the owner and hides the page.
 */
#include "game/items/party/party_item_manager.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/alchemy/alter_manager.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/hud/game_ui_common.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/picker/item_select_window.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/net/schema/response.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(PartyItemManager, UIListView, FIELDS(m_asAnim, m_goItemSelectRoot, m_sItemSelect, m_sNotes),
          METHODS(ChangeTab, OnSelectItem, OnDecideSelection, OnAlter, OnClose, OnCloseEnd, UpdateInfo))
COMPONENT(PartyItemTab, TabItemBase, FIELDS(m_eKind))

namespace {

using Entry = Ref<PartyItemData>;
using EAlterState = PartyItemListItem::EAlterState;

Entry SlotAt(const List<Entry>& slots, int no) {
    return slots.Find([no](const Entry& slot) { return slot->NO == no; });
}

Entry SlotHolding(const List<Entry>& slots, int df) {
    return slots.Find([df](const Entry& slot) { return slot->DF == df; });
}

// Copies the records themselves, because SetSlot writes through the shared references and a mere
// list of references would change along with them.
List<Entry> CopyOf(const List<Entry>& slots) {
    return slots.Map([](const Entry& slot) { return MakeRef(PartyItemData(*slot)); });
}

}  // namespace

void PartyItemManager::Init(Ref<InventoryList> inv, Ref<PartyItemInfo> info, PartyEditRequest req,
                            Handle<SceneObject> detailRoot) {
    Object()->SetActive(true);
    m_sInventory = inv ? std::move(inv) : MakeRef<InventoryList>();
    m_sInventory->Init();
    m_sInfo = std::move(info);
    // SlotsOf reads MANU->LIST without a test, so MANU must be there before the first lookup.
    if (!m_sInfo->MANU) m_sInfo->MANU = MakeRef<PartyItemManualInfo>();
    m_sRequest = std::move(req);
    m_trDetailRoot = detailRoot;
    m_sSelectItem = nullptr;

    m_goItemSelectRoot->SetActive(false);
    for (const Handle<AnimationController> anim : m_asAnim) anim->PlayInAnimation();
    // The toggles decide which tab is shown, so m_eKind is read from them before UpdateInfo builds
    // the rows.
    m_eKind = Toggle::ActiveInGroup(ciTOGGLE_GROUP)->Get<PartyItemTab>()->Kind();
    UpdateInfo();
    m_sScroll->ResetPosition();
    SystemSound::Play(SystemSound::kOpen);
}

PartyItemManager::Slots& PartyItemManager::SlotsOf(EKind kind) const {
    return kind == EKind::eMANUAL ? m_sInfo->MANU->LIST : m_sInfo->AUTO;
}

void PartyItemManager::UpdateInfo() {
    // OnDisable drops the inventory; without one the counts stay as they were.
    if (m_sInventory)
        for (const EKind kind : {EKind::eAUTO, EKind::eMANUAL})
            for (const Entry& slot : SlotsOf(kind)) slot->CNT = m_sInventory->FindRck(slot->DF).Count();
    BuildRows();
}

void PartyItemManager::BuildRows() {
    m_bDecide = false;
    const bool manual = m_eKind == EKind::eMANUAL;
    // Both functions take the same arguments, so one loop serves both tabs: `no` is a slot number
    // up to LIM, or an automatic kind from 1 to 3. A number without an entry gives a null slot and
    // an empty row.
    const auto init = manual ? &PartyItemListItem::InitManual : &PartyItemListItem::InitAuto;
    const int count = manual ? m_sInfo->MANU->LIM : PartyItemListItem::kAutoKinds;

    Clear();
    for (int no = 1; no <= count; ++no) {
        const Entry slot = SlotAt(OwnSlots(), no);
        std::invoke(init, *GetObject(), no, slot, slot ? GetHaveCount(slot->DF) : 0,
                    slot ? IsAlter(slot->DF) : EAlterState::eNONE, ItemBarEvent(this, &PartyItemManager::OnDetailKind));
    }
    Reposition();
    m_sNotes->text = manual ? "戦闘中に手動で使用するリュックのアイテムを設定します"
                            : "戦闘中にキャラが自動で使用するリュックのアイテムを設定します";
}

int PartyItemManager::GetHaveCount(int df) const {
    if (!m_sInventory) return 0;
    return m_sInventory->All().FindAll([df](const Ref<InventoryInfo>& item) { return item->DF == df; }).Count();
}

EAlterState PartyItemManager::IsAlter(int df) const {
    const Ref<MasterItem> master = MasterData::Item->Load(df);
    if (!master || master->RSP.empty()) return EAlterState::eNONE;
    // One short ingredient is enough: 2 held where NC is 3 gives eDISABLE.
    const auto isShort = [this](const auto& ingredient) { return GetHaveCount(ingredient->DF) < ingredient->NC; };
    return master->RSP.Exists(isShort) ? EAlterState::eDISABLE : EAlterState::eENABLE;
}

void PartyItemManager::ChangeTab(Handle<PartyItemTab> tab) {
    // Hands the counts of the tab being left to the same kinds in the other one. It must come
    // before m_eKind changes, or the counts would flow the other way.
    for (const Entry& slot : OtherSlots())
        if (const Entry twin = SlotHolding(OwnSlots(), slot->DF)) slot->CNT = twin->CNT;
    m_eKind = tab->Kind();
    BuildRows();
    m_sScroll->ResetPosition();
    SystemSound::Play(SystemSound::kSwitch);
}

List<ECategory> PartyItemManager::CategoriesOf(int no) const {
    if (m_eKind == EKind::eAUTO) return {PartyItemListItem::GetCategory(no)};
    return {ECategory::eRECOVERY, ECategory::eBOMB, ECategory::eSUPPORT};
}

void PartyItemManager::OnSelectItem(Handle<PartyItemListItem> row) {
    m_sSelectItem = row;
    const List<ECategory> categories = CategoriesOf(row->NO());
    // A kind stands in one slot of a tab at most.
    const auto fits = [&](int df, ECategory category) {
        // The row's own kind passes although a slot holds it, or the present choice would be
        // missing from its picker.
        return categories.Contains(category) && (df == row->ItemID() || !SlotHolding(OwnSlots(), df));
    };

    const InventoryList::Items candidates = m_sInventory->All().FindAll([&](const Ref<InventoryInfo>& item) {
        const Ref<MasterItem> master = MasterData::Item->Load(item->DF);
        return master && fits(item->DF, master->CATEG);
    });
    List<int> kinds;
    // These come from ENB and are not checked against the inventory, so a kind with nothing held
    // can be among them.
    for (const auto& enabled : m_sInfo->ENB)
        if (fits(enabled->DF, static_cast<ECategory>(enabled->CATEG))) kinds.Add(enabled->DF);

    m_goItemSelectRoot->SetActive(true);
    const Handle<ItemSelectWindow> picker = m_sItemSelect.GetObject<ItemSelectWindow>();
    picker->SetDetailRoot(m_trDetailRoot);
    picker->InitKind(row->ItemID(), kinds, candidates, {this, &PartyItemManager::OnCloseSelectWindow});
}

void PartyItemManager::OnDecideSelection() {
    const Handle<ItemSelectWindow> picker = m_sItemSelect.GetObject<ItemSelectWindow>();
    if (picker->IsClosing()) return;
    picker->Dismiss();
    m_bDecide = true;
}

void PartyItemManager::OnCloseSelectWindow(List<int> ids) {
    m_goItemSelectRoot->SetActive(false);
    if (!m_bDecide) return;

    // The copy is taken here, before SetSlot changes the records. The tab is captured too, as
    // m_eKind may have changed by the time the reply comes, and a refusal must restore the list
    // that was changed.
    const auto onReply = [this, kind = m_eKind, saved = CopyOf(OwnSlots())](Ref<PartyItemChooseResponse> res) {
        if (res->ERR != 0) SlotsOf(kind) = saved;
        BuildRows();
    };
    // An id of 0 empties the slot. The change comes before the request, which is given m_sInfo as
    // it then stands.
    SetSlot(m_sSelectItem->NO(), ids.At(0));
    NetworkManager::PartyItemChoose(m_sInfo, {this, onReply});
    SystemSound::Play(SystemSound::kDecide);
}

// An empty slot has no entry.
void PartyItemManager::SetSlot(int no, int df) {
    if (df == 0) {
        OwnSlots().RemoveAll([no](const Entry& slot) { return slot->NO == no; });
        return;
    }
    Entry target = SlotAt(OwnSlots(), no);
    if (!target) OwnSlots().Add(target = MakeRef<PartyItemData>());
    // If the other tab holds the same kind, its count is taken over, so that the two records
    // agree.
    const Entry twin = SlotHolding(OtherSlots(), df);
    *target = {no, df, twin ? twin->CNT : m_sInventory->FindRck(df).Count()};
}

void PartyItemManager::OnDetailKind(Handle<ItemBar> item) {
    if (item) ItemDetailWindow::Create(m_trDetailRoot)->InitSample(item->ItemDF());
}

void PartyItemManager::OnAlter(Handle<PartyItemListItem> row) {
    OnClose();
    const auto onReply = [recipe = row->ItemID()](Ref<ResponseDataCommon> res) {
        if (res->ERR != 0) return;
        Game_UI_Common::Alter()->Disp(recipe, res->INV->AllAndContainerConditional(), nullptr, nullptr, false);
    };
    NetworkManager::AlchemyRecipeInfo(row->ItemID(), Unowned(onReply));
}

void PartyItemManager::OnClose() {
    Util::SetEnableButton(Object(), false);
    // The first animation alone decides when the page is gone; the buttons stay off until
    // OnCloseEnd.
    m_asAnim.front()->SetOnEndMethod(Object(), "OnCloseEnd");
    for (const Handle<AnimationController> anim : m_asAnim) anim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

void PartyItemManager::OnCloseEnd() {
    m_sRequest(EPartyMode::eNONE, GameUtil::kPlayerDF);
    // Init doesn't switch the buttons back on, so they are left ready here for the next opening.
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
}

void PartyItemManager::OnDisable() {
    m_sInventory = nullptr;
    m_sItemSelect.ReleaseInstance();
}
