/*
 * Fills one status panel from master data, for an item or for a character. Each Init first
 * switches the blocks that only one of the two uses, then hands parts of the loaded record to the
 * child lists, which do the drawing. A df without a record still runs through, passing null on, so
 * that nothing of the last subject is left standing.
 */
#include "game/equipment/equip_all_status.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_item.h"
#include "game/equipment/equip_marks.h"
#include "game/equipment/equip_param_list.h"
#include "game/equipment/equip_skill_list.h"

COMPONENT(EquipAllStatus, Component,
          FIELDS(m_sStatusInfo, m_sTable, m_sSkill, m_sJob, m_sWeapon, m_sParam, m_sElement, m_sCharaSkill))

void EquipAllStatus::Init(int df, int lv, int quality, int trt) {
    ShowBlocks(false);
    const Ref<MasterItem> master = MasterData::Item->Load(df);
    const Ref<EquipParam> param = master ? master->GetParam(lv) : nullptr;
    m_sParam->Init(param);
    // The element, weapon and character skill blocks may be missing from a template; the other
    // parts are used unchecked and must be set.
    if (m_sElement) m_sElement->InitElement(param);
    m_sSkill->Init(master ? master->GetSkillList(quality) : nullptr);
    m_sJob->Init(master ? master->JOB : nullptr);
}

void EquipAllStatus::Init(int df, int lv) {
    ShowBlocks(true);
    const Ref<MasterChara> master = MasterData::Chara->Load(df);
    const Ref<CharaSpec> spec = master ? master->GetParam(lv) : nullptr;
    m_sParam->Init(spec);
    if (m_sElement) m_sElement->InitElement(spec);
    if (m_sWeapon) m_sWeapon->Init(master ? master->WEAPON : nullptr);
    // Or the jobs of an item shown before would stay.
    m_sJob->Init(nullptr);
}

void EquipAllStatus::ShowBlocks(bool character) {
    m_sStatusInfo->text = "◆ステータス";
    m_sSkill->Object()->SetActive(!character);
    if (m_sCharaSkill) m_sCharaSkill->SetActive(character);
    if (m_sWeapon) m_sWeapon->Object()->SetActive(character);
    // Switching blocks on or off changes the height of the column.
    m_sTable->RequestLayOut();
}

// Its blocks may change size at any time.
void EquipAllStatus::OnUpdate() {
    m_sTable->RequestLayOut();
}
