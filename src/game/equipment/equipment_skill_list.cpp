/*
 * Fills one shared table with either the character's own skills or those of its worn equipment, as
 * the current tab asks. Init stores the character and InitTab hides the rows of both lists before
 * rebuilding one of them, so a tab change follows the same path. SelectEquip works on the rows
 * this leaves active and therefore has to come after Init. If the panel is hidden at that time,
 * the scroll waits for OnEnable.
 */
#include "game/equipment/equipment_skill_list.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/net/schema/chara.h"
#include "game/ui/system_sound.h"

COMPONENT(EquipmentSkillTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(EquipmentSkillEquipItem, SkillListItem, FIELDS(m_goSelect))
COMPONENT(EquipmentSkillList, Component,
          FIELDS(m_goCharaSkillPrefab, m_goEquipSkillPrefab, m_asTab, m_sScroll, m_sTable), METHODS(OnChangeTab))

int64_t EquipmentSkillEquipItem::InventoryID() const {
    return m_sInventory ? m_sInventory->ID : 0;
}

void EquipmentSkillEquipItem::Select(bool sw) {
    m_goSelect->SetActive(sw);
}

void EquipmentSkillList::OnWake() {
    m_goCharaSkillPrefab->SetActive(false);
    m_goEquipSkillPrefab->SetActive(false);
}

void EquipmentSkillList::OnEnable() {
    // Reading the flag also clears it, so a waiting scroll is used once and later openings start
    // from the top.
    if (!std::exchange(m_bUpdateSelect, false)) return ResetView();
    ScrollToCursor();
}

void EquipmentSkillList::Reset() {
    m_eKind = EEquipSkillTab::eEQUIP;
    for (const Handle<EquipmentSkillTab>& tab : m_asTab) tab->Init(true, tab->Kind() == m_eKind);
}

void EquipmentSkillList::Init(Ref<CharaDetail> chara) {
    m_sChara = std::move(chara);
    InitTab();
}

void EquipmentSkillList::InitTab() {
    // Hidden rows stay in their lists with their old items, which is why SelectEquip also tests
    // for an active row.
    for (const auto& row : m_vCharaList) row->Object()->SetActive(false);
    for (const auto& row : m_vEquipList) row->Object()->SetActive(false);
    if (m_sChara) m_eKind == EEquipSkillTab::eEQUIP ? InitEquip() : InitChara();
    m_sTable->sortByName = true;
    // A rebuild drops a waiting scroll, since its offset belonged to the old rows.
    m_bUpdateSelect = false;
    ResetView();
}

void EquipmentSkillList::OnChangeTab(EEquipSkillTab select) {
    // The tab that goes off reports too.
    if (const Handle<Toggle> changed = Toggle::Current(); changed && !changed->Value()) return;
    m_eKind = select;
    InitTab();
    SystemSound::Play(SystemSound::kSwitch);
}

void EquipmentSkillList::InitEquip() {
    const List<int64_t> ids = m_sChara->EQU->GetArray();
    for (int slot = 0; slot < ids.Count(); ++slot) {
        const Ref<InventoryInfo> item =
            ids[slot] != 0 ? GameStateManager::Instance()->Inventory()->Find(ids[slot], false) : nullptr;
        // Empty slots and items not found in the inventory get no row, so a row's index can be
        // lower than its slot number.
        if (!item) continue;
        const Handle<EquipmentSkillEquipItem> row =
            TakeSkillRow(m_vEquipList, m_goEquipSkillPrefab, m_sTable->Object());
        row->Init(item);
        // The table sorts by name, and the padding keeps slot order: "002" comes before "010",
        // where "2" would come after "10".
        row->Object()->SetName(fmt::format("{:03}", slot));
        row->Select(false);
    }
}

void EquipmentSkillList::InitChara() {
    for (const Ref<MasterChara::Skill>& skill : SkillCharaListItem::ListedSkills(m_sChara))
        TakeSkillRow(m_vCharaList, m_goCharaSkillPrefab, m_sTable->Object())
            ->Init(skill, m_sChara->STT->LV >= skill->LV);
}

void EquipmentSkillList::SelectEquip(int64_t target) {
    const int index = m_vEquipList.FindIndex([target](const Handle<EquipmentSkillEquipItem>& row) {
        return row->InventoryID() == target && row->Object()->IsActive();
    });
    if (index < 0) return;
    m_vEquipList[index]->Select(true);
    // The offset counts rows from the top: index 0 gives 0, index 2 gives 371.88456.
    m_fDefaultCursor = index * kEquipRowStep;
    m_bUpdateSelect = !Object()->IsActiveInHierarchy();
    if (!m_bUpdateSelect) ScrollToCursor();
}

void EquipmentSkillList::ScrollToCursor() {
    ResetView();
    m_sScroll->MoveRelative({0, m_fDefaultCursor});
    m_sScroll->RestrictWithinBounds(true);
}

void EquipmentSkillList::ResetView() {
    m_sTable->LayOut();
    m_sScroll->SetEnabled(true);
    m_sScroll->ResetPosition();
}
