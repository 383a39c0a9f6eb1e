/*
 * Fills the two kinds of row from master data: equipment rows from an inventory entry, character
 * rows from a master skill. Rows are pooled and used again, so each Init has to set every part
 * that an earlier use may have changed.
 */
#include "game/party/skill_list_item.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equip_skill_list.h"
#include "game/items/row/item_marks.h"
#include "game/net/schema/chara.h"
#include "game/party/dialog_active_skill.h"
#include "game/ui/dialog_common.h"

COMPONENT(SkillListItem, Component,
          FIELDS(m_sCategoryIcon, m_sName, m_goNone, m_goNoneSpecial, m_sList, m_sSpecialSkill, m_sSpecialSkillMark))
COMPONENT(SkillCharaListItem, Component, FIELDS(m_sName, m_sDetailButton, m_goLockRoot, m_sLockLV), METHODS(OnDetail))

void SkillListItem::Init(Ref<InventoryInfo> inv) {
    m_sInventory = inv;
    Ref<MasterItem> master = MasterData::Item->Load(inv->DF);
    // An empty master keeps the lines below free of null checks; the row then shows blank values.
    if (!master) master = MakeRef<MasterItem>();
    // Zero padding makes the order by name follow the number: 0012 comes before 0100, while 12
    // would come after 100.
    Object()->SetName(fmt::format("{:04}", static_cast<int>(master->GEN)));
    m_sCategoryIcon->sprite = UIDefine::GetCategoryIconName(master->ICON);
    m_sName->text = master->NAME;
    m_goNone->SetActive(true);
    m_sList->Init(master->GetSkillList(inv->QTY));

    const Ref<ActiveSkill> trait = FindSkill(inv->TRT);
    m_sSpecialSkill->Init(trait);
    m_goNoneSpecial->SetActive(static_cast<bool>(trait));
    m_sSpecialSkillMark->Init(trait);
}

List<Ref<MasterChara::Skill>> SkillCharaListItem::ListedSkills(const Ref<CharaDetail>& chara) {
    const Ref<MasterChara> master = MasterData::Chara->Load(chara->DF);
    if (!master) return nullptr;
    const int level = chara->STT->LV;
    const List<int> learnt = master->GetSkillList(level);
    // With cap 50 and level 20, a skill of level 30 is listed as still to come, one of level 10
    // only if GetSkillList(20) still holds it, and one of level 60 not at all.
    return master->SKILL.FindAll([&](const Ref<MasterChara::Skill>& skill) {
        return skill->LV <= GameStateManager::Instance()->iLEVEL_CAP &&
               (level < skill->LV || learnt.Contains(skill->DF));
    });
}

void SkillCharaListItem::Init(const Ref<MasterChara::Skill>& skill, bool unlock) {
    m_sMaster = FindSkill(skill->DF);
    Object()->SetName(fmt::format("{:03}", skill->LV));
    m_sName->text = m_sMaster ? m_sMaster->name : Text();
    // OnDetail reads m_sMaster without a check, so the button must stay off when the skill is not
    // found.
    m_sDetailButton->interactable = static_cast<bool>(m_sMaster);
    m_goLockRoot->SetActive(!unlock);
    m_sLockLV->text = Format::Number(skill->LV);
}

void SkillCharaListItem::OnDetail() {
    if (m_sMaster->type == EBattleType::eACTIVESKILL)
        DialogActiveSkill::CreateDialog(m_sMaster->id);
    else
        DialogCommon::CreateDialog(m_sMaster->name, m_sMaster->detail, nullptr);
}
