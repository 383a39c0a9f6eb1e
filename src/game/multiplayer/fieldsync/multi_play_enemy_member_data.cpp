#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/messages/battle/battle_start.h"
#include "game/net/schema/stats.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

constexpr float kGaugeEpsilon = 1.4e-45f;

}  // namespace

// The enemy's skills into its slots, in the order of its master row, up to the first empty entry: an active skill to
// the next active slot, the parts of a composite to the next passive slots, any other skill to the next passive slot.
void MultiPlay_EnemyMemberData::SetSkillSlots(const EnemyInfo& info) {
    if (!info.sParam) return;
    int active = 0;
    int passive = 0;
    for (const auto& entry : info.sParam->SKILL) {
        if (!entry || entry->DF < 1) break;
        const Ref<ActiveSkill> skill = FindSkill(entry->DF);
        if (!skill) continue;
        SlotSkill(*this, *skill, active, passive);
    }
}

// What both ways of making an enemy share: who it is, its kind and its elements from the master row.
Ref<EnemyInfo> MultiPlay_EnemyMemberData::Begin(int df, int index, int level) {
    SetDF(df);
    SetIndex(index);
    SetLevel(level);
    const Ref<EnemyInfo> info = MasterData::Enemy ? MasterData::Enemy->Find(df) : nullptr;
    if (!info) {
        Log::Problem(Format::Composite("No enemy {0} in the master table", df));
        return nullptr;
    }
    SetName(info->sParam ? info->sParam->NAME : info->strName);
    return info;
}

void MultiPlay_EnemyMemberData::Finish(const EnemyInfo* info, const CharaSpec* elements) {
    if (elements && elements->ELM) {
        const List<int> powers = elements->ELM->GetArray();
        for (int i = 0; i < powers.Count(); ++i)
            if (powers[i] != 0) SetElement(i + 1, powers[i]);
    }
    SetIsAddEnemy(false);
    if (!info) return;
    if (info->sParam) SetModelPath(info->sParam->MDL);
    SetEnemyKind(static_cast<int>(info->eKind));
    SetEnemySubId(info->iCategory);
}

// A copy that joins a battle: from the master row at that level, without the boss flags or the skill bonus, and with
// nothing to drop.
MultiPlay_EnemyMemberData::MultiPlay_EnemyMemberData(int df, int index, int level) {
    const Ref<EnemyInfo> info = Begin(df, index, level);
    const Ref<CharaSpec> spec = info ? info->GetParam(level) : nullptr;
    if (spec) {
        SetHPMax(spec->HP);
        SetHP(spec->HP);
        SetHPBefore(spec->HP);
        SetBaseStats(spec->SATK, spec->MATK, spec->SDEF, spec->MDEF, spec->SDA, spec->DDG, spec->QTH);
        SetActionSpeed(spec->SPD);
    }
    if (info) SetSkillSlots(*info);
    SetDropItem(0);
    Finish(info.Get(), spec.Get());
}

// From the server's entry of a battle start. Once the tutorial's quest is cleared the stats are the master row's at
// the entry's level, with its boss flags and skills; before that the entry's own stats, without skills, and never a
// boss, so that the tutorial's battles fight the enemies the server describes.
MultiPlay_EnemyMemberData::MultiPlay_EnemyMemberData(const BattleEnemyInfo& entry) {
    const Ref<EnemyInfo> info = Begin(entry.DF, entry.NO, entry.LV);
    const Ref<CharaSpec> master = info ? info->GetParam(entry.LV) : nullptr;
    const bool fromMaster = Tutorial::IsDone(eTutorial::Main12_QuestClear);
    Ref<CharaSpec> spec = fromMaster ? master : entry.SPEC;
    if (!spec && master) {
        // An entry without stats still fights with what the table knows of the enemy.
        Log::Problem(Format::Composite("The battle's enemy {0} comes without its stats", entry.DF));
        spec = master;
    }
    if (spec) {
        SetHPMax(spec->HP);
        SetHP(spec->HP);
        SetHPBefore(spec->HP);
        SetStats(spec->SATK, spec->MATK, spec->SDEF, spec->MDEF, spec->SDA, spec->DDG, spec->QTH, spec->SADD);
        SetActionSpeed(spec->SPD);
    }
    if (info && fromMaster) {
        SetIsBoss(info->bBoss > 0);
        SetIsAdventBattle(info->bBoss > 1);
        SetSkillSlots(*info);
    }
    SetDropItem(static_cast<float>(entry.DR));
    // The elements are always the master row's.
    Finish(info.Get(), master.Get());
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
    if (m_ActiveSkillList.IsNull()) m_ActiveSkillList = FindSkills([this](int slot) { return GetActiveSkillID(slot); });
    return m_ActiveSkillList;
}

const List<Ref<ActiveSkill>>& MultiPlay_EnemyMemberData::PassiveSkillList() {
    if (m_PassiveSkillList.IsNull())
        m_PassiveSkillList = FindSkills([this](int slot) { return GetPassiveSkillID(slot); });
    return m_PassiveSkillList;
}

void MultiPlay_EnemyMemberData::SetStats(int atk, int magicAtk, int def, int magicDef, int dex, int eva, int critical,
                                         int skillAddition) {
    SetBaseStats(atk, magicAtk, def, magicDef, dex, eva, critical);
    SetData("SAD", skillAddition);
}

void MultiPlay_EnemyMemberData::SetBaseStats(int atk, int magicAtk, int def, int magicDef, int dex, int eva,
                                             int critical) {
    SetData("At", atk);
    SetData("AtO", atk);
    SetData("MAt", magicAtk);
    SetData("MAtO", magicAtk);
    SetData("Df", def);
    SetData("MDf", magicDef);
    SetData("DEX", dex);
    SetData("EVA", eva);
    SetData("CRI", critical);
}
