// Whom an action aims at: the target rules of MultiPlay_BattleData.
#include <algorithm>
#include <limits>
#include <utility>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"

using Member = MultiPlay_BattleData::Member;
using Members = MultiPlay_BattleData::Members;
using Area = EBattleTargetAreaDefine;
using Kind = EBattleEffectKind;

namespace {

// Both ends count, so 2001 and 3000 are buffs while 2000 and 3001 are not. The buff, debuff and
// buff-delete rules share this test, so moving a bound changes all three together.
bool IsBuffID(int id) {
    return id >= 2001 && id <= 3000;
}

// The stage slot breaks ties. It is not the member-list order: an enemy called in takes the slot of a fallen one, and
// stands later in the list. A member that no stage shows (a master outside the battle) keeps its list place.
int Slot(const Member& member) {
    // The largest int puts an unplaced member behind the placed ones on a tie, and the stable
    // sorts then leave several unplaced members in list order.
    return member->BattleCharaData ? member->BattleCharaData->posId : std::numeric_limits<int>::max();
}

// Lowest HP first, then the lowest slot.
Member LowestHP(Members list) {
    if (list.empty()) return nullptr;
    // HP is compared before the slot: with HP 40 in slot 2, HP 40 in slot 0 and HP 75 in slot 1,
    // the member in slot 0 is returned.
    std::stable_sort(list.begin(), list.end(), [](const Member& a, const Member& b) {
        return std::pair(a->HP(), Slot(a)) < std::pair(b->HP(), Slot(b));
    });
    return list[0];
}

// A single choice over nobody gives null, which the callers read as nothing to act on.
Members One(const Member& member) {
    return member ? Members{member} : nullptr;
}

// Rows come out in the order of the effects and their entries, which matters because OrderingStat
// takes the first match. An id with no master row is dropped, and without the master table the
// list is empty, not null.
List<Ref<AbnormalState>> StatesOf(const List<Ref<ActiveSkill>>& effectList) {
    auto states = List<Ref<AbnormalState>>::Empty();
    if (!MasterData::AbnormalState) return states;
    for (const Ref<ActiveSkill>& skill : effectList)
        for (const Ref<ActiveSkillBase::SkillState>& entry : skill->state)
            if (Ref<AbnormalState> row = MasterData::AbnormalState->Find(entry->id)) states.Add(std::move(row));
    return states;
}

// The first stat that one of the states changes, by which a single target is picked.
EAbnormalStateTarget OrderingStat(const List<Ref<AbnormalState>>& states) {
    using T = EAbnormalStateTarget;
    // With eNONE, PickByStat skips its sort and returns the first member of the list it was given.
    if (!MasterData::AbnormalEffect) return T::eNONE;
    for (const Ref<AbnormalState>& state : states)
        for (int id : state->effectlist)
            if (const Ref<AbnormalStateEffect> effect = MasterData::AbnormalEffect->Find(id))
                if (effect->trarget == T::eSATK || effect->trarget == T::eMATK || effect->trarget == T::eSDEF ||
                    effect->trarget == T::eMDEF || effect->trarget == T::eSPD)
                    return effect->trarget;
    return T::eNONE;
}

Member PickByStat(Members list, EAbnormalStateTarget stat) {
    using T = EAbnormalStateTarget;
    if (list.empty()) return nullptr;
    // A key that sorts ascending; the slot breaks ties.
    auto key = [stat](const Member& m) -> int {
        // Negating the attack values puts the strongest attacker first, while defences stay
        // positive so that the weakest defence comes first. Atk 50 (key -50) is picked before Atk
        // 30 (key -30), but Def 30 before Def 50.
        switch (stat) {
            case T::eSATK: return -m->Atk();
            case T::eMATK: return -m->MagicAtk();
            case T::eSDEF: return m->Def();
            case T::eMDEF: return m->MagicDef();
            default: return 0;
        }
    };
    auto order = [stat, key](const Member& a, const Member& b) {
        if (stat == T::eSPD) {
            // Speeds closer than a hundredth tie.
            const int ab = Math::ToInt(static_cast<double>((b->ActionSpeed() - a->ActionSpeed()) * 100.0f));
            if (ab != 0) return ab < 0;
            return Slot(a) < Slot(b);
        }
        return std::pair(key(a), Slot(a)) < std::pair(key(b), Slot(b));
    };
    if (stat != T::eNONE) std::stable_sort(list.begin(), list.end(), order);
    return list[0];
}

}  // namespace

// Null means the skill has nothing to act on, while an empty list is a valid answer for an effect
// that needs no member, such as a zone change. Callers therefore have to tell null from empty. An
// effect kind without a case gives null.
Members MultiPlay_BattleData::GetTargetListSkill(const Member& actionMember, const Ref<ActiveSkill>& skillData,
                                                 bool decide, RandomSource& random) {
    if (!skillData) return nullptr;
    const List<Ref<ActiveSkill>> effects{skillData};
    const Area area = skillData->targetScope;
    switch (skillData->effect) {
        case Kind::eDAMAGE:
        case Kind::eSP_DAMAGE:
        case Kind::eHP1_DAMAGE:
        // Damage takes no decide flag, since an attack has no need test. With no standing opponent
        // and no lock-on, a single-target attack gives null, but an eALL attack gives an empty
        // list.
        case Kind::eDAMAGE_REACT: return GetTargetListAttack(actionMember, area, random);
        case Kind::eHP_RECOVERY: return GetTargetListRecoverHP(actionMember, area, decide);
        case Kind::eSP_RECOVERY: return GetTargetListRecoverSP(actionMember, area, decide);
        case Kind::eESCAPE:
        case Kind::eBURST:
        // Passing true for decide turns off the low-HP test, so these effects get their targets
        // even when the whole side is at full HP.
        case Kind::eSKILL_RESERVE: return GetTargetListRecoverHP(actionMember, area, true);
        case Kind::eSTATE_GRANT:
            return skillData->targetTeam == 0 ? GetTargetListBuff(actionMember, area, effects, decide)
                                              : GetTargetListDebuff(actionMember, area, effects, random);
        case Kind::eSTATE_RECOVERY: return GetTargetListRecoverState(actionMember, area, effects, decide);
        case Kind::eDEAD_REVIVE: return GetTargetListRevive(actionMember, area, decide);
        case Kind::eZONE_CHANGE: {
            // Zone 0 is answered before the lookups, so the change is accepted whatever
            // effectValue holds and needs no master row.
            if (Zone() == 0) return Members::Empty();
            const Ref<::Zone> now = MasterData::Zone ? MasterData::Zone->Find(Zone()) : nullptr;
            const Ref<::Zone> next =
                MasterData::Zone ? MasterData::Zone->Find(Math::ToInt(skillData->effectValue)) : nullptr;
            if (!now || !next) return nullptr;
            // A change is refused when it leads to the same zone, or when the next zone has the
            // current one in strongZonelist. With zone 3 in force, a skill for zone 5 gives null
            // if zone 5 lists 3, and an empty list otherwise.
            if (now->id == next->id || next->strongZonelist.Contains(now->id)) return nullptr;
            return Members::Empty();
        }
        default: return nullptr;
    }
}

Members MultiPlay_BattleData::GetTargetListItem(const Member& actionMember, const List<Ref<ActiveSkill>>& effectList,
                                                bool decide, RandomSource& random) {
    const bool all = effectList.Exists([](const Ref<ActiveSkill>& e) { return e->effect == Kind::eTARGET_ALL; });
    // This area reaches only the damage rule below. The recovery, state, delete and revive rules
    // are given eALL, so they return the whole list of eligible members even for an item without
    // eTARGET_ALL.
    const Area area = all ? Area::eALL : Area::eONE;
    // Effects are tried in list order, and the first answer that is not null ends the search, even
    // an empty one. An item with HP recovery and then SP recovery moves on to SP when nobody needs
    // HP and decide is false.
    for (const Ref<ActiveSkill>& effect : effectList) {
        Members result = nullptr;
        switch (effect->effect) {
            case Kind::eDAMAGE: result = GetTargetListAttack(actionMember, area, random); break;
            case Kind::eHP_RECOVERY: result = GetTargetListRecoverHP(actionMember, Area::eALL, decide); break;
            case Kind::eSP_RECOVERY: result = GetTargetListRecoverSP(actionMember, Area::eALL, decide); break;
            case Kind::eSTATE_GRANT: result = GetTargetListBuff(actionMember, Area::eALL, effectList, decide); break;
            case Kind::eSTATE_RECOVERY:
                result = GetTargetListRecoverState(actionMember, Area::eALL, effectList, decide);
                break;
            case Kind::eBUFF_DELETE: result = GetTargetListBuffDelete(actionMember, Area::eALL, decide); break;
            // A revive item acts on the fallen of its side, and is worth using only when someone has fallen.
            case Kind::eDEAD_REVIVE: result = GetTargetListRevive(actionMember, Area::eALL, decide); break;
            // With a zone in force and decide false, the skill rule judges the change, and its
            // null lets the next effect be tried. Otherwise the empty list ends the search here.
            case Kind::eZONE_CHANGE:
                result =
                    Zone() != 0 && !decide ? GetTargetListSkill(actionMember, effect, false, random) : Members::Empty();
                break;
            default: break;
        }
        if (!result.IsNull()) return result;
    }
    return nullptr;
}

Members MultiPlay_BattleData::GetTargetListAttack(const Member& actionMember, Area area, RandomSource& random) {
    Members candidates = Members::Empty();
    for (const Member& member : FightingMembers())
        if (member->Team() != actionMember->Team() && member->IsStanding()) candidates.Add(member);
    switch (area) {
        case Area::eUSER: return Members{actionMember};
        case Area::eALL: return candidates;
        case Area::eONE: break;
        default: return nullptr;
    }
    // Lock-on is read for team 0 only; the other side's single target comes from the weighted
    // draw.
    if (actionMember->Team() != 0) return GetTargetMemberHate(candidates, random);
    const Ref<MultiPlay_CharaData> player = actionMember->CharaData();
    const Ref<MultiPlay_BattleCharaData> chara = player ? GetBattleCharaDataFromID(player->ID()) : nullptr;
    // A LockOnMember of 0 means no lock. A lock wins over opponents with less HP, but it is
    // checked again on each call because the member it names may have fallen since; then LowestHP
    // chooses.
    if (chara && chara->LockOnMember() != 0)
        if (Member locked = GetMemberDataFromUniqueID(chara->LockOnMember());
            locked && locked->HP() >= 1 && locked->Team() != actionMember->Team())
            return Members{locked};
    return One(LowestHP(candidates));
}

Members MultiPlay_BattleData::GetTargetListRecoverHP(const Member& actionMember, Area area, bool decide) {
    Members candidates = Members::Empty();
    bool need = false;
    for (const Member& member : FightingMembers()) {
        if (member->Team() != actionMember->Team() || !member->IsStanding()) continue;
        candidates.Add(member);
        // The float rate is widened before the comparison: 60 of 100 becomes about 0.60000002,
        // which is above 0.6 and so no need, while 59 of 100 is one. Comparing in float would
        // shift that edge.
        const float rate = static_cast<float>(member->HP()) / static_cast<float>(member->HPMax());
        if (static_cast<double>(rate) <= 0.6) need = true;
    }
    // The decide flag skips the need test but not the filter above, so fallen members and the
    // other side stay out of the candidates either way.
    if (!need && !decide) return nullptr;
    switch (area) {
        // Need is judged for the whole side, so a self-only heal passes when some standing ally is
        // low, even if the actor is at full HP.
        case Area::eUSER: return Members{actionMember};
        case Area::eALL: return candidates;
        case Area::eONE: return One(LowestHP(candidates));
        default: return nullptr;
    }
}

Members MultiPlay_BattleData::GetTargetListRecoverSP(const Member& actionMember, Area area, bool decide) {
    Members candidates = Members::Empty();
    bool need = false;
    for (const Member& member : FightingMembers()) {
        if (member->Team() != actionMember->Team() || !member->IsStanding()) continue;
        candidates.Add(member);
        // One gauge at exactly 0 on one ally is enough. An ally with 1 in both gauges raises no
        // need.
        if (member->SP0() == 0 || member->SP1() == 0) need = true;
    }
    if (!need && !decide) return nullptr;
    switch (area) {
        case Area::eUSER: return Members{actionMember};
        case Area::eALL: return candidates;
        case Area::eONE: {
            if (candidates.empty()) return nullptr;
            // Both gauges count together against 100 each, and the factor of 100 keeps two
            // decimals in the integer. SP of 30 and 50 lacks 120 (12000) and is picked before 0
            // and 100, which lacks 100 (10000), although only the latter raises the need.
            auto missing = [](const Member& m) { return Math::ToInt(((100 - m->SP0()) + (100 - m->SP1())) * 100.0f); };
            std::stable_sort(candidates.begin(), candidates.end(), [&](const Member& a, const Member& b) {
                return std::pair(-missing(a), Slot(a)) < std::pair(-missing(b), Slot(b));
            });
            return Members{candidates[0]};
        }
        default: return nullptr;
    }
}

Members MultiPlay_BattleData::GetTargetListRecoverState(const Member& actionMember, Area area,
                                                        const List<Ref<ActiveSkill>>& effectList, bool decide) {
    Members candidates = Members::Empty();
    bool need = false;
    for (const Member& member : FightingMembers()) {
        // Living allies are judged by HP alone here, not by IsStanding as for HP and SP recovery,
        // so a state that affects IsStanding cannot keep its bearer from being cured.
        if (member->Team() != actionMember->Team() || member->HP() < 1) continue;
        candidates.Add(member);
        for (const Ref<ActiveSkill>& skill : effectList)
            for (const Ref<ActiveSkillBase::SkillState>& entry : skill->state)
                if (member->IsState(entry->id)) need = true;
    }
    if (!need && !decide) return nullptr;
    switch (area) {
        case Area::eUSER: return Members{actionMember};
        case Area::eALL: return candidates;
        case Area::eONE: return One(LowestHP(candidates));
        default: return nullptr;
    }
}

// Allies are split in two groups: those who can still gain at least one of the buffs, and those
// who already hold what they can get. Only the first group makes the action worthwhile, but both
// may be returned.
Members MultiPlay_BattleData::GetTargetListBuff(const Member& actionMember, Area area,
                                                const List<Ref<ActiveSkill>>& effectList, bool decide) {
    const List<Ref<AbnormalState>> states = StatesOf(effectList);
    Members candidates = Members::Empty();
    Members raised = Members::Empty();
    for (const Member& member : FightingMembers()) {
        // For a self-only buff the other allies are left out before the need test, so only the
        // actor's own states decide whether it is worth using.
        if (area == Area::eUSER && member != actionMember) continue;
        if (member->Team() != actionMember->Team() || !member->IsStanding()) continue;
        bool already = false;
        for (const Ref<AbnormalState>& state : states) {
            if (!IsBuffID(state->id)) continue;
            if (member->IsState(state->id)) {
                already = true;
                continue;
            }
            if (member->IsStrongState(*state)) continue;
            candidates.Add(member);
            // A buff that can still be gained outweighs one already held. With buffs 2001 and
            // 2002, a member holding only 2001 sets the flag on the first pass, then becomes a
            // candidate on the second, and must not be listed as raised too.
            already = false;
            break;
        }
        if (already) raised.Add(member);
    }
    if (candidates.empty() && !decide) return nullptr;
    // Candidates go in first, so when no stat orders the list, eONE picks a member who still lacks
    // a buff. When a stat does order it, holders compete on equal terms.
    Members working = candidates;
    for (const Member& member : raised)
        if (!working.Contains(member)) working.Add(member);
    // Reached only with decide true and no ally in either group; the actor then stands in,
    // whatever the area.
    if (working.empty()) return Members{actionMember};
    switch (area) {
        case Area::eUSER: return Members{actionMember};
        case Area::eALL: return working;
        case Area::eONE: return One(PickByStat(working, OrderingStat(states)));
        default: return nullptr;
    }
}

Members MultiPlay_BattleData::GetTargetListDebuff(const Member& actionMember, Area area,
                                                  const List<Ref<ActiveSkill>>& effectList, RandomSource& random) {
    const List<Ref<AbnormalState>> states = StatesOf(effectList);
    Members candidates = Members::Empty();
    for (const Member& member : FightingMembers()) {
        if (member->Team() == actionMember->Team() || !member->IsStanding()) continue;
        // One fitting state is enough. For eALL a member that already holds the state still fits;
        // for the other areas it is dropped, so a single-target debuff is not spent on someone who
        // has it.
        const bool fits = states.Exists([&](const Ref<AbnormalState>& state) {
            return !IsBuffID(state->id) && (area == Area::eALL || !member->IsState(state->id)) &&
                   !member->IsStrongState(*state);
        });
        if (fits) candidates.Add(member);
    }
    switch (area) {
        case Area::eUSER: return Members{actionMember};
        case Area::eALL: return candidates;
        case Area::eONE:
            // Both branches give null when nobody fits, whereas eALL above returns its empty list.
            if (actionMember->Team() != 0) return GetTargetMemberHate(candidates, random);
            return One(PickByStat(candidates, OrderingStat(states)));
        default: return nullptr;
    }
}

Members MultiPlay_BattleData::GetTargetListRevive(const Member& actionMember, Area area, bool decide) {
    Members candidates = Members::Empty();
    for (const Member& member : FightingMembers())
        if (member->Team() == actionMember->Team() && member->HP() <= 0) candidates.Add(member);
    // With decide true and nobody fallen, eALL gives an empty list and eONE gives null.
    if (candidates.empty() && !decide) return nullptr;
    switch (area) {
        case Area::eALL: return candidates;
        // When the fallen all have HP 0, the HP comparison ties and the lowest slot is raised
        // first.
        case Area::eONE: return One(LowestHP(candidates));
        default: return nullptr;
    }
}

Members MultiPlay_BattleData::GetTargetListBuffDelete(const Member& actionMember, Area area, bool decide) {
    Members candidates = Members::Empty();
    bool need = false;
    for (const Member& member : FightingMembers()) {
        if (member->Team() == actionMember->Team() || !member->IsStanding()) continue;
        // One buffed opponent makes the action worthwhile, yet the result holds all standing
        // opponents, including those without a buff.
        candidates.Add(member);
        for (const Ref<AbnormalState>& state : member->GetStateList())
            if (IsBuffID(state->id)) need = true;
    }
    if (!need && !decide) return nullptr;
    return area == Area::eALL ? candidates : nullptr;
}

Members MultiPlay_BattleData::GetTargetMemberHate(const Members& list, RandomSource& random) {
    // Returning before the draw means an empty list takes no value from random, which leaves later
    // draws unchanged.
    if (list.IsNull() || list.empty()) return nullptr;
    auto weights = List<float>::Empty();
    float sum = 0;
    for (const Member& member : list) {
        // Hate effects multiply: passives of 2 and 1.5 give a weight of 3, and a member without
        // one keeps 1.
        float weight = 1.0f;
        for (const Ref<ActiveSkill>& skill : member->PassiveSkillList())
            if (skill->effect == Kind::eHATE) weight *= skill->effectValue;
        weights.Add(weight);
        sum += weight;
    }
    // A single draw is walked down through the weights, so the chance is proportional to weight.
    // With weights 1, 2 and 1 the sum is 4; a draw of 2.5 leaves 1.5 after the first member and
    // -0.5 after the second, who is chosen.
    float r = random.Range(0.0f, sum);
    for (int i = 0; i < list.Count(); ++i) {
        r -= weights[i];
        if (r <= 0) return Members{list[i]};
    }
    return nullptr;
}
