#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/messages/battle/battle_start.h"
#include "game/net/schema/stats.h"

namespace {

constexpr float kGaugeEpsilon = 1.4e-45f;

List<Ref<ActiveSkill>> SkillsOf(const MultiPlay_EnemyMemberData& member,
                                int (MultiPlay_EnemyMemberData::*slot)(int) const) {
    auto skills = List<Ref<ActiveSkill>>::Empty();
    for (int i = 0;; ++i) {
        const int id = (member.*slot)(i);
        if (id == 0) break;
        if (Ref<ActiveSkill> skill = FindSkill(id)) skills.Add(std::move(skill));
    }
    return skills;
}

}  // namespace

MultiPlay_EnemyMemberData::MultiPlay_EnemyMemberData(int df, int index, int level) {
    SetIndex(index);
    SetDF(df);
    SetLevel(level);
    SetIsAddEnemy(false);
    const Ref<EnemyInfo> info = MasterData::Enemy ? MasterData::Enemy->Find(df) : nullptr;
    if (!info) {
        Log::Problem(Format::Composite("No enemy {0} in the master table", df));
        return;
    }
    SetName(info->sParam ? info->sParam->NAME : info->strName);
    SetEnemyKind(static_cast<int>(info->eKind));
    SetEnemySubId(info->iCategory);
    SetIsBoss(info->bBoss > 0);
    SetIsAdventBattle(info->bBoss > 1);
    if (const Ref<CharaSpec> spec = info->GetParam(level)) {
        SetHPMax(spec->HP);
        SetHP(spec->HP);
        SetHPBefore(spec->HP);
        SetStats(spec->SATK, spec->MATK, spec->SDEF, spec->MDEF, spec->SDA, spec->DDG, spec->QTH, spec->SADD);
        SetActionSpeed(spec->SPD);
        const List<int> elements = spec->ELM ? spec->ELM->GetArray() : List<int>::Empty();
        for (int i = 0; i < elements.Count(); ++i)
            if (elements[i] != 0) SetElement(i + 1, elements[i]);
    }
    if (info->sParam)
        for (int i = 0; i < info->sParam->SKILL.Count(); ++i) SetActiveSkillID(i, info->sParam->SKILL[i]->DF);
}

MultiPlay_EnemyMemberData::MultiPlay_EnemyMemberData(const BattleEnemyInfo& info)
    : MultiPlay_EnemyMemberData(info.DF, info.NO, info.LV) {
    SetDropItem(static_cast<float>(info.DR));
}

void MultiPlay_EnemyMemberData::SetDropItem(float value) {
    SetData("DI", value, kGaugeEpsilon);
}

void MultiPlay_EnemyMemberData::SetHP(int value) {
    SetData("HP", std::min(value, HPMax()));
}

void MultiPlay_EnemyMemberData::SetHPBefore(int value) {
    SetData("HPB", std::min(value, HPMax()));
}

void MultiPlay_EnemyMemberData::SetSP(int slot, float value) {
    SetData("S" + std::to_string(slot), std::min(value, 100.0f), kGaugeEpsilon);
}

const List<Ref<ActiveSkill>>& MultiPlay_EnemyMemberData::ActiveSkillList() {
    if (m_ActiveSkillList.IsNull()) m_ActiveSkillList = SkillsOf(*this, &MultiPlay_EnemyMemberData::GetActiveSkillID);
    return m_ActiveSkillList;
}

const List<Ref<ActiveSkill>>& MultiPlay_EnemyMemberData::PassiveSkillList() {
    if (m_PassiveSkillList.IsNull())
        m_PassiveSkillList = SkillsOf(*this, &MultiPlay_EnemyMemberData::GetPassiveSkillID);
    return m_PassiveSkillList;
}

void MultiPlay_EnemyMemberData::SetStats(int atk, int magicAtk, int def, int magicDef, int dex, int eva, int critical,
                                         int skillAddition) {
    SetData("At", atk);
    SetData("AtO", atk);
    SetData("MAt", magicAtk);
    SetData("MAtO", magicAtk);
    SetData("Df", def);
    SetData("MDf", magicDef);
    SetData("DEX", dex);
    SetData("EVA", eva);
    SetData("CRI", critical);
    SetData("SAD", skillAddition);
}
