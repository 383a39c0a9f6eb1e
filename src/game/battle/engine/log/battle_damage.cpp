// The amounts of a battle: damage and healing, with the rates of states and the multipliers of passive skills.
#include <algorithm>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/net/schema/make_chara_data.h"

using Member = BattleTurnBuilder::Member;
using Skills = BattleTurnBuilder::Skills;
using K = EBattleEffectKind;
using T = EBattleEffectTrigger;
using ST = EAbnormalStateTarget;

namespace {

// These three numbers are compared with the category argument of the item methods (12 and 13) and
// with an enemy's EnemyKind (31), so they have to agree with the master data.
constexpr int kRecoveryCategory = 12;
constexpr int kBombCategory = 13;
constexpr int kJellyKind = 31;

// Gives null while the effect table is not loaded. The callers also test the row itself, so an id
// without a row is skipped instead of ending the calculation.
Ref<AbnormalStateEffect> EffectRow(int id) {
    return MasterData::AbnormalEffect ? MasterData::AbnormalEffect->Find(id) : nullptr;
}

// The EElement that a trigger or effect target of the fire-to-dark families names, in their own order.
int ElementOfFamily(int offset) {
    // The third and fourth entries are swapped against plain counting: offset 2 gives element 4
    // and offset 3 gives element 3. The lookup works only while the six triggers of a family stay
    // consecutive in the enum.
    static constexpr int kElements[] = {1, 2, 4, 3, 5, 6};
    // The callers subtract the family's first trigger from any trigger at all, so offsets far
    // outside the table are normal here and must end in -1, not in a read past the array.
    return offset >= 0 && offset < 6 ? kElements[offset] : -1;
}

// Maps a defensive trigger to the weapon the attacker must hold. The result -1 means that the
// trigger names no weapon, and DefensePassiveSkillCheck tests for it before comparing.
int WeaponOfTrigger(T trigger) {
    using W = EWeaponKind;
    switch (trigger) {
        // eBOOK has no separate damaged form in this list. ParamChangeCheck reads the same trigger
        // as the member's own weapon, while here it stands for the weapon of the attacker.
        case T::eBOOK: return static_cast<int>(W::eBOOK);
        case T::eDAMAGED_SWORD: return static_cast<int>(W::eSWORD);
        case T::eDAMAGED_MACE: return static_cast<int>(W::eMACE);
        case T::eDAMAGED_ROD: return static_cast<int>(W::eROD);
        case T::eDAMAGED_HAMMER: return static_cast<int>(W::eHAMMER);
        case T::eDAMAGED_LANCE: return static_cast<int>(W::eLANCE);
        case T::eDAMAGED_BOW: return static_cast<int>(W::eBOW);
        case T::eDAMAGED_DUAL: return static_cast<int>(W::eDUAL);
        case T::eDAMAGED_GUN: return static_cast<int>(W::eGUN);
        default: return -1;
    }
}

// Levels compare a party member with an enemy; against its own kind a level trigger does not hold.
bool TargetAtLeastAttacker(const MultiPlay_BattleMemberData& attacker, const MultiPlay_BattleMemberData& target) {
    if (attacker.Team() == target.Team()) return false;
    // Equal levels count: a level 20 attacker meets the condition against a level 20 target, but
    // not against a level 19 one.
    return target.Level() >= attacker.Level();
}

// A skill can name its enemies in two lists, one of plain values and one of beans. A hit in either
// is enough, and the caller decides whether the value is a DF or an enemy kind.
bool EnemyListHas(const ActiveSkillBase& skill, int value) {
    return skill.enemyList.Contains(value) ||
           skill.enemyListJ.Exists([&](const Ref<DfBean>& bean) { return bean->df == value; });
}

// A member without enemy data yields -1, so a party member can be passed to the design checks
// without a test beforehand.
int EnemyDF(const MultiPlay_BattleMemberData& member) {
    const auto enemy = member.EnemyMemberData();
    return enemy ? enemy->DF() : -1;
}

int EnemyKindOf(const MultiPlay_BattleMemberData& member) {
    const auto enemy = member.EnemyMemberData();
    return enemy ? enemy->EnemyKind() : -1;
}

bool HasAbnormalState(MultiPlay_BattleMemberData& member) {
    return !member.GetStateList().empty();
}

// A defence that outweighs the attack leaves nothing to deal; so does a resistance of 100 or more, which must not turn
// a negative base into damage.
float Base(float value) {
    // With attack 100 and defence 300 the base is 25 - 37.5 = -12.5. A resistance of 120 makes the
    // element factor -0.2, and without this floor the product would be 2.5 points of damage.
    return std::max(value, 0.0f);
}

// Composite skills hold their parts as base rows, so the shared check works on the base type.
// Converting the lists here also lets item rows and passives be joined into one list.
List<Ref<ActiveSkillBase>> AsBase(const Skills& skills) {
    return skills.Map([](const Ref<ActiveSkill>& skill) { return Ref<ActiveSkillBase>(skill); });
}

}  // namespace

// --- State and passive modifiers

float BattleTurnBuilder::GetStateRate(ST target, MultiPlay_BattleMemberData& member) {
    // The result is a factor, so 1 means unchanged. Effects multiply instead of adding up: two
    // raises of 0.2 give 1.44, not 1.4.
    const List<Ref<AbnormalState>>& states = member.StateList();
    if (states.empty() && member.GetStateList().empty()) return 1.0f;
    float rate = 1.0f;
    // The halving is only the starting value. Effects from the table still multiply on top of it,
    // so a raise of 0.5 brings a halved defence to 0.75.
    if ((target == ST::eSDEF || target == ST::eMDEF) && member.GetStateEffect(EAbnormalStateEffect::eDEF_HALF) > 0)
        rate = 0.5f;
    for (const Ref<AbnormalState>& state : member.GetStateList())
        for (int id : state->effectlist) {
            const Ref<AbnormalStateEffect> effect = EffectRow(id);
            if (!effect || effect->trarget != target) continue;
            // Groups 1 and 3 both lower and group 2 raises. An effect of any other group leaves
            // the rate alone.
            const bool lowers = effect->group == 1 || effect->group == 3;
            const bool raises = effect->group == 2;
            // Speed runs the other way round: a lowering effect of 0.2 gives 1.2 here, where it
            // gives 0.8 for the other targets. Code that uses the speed rate has to expect a
            // larger number for a slowed member.
            if (target == ST::eSPD) {
                if (lowers) rate *= 1 + effect->value;
                if (raises) rate *= 1 - effect->value;
            } else {
                if (lowers) rate *= 1 - effect->value;
                if (raises) rate *= 1 + effect->value;
            }
        }
    return rate;
}

// The counterpart of GetStateRate for values counted in points, where 0 means unchanged. The
// caller passes the list because the uses differ: GetElementAdj sums GetStateList, CriticalCheack
// sums StateList.
int BattleTurnBuilder::GetStateAdd(ST target, const List<Ref<AbnormalState>>& list) {
    int sum = 0;
    for (const Ref<AbnormalState>& state : list)
        for (int id : state->effectlist) {
            const Ref<AbnormalStateEffect> effect = EffectRow(id);
            if (!effect || effect->trarget != target) continue;
            // Each value becomes an integer before it is added, so fractions of several effects
            // never build up to a whole point.
            if (effect->group == 2) sum += Math::ToInt(effect->value);
            if (effect->group == 1 || effect->group == 3) sum -= Math::ToInt(effect->value);
        }
    return sum;
}

// A passive counts when its effect, its target and its trigger all fit. Only the member's own HP
// and weapon are looked at, since no opponent is known at this point.
bool BattleTurnBuilder::ParamChangeCheck(const MultiPlay_BattleMemberData& member, const ActiveSkillBase& skill, K kind,
                                         EBattleEffectTarget target) {
    using W = EWeaponKind;
    if (skill.effect != kind || skill.effectTarget != target) return false;
    const int weapon = member.WeaponKind();
    switch (skill.trigger) {
        case T::eANYTIME: return true;
        case T::eHP_MAX: return member.HPRate() >= 1;
        case T::eATTACK_HPHALF:
        // Half is inclusive, so 50 of 100 HP qualifies. The attack and the damaged forms of the
        // trigger mean the same here because a status has no attacking or defending side.
        case T::eDAMAGED_HPHALF: return member.HPRate() <= 0.5f;
        case T::eATTACK_HPDYING:
        case T::eDAMAGED_HPDYING: return member.IsNearDeath();
        case T::eMACE: return weapon == static_cast<int>(W::eMACE);
        case T::eROD: return weapon == static_cast<int>(W::eROD);
        case T::eBOW: return weapon == static_cast<int>(W::eBOW);
        case T::eSWORD: return weapon == static_cast<int>(W::eSWORD);
        case T::eLANCE: return weapon == static_cast<int>(W::eLANCE);
        case T::eHAMMER: return weapon == static_cast<int>(W::eHAMMER);
        case T::eDUAL: return weapon == static_cast<int>(W::eDUAL);
        case T::eBLADE: return weapon == static_cast<int>(W::eBLADE);
        case T::eBOOK: return weapon == static_cast<int>(W::eBOOK);
        case T::eKNUCKLE: return weapon == static_cast<int>(W::eKNUCKLE);
        case T::eGUN: return weapon == static_cast<int>(W::eGUN);
        // Triggers that depend on an opponent or on a single blow end here and leave the status
        // unchanged.
        default: return false;
    }
}

float BattleTurnBuilder::ParamChange(const MultiPlay_BattleMemberData& member, K kind, EBattleEffectTarget target) {
    using E = EBattleEffectTarget;
    // Hit, avoid and critical are counted in points and the rest are factors. Passives of 5 and 10
    // give 1 + 5 + 10 = 16 for the first group, while 0.1 and 0.2 give 1.1 * 1.2 = 1.32 for the
    // others.
    const bool additive = target == E::eHIT || target == E::eAVOID || target == E::eCRITICAL;
    float result = 1.0f;
    for (const Ref<ActiveSkill>& skill : member.PassiveSkillList())
        if (ParamChangeCheck(member, *skill, kind, target))
            result = additive ? result + skill->effectValue : result * (1 + skill->effectValue);
    return result;
}

// The first row with an element change decides and later ones are ignored. Without such a row the
// result is 0, no element.
int BattleTurnBuilder::AttackElement(const MultiPlay_BattleMemberData& actionMember, const Skills* item) {
    // An item replaces the passives as the source: an item without an element row is elementless
    // even when the member's passives would change the element of a normal attack.
    const Skills rows = item ? *item : actionMember.PassiveSkillList();
    for (const Ref<ActiveSkill>& row : rows)
        if (row->effect == K::eELEMENT_CHANGE) return Math::ToInt(row->effectValue);
    return 0;
}

int BattleTurnBuilder::GetElementAdj(MultiPlay_BattleMemberData& member, int elementID) {
    // This table follows the element numbers themselves, not the order of the trigger families:
    // element 3 is wind at index 2 and element 4 is earth at index 3.
    static constexpr ST kTargets[] = {ST::eFIRE, ST::eWATER, ST::eWIND, ST::eEARTH, ST::eLIGHT, ST::eDARK};
    // AttackElement returns 0 for an attack without an element, which would index before the start
    // of the table.
    if (elementID < 1 || elementID > 6) return 0;
    return GetStateAdd(kTargets[elementID - 1], member.GetStateList());
}

// --- Attack passives

bool BattleTurnBuilder::AttackPassiveSkillCheck(const Member& actionMember, const Member& targetMember, int elementID,
                                                bool isCritical, bool isSkill, const ActiveSkillBase& skill) {
    // Other effects on the same member are handled elsewhere, so the caller can pass its whole
    // passive list without filtering it.
    if (skill.effect != K::eDAMAGE_RATE) return false;
    MultiPlay_BattleData& battle = *m_battleData;
    // Several cases record their condition in a flag of the battle and then return the flag. This
    // method only ever sets these flags, so once one target has met the condition the passive also
    // holds for later targets while the flag stays set.
    switch (skill.trigger) {
        case T::eATTACK: return true;
        case T::eATTACK_HPMAX: return actionMember->HPRate() >= 1;
        case T::eATTACK_HPHALF: return actionMember->HPRate() <= 0.5f;
        case T::eATTACK_HPDYING: return actionMember->IsNearDeath();
        case T::eATTACK_STRONG:
            if (TargetAtLeastAttacker(*actionMember, *targetMember)) battle.m_isLevelAttackFlag = true;
            return battle.m_isLevelAttackFlag;
        case T::eATTACK_ABNORMALSTATE:
            if (HasAbnormalState(*targetMember)) battle.m_isTargetAbnormalStateFlag = true;
            return battle.m_isTargetAbnormalStateFlag;
        case T::eATTACK_JELLY: return targetMember->IsEnemy() && EnemyKindOf(*targetMember) == kJellyKind;
        case T::eATTACK_CRITICAL: return isCritical;
        case T::eATTACK_SKILL:
            if (isSkill) battle.m_isSkillFlag = true;
            return battle.m_isSkillFlag;
        // Weapon kind 0 is excluded as well, so a member whose kind is 0 does not profit from the
        // passive.
        case T::eATTACK_NOT_MACE:
            return actionMember->WeaponKind() != 0 &&
                   actionMember->WeaponKind() != static_cast<int>(EWeaponKind::eMACE);
        case T::eATTACK_DESIGN:
            if (EnemyListHas(skill, EnemyDF(*targetMember))) battle.m_isDesignUpFlag = true;
            return battle.m_isDesignUpFlag;
        // Shares its flag with the design trigger above: a match by DF or by kind makes both
        // triggers hold while it is set.
        case T::eATTACK_DESIGN_RACE:
            if (EnemyListHas(skill, EnemyKindOf(*targetMember))) battle.m_isDesignUpFlag = true;
            return battle.m_isDesignUpFlag;
        // What remains are the six element triggers, recognised by their distance from
        // eATTACK_FIRE. A trigger two places after it holds for attacks of element 4.
        default: {
            const int offset = static_cast<int>(skill.trigger) - static_cast<int>(T::eATTACK_FIRE);
            return offset >= 0 && offset < 6 && ElementOfFamily(offset) == elementID;
        }
    }
}

// Covers the triggers that serve attacks and items alike. Unlike AttackPassiveSkillCheck it writes
// no battle flag, so each call judges the target it is given and nothing else.
bool BattleTurnBuilder::AttackPassiveSkillShareCheck(const Member& actionMember, const Member& targetMember,
                                                     bool isSkill, const ActiveSkillBase& skill) const {
    if (skill.effect != K::eDAMAGE_RATE) return false;
    switch (skill.trigger) {
        case T::eATTACK_ITEM_ATTACK_HPMAX: return actionMember->HPRate() >= 1;
        case T::eATTACK_ITEM_ATTACK_HPHALF: return actionMember->HPRate() <= 0.5f;
        case T::eATTACK_ITEM_ATTACK_HPDYING: return actionMember->IsNearDeath();
        case T::eATTACK_ITEM_ATTACK_STRONG: return TargetAtLeastAttacker(*actionMember, *targetMember);
        case T::eATTACK_ITEM_ATTACK_ABNORMALSTATE: return HasAbnormalState(*targetMember);
        case T::eATTACK_ITEM_ATTACK_DESIGN_RACE: return EnemyListHas(skill, EnemyKindOf(*targetMember));
        case T::eATTACK_ITEM_ATTACK_NONSKILL: return isSkill;
        default: return false;
    }
}

// Multiplies onto the rate passed in, so the callers can chain it with their own factors. Both
// AttackPassiveSkill overloads go through here, which is where the zone enters the damage.
float BattleTurnBuilder::AttackPassiveSkillShare(const Member& actionMember, const Member& targetMember, int elementID,
                                                 const List<Ref<ActiveSkillBase>>& item, float rate, bool isSkill,
                                                 bool recovery) {
    for (const Ref<ActiveSkillBase>& row : item) {
        // Only ActiveSkill has the list of parts, hence the cast. The composite row itself then
        // fails the check below, since its effect is not a damage rate, so nothing is counted
        // twice.
        if (row->effect == K::eCOMPOSITE)
            if (const auto composite = row.As<ActiveSkill>())
                for (const Ref<ActiveSkillBase>& sub : composite->combSkillList)
                    if (AttackPassiveSkillShareCheck(actionMember, targetMember, isSkill, *sub))
                        rate *= 1 + sub->effectValue;
        if (AttackPassiveSkillShareCheck(actionMember, targetMember, isSkill, *row)) rate *= 1 + row->effectValue;
    }
    // A heal is left out because the zone strengthens an element of attack. Missing tables or an
    // unknown zone leave the rate as it is.
    if (!recovery && MasterData::Zone && MasterData::ZoneEffect)
        if (const Ref<Zone> zone = MasterData::Zone->Find(m_battleData->Zone()))
            for (int id : zone->effectlist) {
                const Ref<ZoneEffect> effect = MasterData::ZoneEffect->Find(id);
                if (effect && effect->effect == EZoneEffect::eELEMENT && effect->element == elementID) {
                    // The first matching effect ends the search, so a zone that lists the same
                    // element twice strengthens it once.
                    rate *= 1 + effect->value;
                    break;
                }
            }
    return rate;
}

// The overload for normal attacks and skills. The result is a factor: passives of 0.5 and 0.2 that
// both hold give 1.5 * 1.2 = 1.8.
float BattleTurnBuilder::AttackPassiveSkill(const Member& actionMember, const Member& targetMember, int elementID,
                                            bool isCritical, bool isSkill, bool recovery) {
    float rate = 1.0f;
    const Skills passives = actionMember->PassiveSkillList();
    for (const Ref<ActiveSkill>& skill : passives)
        if (AttackPassiveSkillCheck(actionMember, targetMember, elementID, isCritical, isSkill, *skill))
            rate *= 1 + skill->effectValue;
    // The same passives go through a second check. It names other triggers than the first, so a
    // passive with one trigger is applied at most once.
    return AttackPassiveSkillShare(actionMember, targetMember, elementID, AsBase(passives), rate, isSkill, recovery);
}

// Judges rows for the use of an item without touching battle flags. It serves the item's own rows
// directly and the user's passives through AttackPassiveSkillItemAttackerCheck.
bool BattleTurnBuilder::AttackPassiveSkillItemCheck(const Member& actionMember, const Member& targetMember,
                                                    int category, const ActiveSkillBase& skill) const {
    if (skill.effect != K::eDAMAGE_RATE) return false;
    switch (skill.trigger) {
        case T::eRECOVER:
        case T::eITEM_RECOVER: return category == kRecoveryCategory;
        case T::eITEM_ATTACK: return category == kBombCategory;
        case T::eITEM_ATTACK_HPMAX: return actionMember->HPRate() == 1;
        case T::eITEM_ATTACK_HPHALF: return actionMember->HPRate() <= 0.5f;
        case T::eITEM_ATTACK_HPDYING: return actionMember->IsNearDeath();
        case T::eITEM_ATTACK_STRONG: return TargetAtLeastAttacker(*actionMember, *targetMember);
        case T::eITEM_ATTACK_ABNORMALSTATE: return HasAbnormalState(*targetMember);
        case T::eITEM_ATTACK_DESIGN_RACE: return EnemyListHas(skill, EnemyKindOf(*targetMember));
        case T::eATTACK_ITEM_ATTACK: return true;
        case T::eITEM_ATTACK_DESIGN: return EnemyListHas(skill, EnemyDF(*targetMember));
        default: return false;
    }
}

bool BattleTurnBuilder::AttackPassiveSkillItemAttackerCheck(const Member& actionMember, const Member& targetMember,
                                                            int category, const ActiveSkillBase& skill, bool isWdraw) {
    // These effects have no trigger to test and depend only on the wdraw argument. The range test
    // relies on the enum keeping them consecutive from 10 to 100.
    if (skill.effect >= K::eITEM_DOUBLE_10 && skill.effect <= K::eITEM_DOUBLE_100) return isWdraw;
    if (skill.effect != K::eDAMAGE_RATE) return false;
    MultiPlay_BattleData& battle = *m_battleData;
    // The first four cases note their condition in a battle flag and return that flag, so they can
    // hold for later targets too. The rest keep no flag and are passed on to
    // AttackPassiveSkillItemCheck.
    switch (skill.trigger) {
        case T::eRECOVER:
            if (category == kRecoveryCategory) battle.m_isRecoverUpFlag = true;
            return battle.m_isRecoverUpFlag;
        case T::eITEM_ATTACK:
            if (category == kBombCategory) battle.m_isAttackItemFlag = true;
            return battle.m_isAttackItemFlag;
        case T::eITEM_RECOVER:
            if (category == kRecoveryCategory) battle.m_isRecoverItemFlag = true;
            return battle.m_isRecoverItemFlag;
        case T::eITEM_ATTACK_STRONG:
            if (TargetAtLeastAttacker(*actionMember, *targetMember)) battle.m_isLevelItemAttackFlag = true;
            return battle.m_isLevelItemAttackFlag;
        case T::eITEM_ATTACK_HPMAX:
        case T::eITEM_ATTACK_HPHALF:
        case T::eITEM_ATTACK_HPDYING:
        case T::eITEM_ATTACK_ABNORMALSTATE:
        case T::eITEM_ATTACK_DESIGN_RACE:
        case T::eATTACK_ITEM_ATTACK:
        case T::eITEM_ATTACK_DESIGN: return AttackPassiveSkillItemCheck(actionMember, targetMember, category, skill);
        default: return false;
    }
}

// The overload for items. The factors are gathered in four steps: the item's own rate rows, the
// shared triggers, the item's attack rows and the user's passives. All of them multiply, so the
// order does not change the meaning.
float BattleTurnBuilder::AttackPassiveSkill(const Member& actionMember, const Member& targetMember, int elementID,
                                            const Skills& item, int category, bool wdraw) {
    float rate = 1.0f;
    // An item rate counts only when its trigger fits the category: a recovery trigger for category
    // 12, an attack trigger for 13.
    for (const Ref<ActiveSkill>& effect : item)
        if (effect->effect == K::eITEM_RATE &&
            ((effect->trigger == T::eITEM_RECOVER && category == kRecoveryCategory) ||
             (effect->trigger == T::eITEM_ATTACK && category == kBombCategory)))
            rate *= 1 + effect->effectValue;
    const Skills passives = actionMember->PassiveSkillList();
    // Item rows and passives are judged together here, so this is also where composite passives of
    // the user have their parts examined. The loops below open composites of the item only.
    List<Ref<ActiveSkillBase>> shared = AsBase(item);
    shared.AddRange(AsBase(passives));
    // An item is not a skill, hence the false. The last argument keeps the zone out of recovery
    // items.
    rate = AttackPassiveSkillShare(actionMember, targetMember, elementID, shared, rate, false,
                                   category == kRecoveryCategory);
    for (const Ref<ActiveSkill>& effect : item) {
        if (effect->effect == K::eCOMPOSITE)
            for (const Ref<ActiveSkillBase>& sub : effect->combSkillList)
                if (AttackPassiveSkillItemCheck(actionMember, targetMember, category, *sub))
                    rate *= 1 + sub->effectValue;
        if (AttackPassiveSkillItemCheck(actionMember, targetMember, category, *effect)) rate *= 1 + effect->effectValue;
    }
    for (const Ref<ActiveSkill>& skill : passives)
        if (AttackPassiveSkillItemAttackerCheck(actionMember, targetMember, category, *skill, wdraw))
            rate *= 1 + skill->effectValue;
    return rate;
}

// Lets an item draw on the user's strength: the sum is added to the item's own power in
// DamageCalculateItem. Each matching row adds the full attack value, so two physical rows add it
// twice, and without a row the result is 0.
float BattleTurnBuilder::AttackPassiveSkillBase(const Member& actionMember, const Skills& item) {
    float sum = 0;
    Skills rows = item;
    rows.AddRange(actionMember->PassiveSkillList());
    for (const Ref<ActiveSkill>& row : rows) {
        if (row->effect == K::eITEM_PHYSICS_ADD) sum += static_cast<float>(actionMember->Atk());
        if (row->effect == K::eITEM_MAGIC_ADD) sum += static_cast<float>(actionMember->MagicAtk());
    }
    return sum;
}

// Used for healing skills. Items do not come through here; their eRECOVER passives are applied in
// AttackPassiveSkillItemAttackerCheck.
float BattleTurnBuilder::RecoverPassiveSkill(const Member& actionMember) {
    float rate = 1.0f;
    for (const Ref<ActiveSkill>& skill : actionMember->PassiveSkillList())
        if (skill->effect == K::eDAMAGE_RATE && skill->trigger == T::eRECOVER) {
            m_battleData->m_isRecoverUpFlag = true;
            rate *= 1 + skill->effectValue;
        }
    return rate;
}

// Handles the passives whose attack bonus grows with every turn. It writes the raised value into
// the member, so it has to run before the attack is read for the damage formula.
void BattleTurnBuilder::AttackPassiveSkillStatus(const Member& actionMember) {
    float b = 1.0f;
    const bool physical = actionMember->IsPhysicalAttack();
    MultiPlay_BattleData& battle = *m_battleData;
    for (const Ref<ActiveSkill>& skill : actionMember->PassiveSkillList()) {
        const int kind = static_cast<int>(skill->effect);
        int level = 0;
        // The level is the position inside the five consecutive effects, from 1 to 5. Only the
        // family that fits the member's way of attacking counts; the other is skipped.
        if (physical && kind >= static_cast<int>(K::ePHYSICS_ATTACK_TURN_1) &&
            kind <= static_cast<int>(K::ePHYSICS_ATTACK_TURN_5)) {
            level = kind - static_cast<int>(K::ePHYSICS_ATTACK_TURN_1) + 1;
            battle.m_isTurnPhysicalAttackUpFlag = true;
        } else if (!physical && kind >= static_cast<int>(K::eMAGIC_ATTACK_TURN_1) &&
                   kind <= static_cast<int>(K::eMAGIC_ATTACK_TURN_5)) {
            level = kind - static_cast<int>(K::eMAGIC_ATTACK_TURN_1) + 1;
            battle.m_isTurnMagicAttackUpFlag = true;
        } else {
            continue;
        }
        // Each level is worth one percent per turn, and the first turn already counts. Level 3
        // with ActionTurn at 4 gives 0.03 * 5 = 0.15.
        const float t = 0.01f * static_cast<float>(level);
        float s = t * (actionMember->ActionTurn() + 1);
        // effectValue is the ceiling of the growth: with 0.1 the 0.15 above is cut back to 0.1.
        // Reaching past the ceiling also takes back the flags, as this bonus no longer rises.
        if (s > skill->effectValue) {
            battle.m_isTurnPhysicalAttackUpFlag = false;
            battle.m_isTurnMagicAttackUpFlag = false;
            s = skill->effectValue;
        }
        b = b + s;
    }
    // Without a growing bonus the member's attack is left untouched, including a value set
    // elsewhere.
    if (b == 1.0f) return;
    // Both branches start from the origin value, not the current one, so calling this again on a
    // later attack does not pile one bonus on another.
    if (physical)
        actionMember->SetAtk(Math::ToInt(b * static_cast<float>(actionMember->AtkOrigin())));
    else
        actionMember->SetMagicAtk(Math::ToInt(b * static_cast<float>(actionMember->MagicAtkOrigin())));
}

// --- Defence

float BattleTurnBuilder::DefensePassiveSkillCheck(const Member& actionMember, const Member& targetMember, int elementID,
                                                  EBattleAttribute attribute, float rate, bool isCover, bool isItem,
                                                  const ActiveSkillBase& skill) {
    using A = EBattleAttribute;
    // The 0 wipes out the whole product, whatever the other passives do. The damage methods then
    // raise the amount to their minimum of 1, which is how the one point comes about.
    if (skill.effect == K::eONE_DAMAGE) return 0;
    const int fireOffset = static_cast<int>(skill.trigger) - static_cast<int>(T::eDAMAGED_FIRE);
    const bool elementMatch = fireOffset >= 0 && fireOffset < 6 && ElementOfFamily(fireOffset) == elementID;
    // An immunity needs the matching element and gives 0; against other elements the rate passes
    // through unchanged.
    if (skill.effect == K::eDAMAGE_INVALID) return elementMatch ? 0 : rate;
    if (skill.effect != K::eDAMAGE_RATE) return rate;
    // An attack without an attribute of its own falls back on the way the attacker fights, so
    // every such blow is either physical or magic.
    const bool physical = attribute == A::eSLASH_DAMAGED || attribute == A::eBLOW_DAMAGED ||
                          (attribute == A::eNONE && actionMember->IsPhysicalAttack());
    const bool magic = attribute == A::eMAGIC_DAMAGED || (attribute == A::eNONE && !actionMember->IsPhysicalAttack());
    bool holds = false;
    switch (skill.trigger) {
        case T::eDAMAGED: holds = true; break;
        case T::eDAMAGED_HPHALF: holds = targetMember->HPRate() <= 0.5f; break;
        case T::eDAMAGED_HPDYING: holds = targetMember->IsNearDeath(); break;
        case T::eDAMAGED_PHYSICS: holds = physical; break;
        case T::eDAMAGED_MAGIC: holds = magic; break;
        // The attacker must be on the other team and at least as high in level as the target. The
        // flag only records that this happened; the result comes from the comparison and not from
        // the flag.
        case T::eDAMAGED_STRONG:
            holds = actionMember->Team() != targetMember->Team() && actionMember->Level() >= targetMember->Level();
            if (holds) m_battleData->m_isLevelDamagedFlag = true;
            break;
        case T::eDAMAGED_HPDYING_PHYSICS: holds = targetMember->IsNearDeath() && physical; break;
        case T::eDAMAGED_HPDYING_MAGIC: holds = targetMember->IsNearDeath() && magic; break;
        case T::eDAMAGED_HPHALF_PHYSICS: holds = targetMember->HPRate() <= 0.5f && physical; break;
        case T::eDAMAGED_HPHALF_MAGIC: holds = targetMember->HPRate() <= 0.5f && magic; break;
        case T::eDAMAGED_COVER: holds = isCover; break;
        default:
            // The element and weapon families are not listed one by one. An item never counts as a
            // blow with the user's weapon, so weapon triggers stay silent for it.
            if (elementMatch)
                holds = true;
            else if (const int weapon = WeaponOfTrigger(skill.trigger); weapon >= 0)
                holds = !isItem && actionMember->WeaponKind() == weapon;
            break;
    }
    // The value is the share taken off: 0.3 leaves 0.7 of the rate so far. Several passives
    // multiply, so two of 0.5 leave a quarter and not nothing.
    return holds ? rate * (1 - skill.effectValue) : rate;
}

// Not a pure query: it uses up barriers. Calling it again for the same blow, for instance to
// preview the damage, would find them gone and give a higher rate.
float BattleTurnBuilder::DefensePassiveSkill(const Member& actionMember, const Member& targetMember, int elementID,
                                             EBattleAttribute attribute, bool isCover, bool isItem) {
    float rate = 1.0f;
    // The loop runs over a copy because SetState below changes the member's states while they are
    // being walked.
    for (const Ref<AbnormalState>& state : List<Ref<AbnormalState>>(targetMember->GetStateList())) {
        bool barrier = false;
        for (int id : state->effectlist)
            if (const Ref<AbnormalStateEffect> effect = EffectRow(id); effect && effect->trarget == ST::eBARRIER) {
                rate *= 1 - effect->value;
                barrier = true;
            }
        // The state is cleared only after all its effects are read, so a state with two barrier
        // effects applies both before it is spent.
        if (barrier) targetMember->SetState(state->id, 0);
    }
    for (const Ref<ActiveSkill>& skill : targetMember->PassiveSkillList())
        rate =
            DefensePassiveSkillCheck(actionMember, targetMember, elementID, attribute, rate, isCover, isItem, *skill);
    return rate;
}

// Asks whether a teammate shields the target from this kind of attack. The target's own passive of
// this kind does not count, and one shielding teammate is enough.
bool BattleTurnBuilder::InvalidJudge(const Member& targetMember, bool isPhysics) const {
    const K kind = isPhysics ? K::eSIDE_PHYSICS_INVALID : K::eSIDE_MAGIC_INVALID;
    for (const auto& [id, member] : m_battleData->MemberList) {
        if (member->UniqueID() == targetMember->UniqueID() || member->Team() != targetMember->Team()) continue;
        // Looks at HPBefore, not HP, so members with no life by that value cannot shield others.
        if (member->HPBefore() < 1) continue;
        for (const Ref<ActiveSkill>& skill : member->PassiveSkillList())
            if (skill->effect == kind) return true;
    }
    return false;
}

// Turns a fatal blow into one that leaves 1 HP: with 50 HP left, damage of 80 becomes 49. A member
// who has endured keeps the mark and gets no second chance while it is set.
int BattleTurnBuilder::EndureJudge(const Member& targetMember, int damage) {
    if (targetMember->Endured()) return damage;
    // Several endure passives do not add up; the highest chance counts.
    float chance = 0;
    for (const Ref<ActiveSkill>& skill : targetMember->PassiveSkillList())
        if (skill->effect == K::eONE_ENDURE) chance = std::max(chance, skill->effectValue);
    // The draw is made before it is known whether it is needed, so the sequence of random numbers
    // does not depend on the passives or on how hard the blow is.
    const float draw = m_random.Value();
    if (chance > draw && targetMember->HP() - damage < 1) {
        targetMember->SetEndured(true);
        return targetMember->HP() - 1;
    }
    return damage;
}

// --- Amounts

int BattleTurnBuilder::DamageCalculateNormalAttack(const Member& actionMember, const Member& targetMember,
                                                   bool isCritical, bool isCover) {
    // The null item makes the lookup use the attacker's passives.
    const int elementID = AttackElement(*actionMember, nullptr);
    const int eleDef = targetMember->ElementValue(elementID);
    const int adj = GetElementAdj(*targetMember, elementID);
    // Resistance and state adjustment are percentages: 30 and 20 leave a factor of 0.5, while a
    // resistance of -50 gives 1.5.
    const float e = static_cast<float>(100 - (eleDef + adj)) / 100.0f;
    const float atkPas = AttackPassiveSkill(actionMember, targetMember, elementID, isCritical, false, false);
    // Must stay above the reads of Atk and MagicAtk below, since it may rewrite them on the
    // member.
    AttackPassiveSkillStatus(actionMember);
    const float crit = isCritical ? 1.2f : 1.0f;
    const bool physical = actionMember->IsPhysicalAttack();
    const float a = static_cast<float>(physical ? actionMember->Atk() : actionMember->MagicAtk());
    const float d = static_cast<float>(physical ? targetMember->Def() : targetMember->MagicDef());
    const float rA = GetStateRate(physical ? ST::eSATK : ST::eMATK, *actionMember);
    const float rD = GetStateRate(physical ? ST::eSDEF : ST::eMDEF, *targetMember);
    const float defPas = DefensePassiveSkill(
        actionMember, targetMember, elementID,
        physical ? EBattleAttribute::eSLASH_DAMAGED : EBattleAttribute::eMAGIC_DAMAGED, isCover, false);
    const float spread = m_random.Range(0.95f, 1.05f);
    // With attack 400, defence 200 and all rates at 1, the base is 100 - 25 = 75. An element
    // factor of 0.5, a critical of 1.2, attack passives of 1.2 and defence passives of 0.5 bring
    // it to 27 before the spread.
    const float raw = defPas * (atkPas * (crit * (spread * (e * Base(a * rA * 0.25f + d * rD * (-0.125f))))));
    int damage = Math::ToInt(raw);
    damage = EndureJudge(targetMember, damage);
    if (InvalidJudge(targetMember, physical)) damage = 0;
    // The floor comes after the teammates' shield, so a nullified blow still costs 1 HP.
    damage = std::max(damage, 1);
    // Only blows by a party character are reported, and with the final amount. The weakness report
    // uses the target's own resistance, without the adjustment from states.
    if (actionMember->IsChara()) {
        m_battleData->AdventBattleAddDamage(*actionMember, *targetMember, damage);
        m_battleData->AdventBattleOneDamage(*actionMember, *targetMember, damage);
        m_battleData->AdventBattleCritical(*actionMember, isCritical);
        m_battleData->AdventBattleWeak(*actionMember, eleDef);
    }
    return damage;
}

int BattleTurnBuilder::DamageCalculateSkill(const Member& actionMember, const Member& targetMember,
                                            const ActiveSkill& skill) {
    using A = EBattleAttribute;
    const int elementID = skill.element;
    const int eleDef = targetMember->ElementValue(elementID);
    int amount = 0;
    // Healing goes by the target's maximum HP and ignores the caster's attack: 0.3 of 1000 HP is
    // 300, and a recovery passive of 0.2 makes it 360.
    if (skill.effect == K::eHP_RECOVERY || skill.effect == K::eDEAD_REVIVE) {
        amount = Math::ToInt(RecoverPassiveSkill(actionMember) *
                             (static_cast<float>(targetMember->HPMax()) * skill.effectValue));
    } else if (skill.effect == K::eDAMAGE || skill.effect == K::eDAMAGE_REACT) {
        const int adj = GetElementAdj(*targetMember, elementID);
        const float e = static_cast<float>(100 - (eleDef + adj)) / 100.0f;
        const float atkPas = AttackPassiveSkill(actionMember, targetMember, elementID, false, true, false);
        const float defPas = DefensePassiveSkill(actionMember, targetMember, elementID, skill.attribute, false, false);
        const bool magic = skill.attribute == A::eMAGIC_DAMAGED;
        const bool physical = skill.attribute == A::eSLASH_DAMAGED || skill.attribute == A::eBLOW_DAMAGED;
        // Only the three damage attributes have a formula. With any other, the amount stays 0 up
        // to the minimum further down.
        if (magic || physical) {
            const float a = static_cast<float>(magic ? actionMember->MagicAtk() : actionMember->Atk());
            const float d = static_cast<float>(magic ? targetMember->MagicDef() : targetMember->Def());
            const float rA = GetStateRate(magic ? ST::eMATK : ST::eSATK, *actionMember);
            const float rD = GetStateRate(magic ? ST::eMDEF : ST::eSDEF, *targetMember);
            const float spread = m_random.Range(0.95f, 1.05f);
            // Here effectValue is the power of the skill and scales the base after it is floored.
            // There is no critical factor, as skills pass false for it above.
            amount = Math::ToInt(
                defPas * (atkPas * (spread * (e * (skill.effectValue * Base(a * rA * 0.25f + d * rD * (-0.125f)))))));
        }
    }
    const int chain = m_battleData->SkillChainCount();
    // Each link of the chain adds 20 percent, for heals as well as for damage. The division is in
    // integers: 55 with a chain of 2 gains 2200 / 100 = 22 and becomes 77.
    amount = amount + (amount * chain * 20) / 100;
    if (chain >= 1)
        for (const Ref<ActiveSkill>& passive : actionMember->PassiveSkillList())
            if (passive->effect == K::eDAMAGE_RATE && passive->trigger == T::eCHAIN) {
                m_battleData->m_isChainSkillFlag = true;
                // Rounding to an integer happens after every passive, not once at the end, so with
                // several of them the order can shift the result by a point.
                amount = Math::ToInt(static_cast<float>(amount) * (1 + passive->effectValue));
            }
    // Endure and the teammates' invalid passives guard against blows: a heal or a revive passes neither.
    const bool heals = skill.effect == K::eHP_RECOVERY || skill.effect == K::eDEAD_REVIVE;
    if (!heals) amount = EndureJudge(targetMember, amount);
    if (heals) {
        // The minimum has to come before the ban on recovery, or a banned heal would still restore
        // 1 HP. The ban touches heals only; a revive keeps its amount.
        amount = std::max(amount, 1);
        if (skill.effect == K::eHP_RECOVERY && targetMember->GetStateEffect(EAbnormalStateEffect::eSTATE_HP_BAN) > 0)
            amount = 0;
    } else {
        if (InvalidJudge(targetMember, actionMember->IsPhysicalAttack())) amount = 0;
        amount = std::max(amount, 1);
    }
    // A blow that leaves 1 HP computes no damage: it draws no spread and spends no barrier, and the endure it meets
    // above saves nobody from an amount of 0.
    if (skill.effect == K::eHP1_DAMAGE) amount = targetMember->HP() - 1;
    if (actionMember->IsChara()) {
        m_battleData->AdventBattleAddDamage(*actionMember, *targetMember, amount);
        m_battleData->AdventBattleOneDamage(*actionMember, *targetMember, amount);
        m_battleData->AdventBattleWeak(*actionMember, eleDef);
    }
    return amount;
}

int BattleTurnBuilder::DamageCalculateItem(const Member& actionMember, const Member& targetMember, const Skills& item,
                                           int category, bool wdraw) {
    using A = EBattleAttribute;
    const int elementID = AttackElement(*actionMember, &item);
    const int eleDef = targetMember->ElementValue(elementID);
    // The defence rates are read before the loop, because DefensePassiveSkill may clear a barrier
    // state and any defence effect that the same state carries.
    const float rSDEF = GetStateRate(ST::eSDEF, *targetMember);
    const float rMDEF = GetStateRate(ST::eMDEF, *targetMember);
    const int adj = GetElementAdj(*targetMember, elementID);
    const float atkPas = AttackPassiveSkill(actionMember, targetMember, elementID, item, category, wdraw);
    const float e = static_cast<float>(100 - (eleDef + adj)) / 100.0f;
    int amount = 0;
    bool physical = true;
    bool judged = false;
    bool heals = false;
    // Each matching row replaces the amount instead of adding to it, so the last one decides. The
    // attack factor was worked out once above and serves all rows.
    for (const Ref<ActiveSkill>& effect : item) {
        if (effect->effect == K::eHP_RECOVERY) {
            heals = true;
            amount = Math::ToInt(atkPas * (static_cast<float>(targetMember->HPMax()) * effect->effectValue));
        } else if (effect->effect == K::eDAMAGE || effect->effect == K::eHP1_DAMAGE ||
                   effect->effect == K::eDAMAGE_REACT) {
            // The user's attack enters only through this sum. An item without an add row hits
            // equally hard in any hand, apart from the passives.
            const float base = AttackPassiveSkillBase(actionMember, item);
            const float defPas =
                DefensePassiveSkill(actionMember, targetMember, elementID, effect->attribute, false, true);
            const bool magic = effect->attribute == A::eMAGIC_DAMAGED;
            if (magic || effect->attribute == A::eSLASH_DAMAGED || effect->attribute == A::eBLOW_DAMAGED) {
                physical = !magic;
                const float rate = magic ? rMDEF : rSDEF;
                const float d = static_cast<float>(magic ? targetMember->MagicDef() : targetMember->Def());
                const float spread = m_random.Range(0.95f, 1.05f);
                // A power of 800 against a defence of 400 gives 200 - 50 = 150 before the other
                // factors. In contrast to a skill, effectValue is part of the base here and not a
                // multiplier.
                amount = Math::ToInt(
                    defPas *
                    (atkPas * (spread * (e * Base((base + effect->effectValue) * 0.25f + rate * d * (-0.125f))))));
            }
            judged = true;
        }
    }
    // Endure is judged once for the whole item, after the loop, and only when a damage row was
    // met. A pure recovery item therefore makes no draw.
    if (judged) amount = EndureJudge(targetMember, amount);
    if (judged && InvalidJudge(targetMember, physical)) amount = 0;
    amount = std::max(amount, 1);
    // Comes after the minimum so that a banned recovery really ends at 0.
    if (heals && targetMember->GetStateEffect(EAbnormalStateEffect::eSTATE_HP_BAN) > 0) amount = 0;
    if (actionMember->IsChara()) {
        m_battleData->AdventBattleAddDamage(*actionMember, *targetMember, amount);
        m_battleData->AdventBattleOneDamage(*actionMember, *targetMember, amount);
        m_battleData->AdventBattleWeak(*actionMember, eleDef);
    }
    return amount;
}

// The outcome is kept in CriticalFlag and later calls return it without a new draw, so all who ask
// share one answer until the flag is emptied.
bool BattleTurnBuilder::CriticalCheack(const Member& member) {
    if (CriticalFlag) return *CriticalFlag;
    const int draw = m_random.Range(0, 100);
    // The three parts are points to be added: 5 from states, 1 from ParamChange without a matching
    // passive and 10 of the member's own make 16, and a draw below 16 is critical.
    const int chance = GetStateAdd(ST::eQTH, member->StateList()) +
                       Math::ToInt(ParamChange(*member, K::eSTATUS_RATE, EBattleEffectTarget::eCRITICAL)) +
                       member->Critical();
    CriticalFlag = draw < chance;
    return *CriticalFlag;
}

// Fills the gauge of every active skill slot. An attack earns clearly more than the other case,
// and one draw serves all slots, so they gain the same amount before rounding.
void BattleTurnBuilder::setSP(const Member& member, bool isAttack) {
    const float rate = GetStateRate(ST::eSADD, *member);
    const float r = isAttack ? m_random.Range(1.5f, 2.0f) : m_random.Range(0.4f, 0.8f);
    const float p = ParamChange(*member, K::eSTATUS_RATE, EBattleEffectTarget::eSKILL);
    const int slots = member->ActiveSkillList().Count();
    // With SkillAddition at 10, a draw of 1.5, a state rate of 1 and a passive factor of 1.2, a
    // slot gains 18. The sum is turned into an integer together with the old value.
    for (int index = 0; index < slots; ++index)
        member->SetSP(index,
                      Math::ToInt(member->GetSP(index) + rate * p * (r * static_cast<float>(member->SkillAddition()))));
}

// A blow larger than what is left ends at 0: the record, which every client shows and the result reports, holds no
// life below nothing.
void BattleTurnBuilder::ReduceHP(MultiPlay_BattleMemberData& target, int damage) {
    // With 30 HP left, damage of 50 leaves 0 and not -20.
    target.SetHP(std::max(0, target.HP() - damage));
}
