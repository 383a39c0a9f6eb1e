/*
 * Lets the player browse, wear, overwrite, erase and rename stored equipment sets of the main, sub
 * or visual kind. EquipmentFavorite holds the state, and its m_eSelectKind decides which list and
 * detail pane are shown and what a request sends. FillEquipFavoList completes the sets, then
 * SwitchInit fills the rows and selects one. Equipping, storing and erasing first ask in a yes/no
 * dialog, with m_ePopupState telling the shared handler what to run. New sets from the server come
 * back through UpdateFavorite.
 */
#include "game/equipment/equipment_favorite.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/toggle.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equipment_list.h"
#include "game/items/detail/item_detail_equipment_mini.h"
#include "game/net/api/network_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(EquipmentFavListItem, Component,
          FIELDS(m_sName, m_sTotalPower, m_cEquipColor, m_cNoneColor, m_sMarkGrid, m_sEquipMark, m_sTotalPowerRoot))
COMPONENT(EquipmentFavDetail, Component, FIELDS(m_trRoot, m_sName, m_sTotalPower, m_sTotalPowerRoot))
COMPONENT(EquipmentFavList, UIListView, FIELDS(m_goNone, m_goCursor, m_atrCursorRoot, m_sArrow, m_sDetail),
          METHODS(OnSelect, OnUp, OnDown))
COMPONENT(EquipmentFavListItemSub, Component, FIELDS(m_sName, m_sTotalPower, m_sRegisterCount))
COMPONENT(EquipmentFavDetailSub, Component, FIELDS(m_sName, m_sTotalPower, m_sGrid, m_sScrollView, m_sPrefab))
COMPONENT(EquipmentFavListSub, UIListView, FIELDS(m_goNone, m_goCursor, m_atrCursorRoot, m_sArrow, m_sDetail),
          METHODS(OnSelect, OnUp, OnDown))
COMPONENT(EquipmentFavEditNameWindow, Component, FIELDS(m_sAnim, m_sInput), METHODS(OnDecide, OnClose, OnCloseEnd))
COMPONENT(EquipmentFavorite, Component,
          FIELDS(m_vEquipKindToggle, m_txCharaPic, m_sDetail, m_sDetailSub, m_sList, m_sListSub, m_sNameEdit),
          METHODS(OnSwitchMode, OnEquip, OnRegist, OnReset, OnEditName))

namespace {

using Items = List<Ref<InventoryInfo>>;

// Slot numbers are EEquipPart values from 0 to kSlots - 1, and the lists of ids and marks use them
// as indexes.
constexpr int kSlots = static_cast<int>(EEquipPart::eNUM);

// Id 0 stands for an empty slot and is not searched for. An id without an item in the list gives
// null as well, so callers treat both alike.
Ref<InventoryInfo> FindIn(const Items& items, int64_t id) {
    return id == 0 ? nullptr : items.Find([id](const Ref<InventoryInfo>& item) { return item->ID == id; });
}

// A missing set yields kSlots default ids instead of null, so callers can loop over the slots
// without a check.
List<int64_t> IdsOf(const Ref<EquipData>& set) {
    return set ? set->GetArray() : List<int64_t>::Filled(kSlots);
}

// The items of the set's entries, in entry order.
Items ItemsOf(const List<Ref<SubEquip>>& entries, const Items& inv) {
    // Null entries and ids that are not in inv are left out, so the result can be shorter than the
    // entries and its indexes are not slot numbers.
    Items items = Items::Empty();
    for (const Ref<SubEquip>& entry : entries)
        if (const Ref<InventoryInfo> item = entry ? FindIn(inv, entry->ID) : nullptr) items.Add(item);
    return items;
}

// Every number up to `max` gets a set, under its default name when it has none, in number order.
template <class Set>
void FillSets(List<Ref<Set>>& sets, int max, int df) {
    if (sets.IsNull()) sets.Clear();
    // Nulls have to go first, because the search and the sort below read NO from each set
    // unchecked.
    sets.RemoveAll([](const Ref<Set>& set) { return !set; });
    // With max 3 and only number 2 stored, 1 and 3 are made and appended, which gives 2, 1, 3
    // until the sort puts them in order.
    for (int no = 1; no <= max; ++no) {
        const Ref<Set> set = sets.Find([no](const Ref<Set>& each) { return each->NO == no; });
        if (!set) {
            const auto made = MakeRef<Set>(no);
            made->CHARA_DF = df;
            sets.Add(made);
        } else if (set->FAV_NAME.empty()) {
            set->FAV_NAME = fmt::format("セット{}", no);
        }
    }
    // The main list takes its rows by index, so the order matters. With numbers that start at 1
    // and do not repeat, the first max entries are exactly 1 to max; higher numbers stay in the
    // list, behind them.
    std::ranges::stable_sort(sets, {}, [](const Ref<Set>& set) { return set->NO; });
}

std::string Suffix(EEquipKind kind, const char* main, const char* sub, const char* look) {
    return kind == EEquipKind::eMAIN ? main : kind == EEquipKind::eSUB ? sub : look;
}

}  // namespace

// --- Main and visual sets

void EquipmentFavListItem::Create() {
    // Init runs on each fill of the row, but the marks are made once and then recoloured.
    if (m_bCreate) return;
    m_bCreate = true;
    // The mark already in the row becomes slot 0 and is the model for the other kSlots - 1.
    m_asEquipMarkList = {m_sEquipMark};
    while (m_asEquipMarkList.Count() < kSlots)
        m_asEquipMarkList.Add(
            Util::InstantiateInChildren<Sprite>(m_sEquipMark->Object(), m_sMarkGrid->Object(), true, false, true));
}

void EquipmentFavListItem::Init(const Ref<EquipFavoInfo>& set, const Items& inv, EEquipKind kind) {
    Create();
    m_sInfo = set;
    m_sName->text = std::string(set->FAV_NAME);
    const List<int64_t> ids = IdsOf(set->FAV_EQUIP);
    Items worn = Items::Empty();
    for (int slot = 0; slot < kSlots; ++slot) {
        // An id whose item is not in inv looks like an empty slot and adds nothing to the total.
        const Ref<InventoryInfo> item = FindIn(inv, ids[slot]);
        m_asEquipMarkList[slot]->color = item ? m_cEquipColor : m_cNoneColor;
        if (item) worn.Add(item);
    }
    m_sTotalPower->text = std::to_string(GameUtil::GetTotalPower(worn));
    m_sMarkGrid->LayOut();
    // The total is written for each kind but shown for main sets alone.
    m_sTotalPowerRoot->SetActive(kind == EEquipKind::eMAIN);
}

// Makes one small item view per anchor. The order of m_trRoot becomes the slot order, since Init
// uses the index in m_asEquipList as the EEquipPart.
void EquipmentFavDetail::OnWake() {
    for (const Handle<SceneObject>& anchor : m_trRoot) {
        const Handle<ItemDetailEquipmentMini> slot = ItemDetailEquipmentMini::Create(anchor);
        slot->SetEmptyKind(1);
        m_asEquipList.Add(slot);
    }
}

void EquipmentFavDetail::Init(const Ref<EquipFavoInfo>& set, const Items& inv, EEquipKind kind) {
    m_sData = set;
    m_sName->text = std::string(set->FAV_NAME);
    const List<int64_t> ids = IdsOf(set->FAV_EQUIP);
    // The ids themselves go to GetTotalPower here, whereas the list row passes the items it found.
    m_sTotalPower->text = std::to_string(GameUtil::GetTotalPower(ids));
    for (int slot = 0; slot < m_asEquipList.Count(); ++slot)
        m_asEquipList[slot]->Init(static_cast<EEquipPart>(slot), FindIn(inv, ids.At(slot)), 1);
    m_sTotalPowerRoot->SetActive(kind == EEquipKind::eMAIN);
}

void EquipmentFavList::Init(const List<Ref<EquipFavoInfo>>& list, Items inv, int max, EEquipKind kind) {
    PreInit();
    // Inventory and kind are kept because ChangeItem and UpdateInfo draw again later without being
    // given them.
    m_sInventory = std::move(inv);
    m_eKind = kind;
    // Stops at max or at the end of the list, whichever comes first. The name counts from 0, so
    // the set at index 0 gets row "00".
    for (int i = 0; i < max && list.HasIndex(i); ++i) {
        const Handle<EquipmentFavListItem> row = GetObject();
        row->Object()->SetName(fmt::format("{:02}", i));
        row->Init(list[i], m_sInventory, kind);
    }
    InitEnd(false);
}

void EquipmentFavList::ChangeItem() {
    if (SelectObj()) m_sDetail->Init(SelectObj()->Info(), m_sInventory, m_eKind);
}

// Finds the row by the set's number rather than by its index, and leaves the selection alone.
void EquipmentFavList::UpdateInfo(const Ref<EquipFavoInfo>& info) {
    for (int i = 0; i < UseCount(); ++i)
        if (Get(i)->Info() && Get(i)->Info()->NO == info->NO) Get(i)->Init(info, m_sInventory, m_eKind);
}

// --- Sub-equipment sets

void EquipmentFavListItemSub::Init(const Ref<EquipFavoSubInfo>& set, const Items& inv) {
    m_sInfo = set;
    m_sName->text = std::string(set->FAV_NAME);
    // The total and the count cover the items found in inv, not the entries: three entries of
    // which one has an unknown id show a count of 2.
    const Items items = ItemsOf(set->FAV_SUB, inv);
    m_sTotalPower->text = std::to_string(GameUtil::GetTotalPower(items));
    m_sRegisterCount->text = std::to_string(items.Count());
}

void EquipmentFavDetailSub::Init(const Ref<EquipFavoSubInfo>& set, const Items& inv, int max) {
    Object()->SetActive(true);
    // The prefab is only a model for the rows; its copies are switched on one by one below.
    m_sPrefab->Object()->SetActive(false);
    m_sData = set;
    // Rows are kept between calls, so all are hidden before the needed ones are shown. After a
    // call with max 5, one with max 3 shows rows 1 to 3 and leaves 4 and 5 hidden.
    for (const Handle<EquipmentSubListItem>& row : m_vSubEquipList) row->Object()->SetActive(false);
    Items found = Items::Empty();
    for (int no = 1; no <= max; ++no) {
        // Row number no sits at index no - 1. As numbers rise by one, at most one row is missing
        // at each step, and Add puts it at the right index.
        if (!m_vSubEquipList.HasIndex(no - 1))
            m_vSubEquipList.Add(Util::InstantiateInChildren<EquipmentSubListItem>(
                m_sPrefab->Object(), m_sGrid->Object(), true, false, true));
        const Handle<EquipmentSubListItem> row = m_vSubEquipList[no - 1];
        row->Object()->SetActive(true);
        // Entries are matched by their number, not their position, so the list may have gaps or
        // another order. A number without an item still gets its row, with a null item.
        const Ref<SubEquip> entry =
            set->FAV_SUB.Find([no](const Ref<SubEquip>& sub) { return sub && sub->NO == no && sub->ID != 0; });
        const Ref<InventoryInfo> item = entry ? FindIn(inv, entry->ID) : nullptr;
        if (item) found.Add(item);
        row->Init(no, item);
    }
    m_sTotalPower->text = std::to_string(GameUtil::GetTotalPower(found));
    m_sName->text = std::string(set->FAV_NAME);
    // The grid is laid out before the scroll view is reset, so that the reset meets the rows in
    // their new places.
    m_sGrid->LayOut();
    m_sScrollView->ResetPosition();
}

void EquipmentFavListSub::Init(const List<Ref<EquipFavoSubInfo>>& list, Items inv, int maxRegist, int maxEquip) {
    Object()->SetActive(true);
    PreInit();
    m_sInventory = std::move(inv);
    // This is the number of sub-equipment slots, which the detail pane needs; maxRegist is the
    // number of sets and limits the rows.
    m_iEnableEquipCount = maxEquip;
    for (int i = 0; i < maxRegist; ++i) {
        // Sets are looked up by number here, and missing ones are skipped: numbers 1 and 3 alone
        // give rows 0 and 1, named "00" and "02". The list must hold no nulls, which FillSets sees
        // to.
        const Ref<EquipFavoSubInfo> set = list.Find([i](const auto& each) { return each->NO == i + 1; });
        if (!set) continue;
        const Handle<EquipmentFavListItemSub> row = GetObject();
        row->Object()->SetName(fmt::format("{:02}", i));
        row->Init(set, m_sInventory);
    }
    InitEnd(false);
}

void EquipmentFavListSub::ChangeItem() {
    // SelectObj may be null, and then the pane keeps the set it shows.
    if (SelectObj()) m_sDetail->Init(SelectObj()->Info(), m_sInventory, m_iEnableEquipCount);
}

// --- Renaming

void EquipmentFavEditNameWindow::OnWake() {
    m_sInput->characterLimit = kNameLength;
    m_sInput->multiline = false;
}

// A rename registers the whole set again under the new name, so its contents are kept here to be
// sent back with it. OnEditName gives a null favEquip for a sub set and a null sub for the other
// kinds.
void EquipmentFavEditNameWindow::Init(int charaDF, int no, const std::string& preEditName, Ref<EquipData> favEquip,
                                      List<Ref<SubEquip>> sub, EEquipKind kind,
                                      Callback<Ref<EquipFavoList>> onCloseEvent) {
    m_iCharaDF = charaDF;
    m_iFavoNo = no;
    m_vFavoEquip = std::move(favEquip);
    m_vSubEquip = std::move(sub);
    m_eSelectKind = kind;
    m_sOnCloseEvent = std::move(onCloseEvent);
    // Null means that nothing was renamed. Without this, closing the window unchanged would hand
    // on the list from an earlier rename.
    m_sUpdateFavList = nullptr;
    m_sInput->placeholder = preEditName;
    m_sInput->SetValue(preEditName, Notify::No);
    Object()->SetActive(true);
    // OnClose leaves OnCloseEnd as the finish handler of this same animation. It must be dropped
    // before the forward run, or the window would close as soon as it had opened.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    SystemSound::Play(SystemSound::kOpen);
}

void EquipmentFavEditNameWindow::OnDecide() {
    NetworkManager::PartyFavoriteRegister(m_iCharaDF, m_iFavoNo, m_sInput->Value(), m_vFavoEquip, m_vSubEquip,
                                          static_cast<int>(m_eSelectKind),
                                          {this, &EquipmentFavEditNameWindow::OnRenamed});
}

void EquipmentFavEditNameWindow::OnRenamed(Ref<PartyEquipFavoRegisterResponse> res) {
    // On an error the window stays open with the typed name still in it.
    if (res->ERR != 0) return;
    // Stored before OnClose, because OnCloseEnd hands it on when the animation ends.
    m_sUpdateFavList = res->API;
    OnClose();
}

void EquipmentFavEditNameWindow::OnClose() {
    // Disabled while the animation runs, so that a second press cannot decide or close again.
    // OnCloseEnd enables the buttons for the next use.
    Util::SetEnableButton(Object(), false);
    m_sAnim->SetOnFinish({this, &EquipmentFavEditNameWindow::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void EquipmentFavEditNameWindow::OnCloseEnd() {
    Util::SetEnableButton(Object(), true);
    // The callback runs after a plain close too, then with null, which UpdateFavorite ignores.
    m_sOnCloseEvent(m_sUpdateFavList);
    Object()->SetActive(false);
}

// --- The view

void EquipmentFavorite::ShowPicture(const Ref<CharaDetail>& now) {
    // Both PreInit and Init come through here, so the name window is hidden whenever the view is
    // set up.
    m_sNameEdit->Object()->SetActive(false);
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(now->DF, EFeel::eDEFAULT), m_txCharaPic, true);
}

// Shows the character before the sets are given; Init draws the picture again.
void EquipmentFavorite::PreInit(const Ref<CharaDetail>& now) {
    ShowPicture(now);
}

void EquipmentFavorite::Init(Ref<CharaDetail> now, Ref<EquipFavoList> list, Items inv, bool visualMode, EEquipKind kind,
                             Callback<Ref<CharaDetail>> onUpdateEvent) {
    m_sNowEquip = std::move(now);
    m_vInventory = std::move(inv);
    m_sOnUpdateEvent = std::move(onUpdateEvent);
    ShowPicture(m_sNowEquip);
    // Visual mode overrides the kind that was passed in.
    m_eSelectKind = visualMode ? EEquipKind::eVISUAL : kind;
    for (int i = 0; i < m_vEquipKindToggle.Count(); ++i)
        m_vEquipKindToggle[i]->SetValue(i == static_cast<int>(m_eSelectKind), Notify::No);
    // The order counts: ChangeDispList reads the kind set above, FillEquipFavoList reads
    // m_sNowEquip, and SwitchInit reads the sets that FillEquipFavoList has stored.
    ChangeDispList();
    FillEquipFavoList(std::move(list));
    SwitchInit(1);
}

void EquipmentFavorite::OnSwitchMode(Handle<::Toggle> toggle) {
    // Ignoring the toggle that went off means that a change of tab refills the list once, not
    // twice.
    if (!toggle->Value()) return;
    const int index = m_vEquipKindToggle.IndexOf(toggle);
    if (index >= 0) m_eSelectKind = static_cast<EEquipKind>(index);
    ChangeDispList();
    // Each tab starts at its first set, since the previous selection belongs to another kind.
    SwitchInit(1);
    SystemSound::Play(SystemSound::kSwitch);
}

void EquipmentFavorite::ChangeDispList() {
    const bool sub = m_eSelectKind == EEquipKind::eSUB;
    m_sListSub->Object()->SetActive(sub);
    m_sDetailSub->Object()->SetActive(sub);
    m_sList->Object()->SetActive(!sub);
    m_sDetail->Object()->SetActive(!sub);
}

void EquipmentFavorite::FillEquipFavoList(Ref<EquipFavoList> list) {
    // A null list is replaced by a new object, so m_sFavList can be read without a check
    // afterwards. A list that is given is completed in place, so the object passed in changes too.
    m_sFavList = list ? list : MakeRef<EquipFavoList>();
    EquipFavoList& sets = *m_sFavList;
    const int df = m_sNowEquip->DF;
    FillSets(sets.FAV, sets.MAX, df);
    FillSets(sets.CD, sets.MAX, df);
    FillSets(sets.SUB, sets.MAX, df);
}

// Takes a set number and uses it as a row position counted from 1, so number 3 selects the row at
// index 2. This holds because FillSets leaves no gaps up to MAX. A number below 1 or beyond the
// rows fills the list but selects nothing.
void EquipmentFavorite::SwitchInit(int selectNo) {
    const int max = m_sFavList->MAX;
    if (m_eSelectKind == EEquipKind::eSUB) {
        // Without STT the character counts as having no sub-equipment slots, and the detail pane
        // shows no rows.
        const int slots = m_sNowEquip->STT ? m_sNowEquip->STT->SEL : 0;
        m_sListSub->Init(m_sFavList->SUB, m_vInventory, max, slots);
        if (m_sListSub->UseCount() < selectNo || selectNo < 1) return;
        // The selection has to be made first, because the next line reads the set back through
        // SelectObj.
        m_sListSub->OnSelect(m_sListSub->Get(selectNo - 1));
        m_sDetailSub->Init(m_sListSub->SelectObj()->Info(), m_vInventory, slots);
        return;
    }
    m_sList->Init(m_eSelectKind == EEquipKind::eMAIN ? m_sFavList->FAV : m_sFavList->CD, m_vInventory, max,
                  m_eSelectKind);
    if (m_sList->UseCount() < selectNo || selectNo < 1) return;
    m_sList->OnSelect(m_sList->Get(selectNo - 1));
    m_sDetail->Init(m_sList->SelectObj()->Info(), m_vInventory, m_eSelectKind);
}

void EquipmentFavorite::UpdateFavorite(Ref<EquipFavoList> list) {
    // Null comes from the name window when it is closed without a rename.
    if (!list) return;
    // Read before the refill, because SwitchInit rebuilds the rows that SelectedNo depends on.
    const int selected = SelectedNo();
    FillEquipFavoList(std::move(list));
    SwitchInit(selected);
}

// Falls back to 1, the set that Init also selects.
int EquipmentFavorite::SelectedNo() const {
    if (m_eSelectKind == EEquipKind::eSUB) return SelectedSubSet() ? SelectedSubSet()->NO : 1;
    return SelectedSet() ? SelectedSet()->NO : 1;
}

Ref<EquipFavoInfo> EquipmentFavorite::SelectedSet() const {
    return m_sList->SelectObj() ? m_sList->SelectObj()->Info() : nullptr;
}

Ref<EquipFavoSubInfo> EquipmentFavorite::SelectedSubSet() const {
    return m_sListSub->SelectObj() ? m_sListSub->SelectObj()->Info() : nullptr;
}

// Takes the name from the set in the detail pane, not from the list row. Without one the name is
// empty.
std::string EquipmentFavorite::SelectedName() const {
    if (m_eSelectKind == EEquipKind::eSUB) return m_sDetailSub->Data() ? m_sDetailSub->Data()->FAV_NAME : "";
    return m_sDetail->Data() ? m_sDetail->Data()->FAV_NAME : "";
}

// --- Equipping a set

Items EquipmentFavorite::ConvertInventoryList() const {
    // Ids that are not in m_vInventory drop out, so they cause no warning either.
    Items items = Items::Empty();
    if (m_eSelectKind == EEquipKind::eSUB) {
        if (m_sDetailSub->Data()) items = ItemsOf(m_sDetailSub->Data()->FAV_SUB, m_vInventory);
        return items;
    }
    if (const Ref<EquipFavoInfo> set = SelectedSet())
        for (const int64_t id : IdsOf(set->FAV_EQUIP))
            if (const Ref<InventoryInfo> item = FindIn(m_vInventory, id)) items.Add(item);
    return items;
}

// An item adds the first text that fits it, and a text is added once, in the order of first use.
// Two items worn by another character and one that is only in the container give two lines, not
// three.
std::string EquipmentFavorite::Warnings(const Items& items) const {
    const int df = m_sNowEquip->DF;
    const Items& stored = GameStateManager::Instance()->Inventory()->CON;
    List<std::string> warnings;
    for (const Ref<InventoryInfo>& item : items) {
        std::string warning;
        // EC is compared with the character's DF: 1 or more and different means that someone else
        // wears the item. As this test comes first, such an item gets no container warning even if
        // it is there too.
        if (item->EC >= 1 && item->EC != df)
            warning = "他のキャラクターが装備しているものが含まれています。\r\n";
        else if (m_eSelectKind != EEquipKind::eSUB && item->SUB() > 0 && item->EC == df)
            warning = "サブ装備に設定しているものが含まれています。\r\n";
        else if (m_eSelectKind != EEquipKind::eMAIN && m_sNowEquip->EQU->IsEquiped(item->ID))
            warning = "装備に設定しているものが含まれています。\r\n";
        else if (m_eSelectKind != EEquipKind::eVISUAL && m_sNowEquip->CD_EQU &&
                 m_sNowEquip->CD_EQU->IsEquiped(item->ID))
            warning = "見た目装備に設定しているものが含まれています。\r\n";
        else if (FindIn(stored, item->ID))
            warning = "コンテナにあるものが含まれています。\r\n";
        if (!warning.empty() && !warnings.Contains(warning)) warnings.Add(warning);
    }
    std::string text;
    for (const std::string& warning : warnings) text += warning;
    // The additional line break sets the warnings apart from the question that OnEquip appends.
    return warnings.empty() ? text : text + "\r\n";
}

void EquipmentFavorite::OnEquip() {
    // The three dialogs share OnPopupResult, so the state must be set before the dialog opens.
    m_ePopupState = EPopupState::eEQUIP;
    const std::string text =
        Warnings(ConvertInventoryList()) + SelectedName() +
        Suffix(m_eSelectKind, "を装備します。\r\nよろしいですか？", "をサブ装備に設定します。\r\nよろしいですか？",
               "を見た目装備に設定します。\r\nよろしいですか？");
    DialogCommon::CreateYesNODialog(text, {this, &EquipmentFavorite::OnPopupResult});
}

void EquipmentFavorite::OnPopupResult(EButtonKind result) {
    if (result != EButtonKind::eDECIDE) return;
    switch (m_ePopupState) {
        case EPopupState::eEQUIP: return Equip();
        case EPopupState::eREGIST: return Regist();
        case EPopupState::eRESET: return Reset();
        default: return;
    }
}

void EquipmentFavorite::Equip() {
    // The set goes into a clone, so m_sNowEquip keeps its own equipment if the request fails.
    Ref<CharaDetail> data = m_sNowEquip->Clone();
    if (m_eSelectKind == EEquipKind::eSUB) {
        const Ref<EquipFavoSubInfo> set = SelectedSubSet();
        // The entries are copied, as is the main or visual set below, so that what
        // RemoveCannotEquip takes out is not lost from the stored favourite.
        data->SUB = set ? set->FAV_SUB.Map([](const Ref<SubEquip>& entry) { return MakeRef(*entry); })
                        : List<Ref<SubEquip>>::Empty();
    } else {
        const Ref<EquipFavoInfo> set = m_eSelectKind == EEquipKind::eMAIN ? SelectedSet() : m_sDetail->Data();
        // A set without equipment becomes an empty EquipData, so the request does not carry null.
        const Ref<EquipData> stored = set && set->FAV_EQUIP ? set->FAV_EQUIP->DeepCopy() : MakeRef<EquipData>();
        (m_eSelectKind == EEquipKind::eMAIN ? data->EQU : data->CD_EQU) = stored;
    }
    bool warning = false;
    data = GameUtil::RemoveCannotEquip(data, m_vInventory, warning);
    // The lambda copies data and warning, so it has to be made after RemoveCannotEquip has settled
    // both.
    const Response done{this, [this, data, warning](Ref<ResponseDataCommon> res) {
                            if (res->ERR == 0) DispEquipResult(data, warning);
                        }};
    // Sends just the part that belongs to the kind. The visual request also carries CD_V, taken
    // unchanged from the current character.
    switch (m_eSelectKind) {
        case EEquipKind::eMAIN: NetworkManager::PartyEquipChoose(data->DF, data->EQU, done); break;
        case EEquipKind::eSUB: NetworkManager::PartyEquipSubChoose(data->DF, data->SUB, done); break;
        default: NetworkManager::PartyVisualEquipChoose(data->DF, data->CD_EQU, m_sNowEquip->CD_V, done); break;
    }
}

void EquipmentFavorite::DispEquipResult(Ref<CharaDetail> data, bool warning) {
    // Read before the callback, which may refill this view and so change the name that
    // SelectedName finds.
    const std::string name = SelectedName();
    m_sOnUpdateEvent(data);
    const std::string done =
        Suffix(m_eSelectKind, "を装備しました。", "をサブ装備に設定しました。", "を見た目装備に設定しました。");
    DialogCommon::CreateOKDialog(name + done + (warning ? "\r\n※装備できなかったものがありました。" : ""));
}

// --- Storing and erasing

void EquipmentFavorite::OnRegist() {
    m_ePopupState = EPopupState::eREGIST;
    const std::string text = Suffix(m_eSelectKind, "現在の装備を", "現在のサブ装備を", "現在の見た目装備を") +
                             SelectedName() + "に上書きします。\r\nよろしいですか？";
    DialogCommon::CreateYesNODialog(text, {this, &EquipmentFavorite::OnPopupResult});
}

// Overwrites the selected set with what m_sNowEquip holds for the kind and keeps the set's name.
void EquipmentFavorite::Regist() {
    const bool sub = m_eSelectKind == EEquipKind::eSUB;
    const std::string name = sub ? std::string(SelectedSubSet()->FAV_NAME) : std::string(SelectedSet()->FAV_NAME);
    // Stays null for the sub kind, whose items go in the argument after it.
    Ref<EquipData> equipment;
    if (m_eSelectKind == EEquipKind::eMAIN) equipment = m_sNowEquip->EQU;
    if (m_eSelectKind == EEquipKind::eVISUAL)
        equipment = m_sNowEquip->CD_EQU ? m_sNowEquip->CD_EQU : MakeRef<EquipData>();
    NetworkManager::PartyFavoriteRegister(m_sNowEquip->DF, SelectedNo(), name, equipment,
                                          sub ? m_sNowEquip->SUB : nullptr, static_cast<int>(m_eSelectKind),
                                          {this, [this](Ref<PartyEquipFavoRegisterResponse> res) {
                                               if (res->ERR != 0) return;
                                               // The reply brings the sets anew, and UpdateFavorite
                                               // selects the same number again.
                                               UpdateFavorite(res->API);
                                               DialogCommon::CreateOKDialog("お気に入りを登録しました。");
                                           }});
}

void EquipmentFavorite::OnReset() {
    m_ePopupState = EPopupState::eRESET;
    DialogCommon::CreateYesNODialog(SelectedName() + "の情報を破棄します。\r\nよろしいですか？",
                                    {this, &EquipmentFavorite::OnPopupResult});
}

// The set's number survives the erasing: if the reply lacks it, FillSets makes a new set for it,
// so the row stays and is selected again.
void EquipmentFavorite::Reset() {
    NetworkManager::PartyFavoriteErase(m_sNowEquip->DF, SelectedNo(), static_cast<int>(m_eSelectKind),
                                       {this, [this](Ref<PartyEquipFavoEraseResponse> res) {
                                            if (res->ERR != 0) return;
                                            UpdateFavorite(res->API);
                                            DialogCommon::CreateOKDialog("お気に入りを削除しました。");
                                        }});
}

// Passes on the set's own contents, not what the character wears, so a rename leaves them as they
// are. Without a selected set the window does not open.
void EquipmentFavorite::OnEditName() {
    if (m_eSelectKind == EEquipKind::eSUB) {
        const Ref<EquipFavoSubInfo> set = SelectedSubSet();
        if (!set) return;
        m_sNameEdit->Init(set->CHARA_DF, set->NO, set->FAV_NAME, nullptr, set->FAV_SUB, m_eSelectKind,
                          {this, &EquipmentFavorite::UpdateFavorite});
        return;
    }
    const Ref<EquipFavoInfo> set = SelectedSet();
    if (!set) return;
    m_sNameEdit->Init(set->CHARA_DF, set->NO, set->FAV_NAME, set->FAV_EQUIP, nullptr, m_eSelectKind,
                      {this, &EquipmentFavorite::UpdateFavorite});
}
