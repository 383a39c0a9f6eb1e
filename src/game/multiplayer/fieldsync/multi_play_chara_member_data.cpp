#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"

#include <algorithm>

#include "engine/base/log.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"

namespace {

constexpr float kGaugeEpsilon = 1.4e-45f;

List<Ref<ActiveSkill>> SkillsOf(const MultiPlay_CharaMemberData& member,
                                int (MultiPlay_CharaMemberData::*slot)(int) const) {
    auto skills = List<Ref<ActiveSkill>>::Empty();
    for (int i = 0;; ++i) {
        const int id = (member.*slot)(i);
        if (id == 0) break;
        if (Ref<ActiveSkill> skill = FindSkill(id)) skills.Add(std::move(skill));
    }
    return skills;
}

}  // namespace

void MultiPlay_CharaMemberData::SetHP(int value) {
    SetData("HP", std::min(value, HPMax()));
}

void MultiPlay_CharaMemberData::SetHPBefore(int value) {
    SetData("HPB", std::min(value, HPMax()));
}

void MultiPlay_CharaMemberData::SetSP0(float value) {
    SetData("S0", std::clamp(value, 0.0f, 100.0f), kGaugeEpsilon);
}

void MultiPlay_CharaMemberData::SetSP1(float value) {
    SetData("S1", std::clamp(value, 0.0f, 100.0f), kGaugeEpsilon);
}

List<Ref<ActiveSkill>> MultiPlay_CharaMemberData::ActiveSkillList() const {
    return SkillsOf(*this, &MultiPlay_CharaMemberData::GetActiveSkillID);
}

List<Ref<ActiveSkill>> MultiPlay_CharaMemberData::PassiveSkillList() const {
    return SkillsOf(*this, &MultiPlay_CharaMemberData::GetPassiveSkillID);
}

void MultiPlay_CharaMemberData::UpdateBattleCharaData(const MultiPlay_BattleMemberData& member) {
    if (!MasterData::AbnormalState) return;
    for (const Ref<AbnormalState>& state : MasterData::AbnormalState->AbnormalStateList()) {
        const int turns = state->id == static_cast<int>(EAbnormalState::eSTONE) ? 0 : member.GetState(state->id);
        SetState(state->id, turns);
    }
}

void MultiPlay_CharaMemberData::UpdateBattleChara(const Ref<BattlePlayerInfo>&, const Ref<ResponseDataCommon>&,
                                                  int index, const Ref<CharaSpec>&) {
    NOT_BUILT();  // the member's stats, skills and looks from the entry
    SetIndex(index);
}

void MultiPlay_CharaMemberData::UpdateState(MultiPlay_BattleMemberData& member) const {
    if (!MasterData::AbnormalState) return;
    for (const Ref<AbnormalState>& state : MasterData::AbnormalState->AbnormalStateList())
        if (const int turns = GetState(state->id); turns > 0) member.SetState(state->id, turns);
}
