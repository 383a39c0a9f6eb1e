/*
 * Turns a character's worn equipment into rows. The worn sets hold item IDs, so each ID is looked
 * up in the inventory list that the caller passes in. The longer Init selects the tab and hands
 * over to the shorter one, which stores the data, lets SetMode settle the tab and then runs
 * InitMain or InitSub. A tab change goes the same way again with the stored character and items.
 * Rows are kept and refilled from one character to the next.
 */
#include "game/equipment/equipment_list.h"

#include <fmt/format.h>

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_equipment_mini.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_long_tap_button.h"

COMPONENT(EquipmentListTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(EquipmentListItem, Component, FIELDS(m_sSelectButton, m_trDetailRoot), METHODS(OnDetail))
COMPONENT(EquipmentSubListItem, Component, FIELDS(m_sNoneMark, m_trDetailRoot), METHODS(OnDetail))
COMPONENT(EquipmentList, Component,
          FIELDS(m_goTabRoot, m_asTabList, m_sButton, m_sPower, m_goMainRoot, m_vMainEquipListItem, m_goSubRoot,
                 m_sSubEquipNum, m_sSubEquipMaxNum, m_sSubGrid, m_sSubScrollView, m_sSubPrefab),
          METHODS(OnChangeTab, OnChangeStatusKind))

namespace {

// Row numbers and EEquipPart values are the same numbers, as InitMain casts one to the other, so
// the part's value finds the shield's row.
constexpr int kShieldRow = static_cast<int>(EEquipPart::eSHILED);

void ShowDetail(Handle<SceneObject> root, const Ref<InventoryInfo>& item) {
    ItemDetailWindow::Create(root)->Init(item, nullptr, false);
}

}  // namespace

// --- Rows

void EquipmentListItem::Create() {
    // InitMain calls Create on each refresh. Without this guard a second tile would be made and
    // hooked up each time.
    if (m_sData) return;
    m_sData = ItemDetailEquipmentMini::Create(Object());
    // The tile lies in front and passes its touches on to the row's handlers.
    const Handle<UILongTapButton> tile = m_sData->SelectButton();
    tile->m_sEvent.Add({this, [this] {
                            // The tile does not look at the row button's IsClickEnabled, so a tap
                            // on a blocked row has to be stopped here.
                            if (m_sSelectButton->IsClickEnabled) m_sSelectButton->m_sEvent.Fire();
                        }});
    // Long presses are passed on without that check, so they still reach a row whose taps are
    // blocked.
    tile->m_sLongEvent.Add({this, [this] { m_sSelectButton->m_sLongEvent.Fire(); }});
}

bool EquipmentListItem::EnableEquip() const {
    return m_sData->EnableEquip();
}

// Two places have to agree: the tile's own state, which EnableEquip reads back, and the row
// button's flag, which the tap handler in Create tests. Create must have run first.
void EquipmentListItem::SetEnableEquip(bool enable) {
    m_sData->SetEnableEquip(enable);
    m_sSelectButton->IsClickEnabled = enable;
}

void EquipmentListItem::OnDetail() {
    // A slot without an item has a null Inventory and opens no window.
    if (m_sData && m_sData->Inventory()) ShowDetail(m_trDetailRoot, m_sData->Inventory());
}

void EquipmentSubListItem::Create() {
    if (m_sData) return;
    m_sData = ItemBar::Create(Object());
    m_sData->SetEnableSelect(false);
}

void EquipmentSubListItem::Init(int index, Ref<InventoryInfo> inv) {
    Create();
    m_iIndex = index;
    // Whether the bar's object is active marks a filled slot. OnDetail and
    // EquipmentManager::OnChangeSubEquip test it before they read Info.
    m_sData->Object()->SetActive(static_cast<bool>(inv));
    m_sNoneMark->Object()->SetActive(!inv);
    if (inv) {
        m_sData->InitDetail(inv, false);
        m_sData->SetDisableEquipMark();
    } else {
        m_sData->Init(nullptr);
    }
    // Two digits keep the names in slot order when compared as text: slot 2 becomes "02" and stays
    // before "10".
    Object()->SetName(fmt::format("{:02}", index));
}

void EquipmentSubListItem::OnDetail() {
    if (m_sData && m_sData->Object()->IsActive() && m_sData->Info()) ShowDetail(m_trDetailRoot, m_sData->Info());
}

// --- The panel

void EquipmentList::Init() {
    m_bVisualMode = false;
    m_eKind = EEquipKind::eMAIN;
    InitTab();
    m_eDispKind = EEquipStatusKind::eNORMAL;
}

void EquipmentList::Init(Ref<CharaDetail> chara, Items inventories, bool visualMode, bool) {
    // The power has to be read before the next line moves the character away.
    m_sPower->text = std::to_string(GameUtil::GetTotalPower(chara->GetAllEquip4Status()));
    m_sTargetChara = std::move(chara);
    m_sInventoryList = std::move(inventories);
    m_bVisualMode = visualMode;
    // SetMode may change m_eKind from eSUB to eMAIN, so it has to run before the kind is tested
    // below.
    SetMode();
    if (m_eKind == EEquipKind::eSUB) InitSub(m_sTargetChara);
    if (m_eKind == EEquipKind::eMAIN) InitMain(m_sTargetChara);
}

// The wanted tab is set first and then applied by the other Init. In visual mode SetMode overrides
// it with the main tab.
void EquipmentList::Init(Ref<CharaDetail> chara, Items inventories, bool visualMode, EEquipKind kind, bool reset) {
    m_eKind = kind;
    InitTab();
    Init(std::move(chara), std::move(inventories), visualMode, reset);
}

void EquipmentList::InitTab() {
    for (const Handle<EquipmentListTab>& tab : m_asTabList) tab->Init(true, tab->Kind() == m_eKind);
}

void EquipmentList::SetMode() {
    if (m_bVisualMode) {
        // Visual mode hides the tabs, so a player coming from the sub-equipment tab could not
        // switch back by hand. The main tab is chosen for them.
        m_eKind = EEquipKind::eMAIN;
        InitTab();
    }
    m_sButton.goReccomendButton->SetActive(!m_bVisualMode);
    m_goTabRoot->SetActive(!m_bVisualMode);
    m_sPower->Object()->Parent()->SetActive(!m_bVisualMode);
    // The grid is laid out after the button was shown or hidden, so that the positions fit the
    // buttons now visible.
    m_sButton.sGrid->LayOut();
}

// ID 0 stands for an empty slot. An ID that is not in the inventory list gives null as well, so
// that slot is shown as empty too.
Ref<InventoryInfo> EquipmentList::Find(int64_t id) const {
    return id == 0 ? nullptr : m_sInventoryList.Find([id](const Ref<InventoryInfo>& item) { return item->ID == id; });
}

void EquipmentList::InitMain(const Ref<CharaDetail>& chara) {
    m_goMainRoot->SetActive(true);
    m_goSubRoot->SetActive(false);
    // A character without a visual set shows the main set in visual mode.
    const Ref<EquipData> set = m_bVisualMode && chara->CD_EQU ? chara->CD_EQU : chara->EQU;
    const List<int64_t> ids = set->GetArray();
    for (int i = 0; i < m_vMainEquipListItem.Count(); ++i) {
        const Handle<EquipmentListItem> row = m_vMainEquipListItem[i];
        row->Create();
        row->Data()->Init(static_cast<EEquipPart>(i), Find(ids.At(i)), 1);
        row->Object()->SetActive(true);
        // All rows are enabled again first, because the previous character's two-handed weapon may
        // have blocked the shield row.
        row->SetEnableEquip(true);
    }
    // The main weapon decides, in visual mode too.
    const Ref<InventoryInfo> weapon = Find(chara->EQU->GetArray()[0]);
    // With an empty weapon slot, or a weapon that has no master row, the shield row stays enabled.
    const Ref<MasterItem> weaponRow = weapon ? FindRow(MasterData::Item, weapon->DF) : nullptr;
    if (weaponRow && weaponRow->Is2HandWeapon() && m_vMainEquipListItem.HasIndex(kShieldRow))
        m_vMainEquipListItem[kShieldRow]->SetEnableEquip(false);
    for (const Handle<EquipmentListItem>& row : m_vMainEquipListItem) row->ChangeDispStatus(m_eDispKind);
}

void EquipmentList::InitSub(const Ref<CharaDetail>& chara) {
    m_sSubPrefab->Object()->SetActive(false);
    m_goMainRoot->SetActive(false);
    m_goSubRoot->SetActive(true);
    // Without status data the character counts as having no slots, and the loop below makes no
    // rows.
    const int slots = chara->STT ? chara->STT->SEL : 0;
    m_sSubEquipMaxNum->text = std::to_string(slots);
    const int filled = chara->SUB.FindAll([](const Ref<SubEquip>& sub) { return sub && sub->ID != 0; }).Count();
    m_sSubEquipNum->text = std::to_string(filled);
    // Rows are reused and none is destroyed. Going from six slots to four hides all six here, and
    // the loop then shows the first four again.
    for (const Handle<EquipmentSubListItem>& row : m_vSubEquipListItem) row->Object()->SetActive(false);
    for (int no = 1; no <= slots; ++no) {
        if (!m_vSubEquipListItem.HasIndex(no - 1))
            m_vSubEquipListItem.Add(Util::InstantiateInChildren<EquipmentSubListItem>(
                m_sSubPrefab->Object(), m_sSubGrid->Object(), true, false, true));
        const Handle<EquipmentSubListItem> row = m_vSubEquipListItem[no - 1];
        row->Object()->SetActive(true);
        // Slots count from 1 and rows from 0. Entries are matched by NO and not by position, so
        // with entries for 1 and 3 slot 2 stays empty.
        const Ref<SubEquip> entry = chara->SUB.Find([no](const Ref<SubEquip>& sub) { return sub && sub->NO == no; });
        row->Init(no, entry ? Find(entry->ID) : nullptr);
    }
    m_sSubGrid->LayOut();
    m_sSubScrollView->ResetPosition();
}

void EquipmentList::OnChangeTab(EEquipKind kind) {
    // The tab that goes off reports too.
    if (const Handle<Toggle> changed = Toggle::Current(); changed && !changed->Value()) return;
    SystemSound::Play(SystemSound::kSwitch);
    m_eKind = kind;
    // Before a character has been set, a tab change just records the kind.
    if (m_sTargetChara) Init(m_sTargetChara, m_sInventoryList, m_bVisualMode, false);
}

void EquipmentList::OnChangeStatusKind() {
    // Cycles through the three real values, 0, 1, 2 and back to 0, and so never reaches eNUM.
    m_eDispKind = static_cast<EEquipStatusKind>((static_cast<int>(m_eDispKind) + 1) % 3);
    for (const Handle<EquipmentListItem>& row : m_vMainEquipListItem) row->ChangeDispStatus(m_eDispKind);
    SystemSound::Play(SystemSound::kSwitch);
}
