/*
 * Computes a character's stats and known skills at a given level from its table row. One list of
 * member pointers ties each level curve to the stat it fills and to the training bonus added to
 * it, so both GetParam steps walk the same stats. Nothing is cached: each call builds a new
 * result.
 */
#include "game/assets/master/master_chara.h"

#include "engine/base/log.h"
#include "game/assets/master/master_skill.h"
#include "game/core/state/game_state_manager.h"

namespace {

struct Stat {
    int CharaSpec::* value;
    Ref<Formula> MasterChara::Spec::* curve;
    int MasterChara::Fdm::* bonus;
};

#define STAT(name) {&CharaSpec::name, &MasterChara::Spec::name, &MasterChara::Fdm::name}
// A stat left out of this list gets neither its curve value nor its training bonus, and no error
// shows it.
constexpr Stat kStats[] = {STAT(HP),  STAT(SATK), STAT(SDEF), STAT(MATK), STAT(MDEF), STAT(SPD),
                           STAT(SDA), STAT(LDA),  STAT(QTH),  STAT(DDG),  STAT(SADD)};
#undef STAT

}  // namespace

Ref<CharaSpec> MasterChara::Spec::GetParam(int lv) const {
    const auto param = MakeRef<CharaSpec>();
    for (const Stat& stat : kStats)
        if (const Ref<Formula>& curve = this->*stat.curve) (*param).*stat.value = curve->GetValue(lv);
    return param;
}

Ref<CharaSpec> MasterChara::GetParam(int lv) const {
    return SPEC ? SPEC->GetParam(lv) : nullptr;
}

Ref<CharaSpec> MasterChara::GetParam(int lv, int fdm) const {
    const Ref<CharaSpec> param = GetParam(lv);
    // One stage applies, the one whose NO equals `fdm`; bonuses of lower stages are not summed in.
    // Without a match the plain level stats are returned.
    const Ref<Fdm> stage = FDM.Find([&](const Ref<Fdm>& entry) { return entry->NO == fdm; });
    if (param && stage)
        for (const Stat& stat : kStats) (*param).*stat.value += (*stage).*stat.bonus;
    return param;
}

List<int> MasterChara::GetSkillList(int lv) const {
    auto known = List<int>::Empty();
    List<int> overridden;
    for (const Ref<Skill>& entry : SKILL) {
        if (entry->LV > lv) continue;
        const Ref<ActiveSkill> skill = FindSkill(entry->DF);
        if (!skill) {
            Log::Warning("スキルが見つからない{}", entry->DF);
            continue;
        }
        known.Add(entry->DF);
        if (skill->overrideID > 0) overridden.Add(skill->overrideID);
    }
    // Done after the loop, since a replacing skill may stand before or after the one it replaces.
    // With skill 10 from level 1 and skill 11 from level 5 with overrideID 10, level 4 gives {10}
    // and level 5 gives {11}.
    known.RemoveAll([&](int id) { return overridden.Contains(id); });
    return known;
}

Rows<EXPTable> MasterChara::GetEXPTable(int charaDF) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    return state ? state->sCharaEXPTable.At(charaDF) : nullptr;
}
