// The actions of a turn as log text: normal attacks, skills, items and the states they leave.
#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/math.h"
#include "engine/base/message_pack.h"
#include "engine/base/random.h"
#include "engine/rooms/room_client.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/battle_log_text.h"
#include "game/battle/engine/battle_room_calls.h"
#include "game/battle/engine/battle_turn_builder.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

using Member = BattleTurnBuilder::Member;
using Members = BattleTurnBuilder::Members;
using Skills = BattleTurnBuilder::Skills;
using K = EBattleEffectKind;
using T = EBattleEffectTrigger;
using E = EAbnormalStateEffect;

namespace {

// The state id that SleepUpdate looks up, tests and clears; it is an int because the state calls
// in this file take plain ids.
constexpr int kSleep = static_cast<int>(EAbnormalState::eSLEEP);
// Items of this category give their user SP in ItemUseLog and can be thrown a second time by
// another member.
constexpr int kBombCategory = 13;
// Indexed by the distance of a passive's effect kind from eITEM_DOUBLE_10, so the entries must
// stay in the order of those enum values. A kind two places after the first reads 0.5. Widening
// the range check in ItemUseLog needs a new entry here, or the read runs past the end.
constexpr float kDoubleChance[] = {0.1f, 0.2f, 0.5f, 1.0f};
// Reactive state grants may set off one another; past this depth they stop.
constexpr int kMaxReactiveDepth = 3;
// Replaces the calculated damage of items until the Main12_QuestClear tutorial is done.
constexpr int kTutorialItemDamage = 70;

// An effect counts as active from any total above zero, so the strength of a ban does not matter,
// just its presence.
bool Banned(MultiPlay_BattleMemberData& member, E effect) {
    return member.GetStateEffect(effect) > 0;
}

// The result is null while the table is not loaded, so callers test the row before using it.
Ref<AbnormalState> StateRow(int id) {
    return MasterData::AbnormalState ? MasterData::AbnormalState->Find(id) : nullptr;
}

}  // namespace

// The comparison is inclusive, and each call takes one draw from the shared m_random. Moving a
// call, or putting a condition before it, therefore shifts the draws that later decisions of the
// turn get.
bool BattleTurnBuilder::Chance(float value) {
    return m_random.Value() <= value;
}

// --- Registers

void BattleTurnBuilder::AddActionMember(int idx, const MultiPlay_BattleMemberData& member) {
    // The index becomes part of the register name, so idx 1 writes @ActionMember1, @ActionHpNow1
    // and so on. HP and SP are taken as they stand at the moment of the call, so whether this
    // comes before or after a change decides which value the log shows.
    Write(
        "@CinemaSetRegister\t@ActionMember{0},{1}\n@CinemaSetRegister\t@ActionHpNow{0},   {2}\n"
        "@CinemaSetRegister\t@ActionSP0{0},   {3}\n@CinemaSetRegister\t@ActionSP1{0},   {4}\n",
        idx, member.UniqueID(), member.HP(), member.SP0(), member.SP1());
}

// Same snapshot rule as AddActionMember. The callers differ on purpose of order: a normal attack
// or an item writes its targets after the hits, a skill writes them before.
void BattleTurnBuilder::AddTargetMember(int idx, const MultiPlay_BattleMemberData& member, int, bool) {
    Write(
        "@CinemaSetRegister\t@TargetMember{0},{1}\n@CinemaSetRegister\t@TargetHpNow{0}, {2}\n"
        "@CinemaSetRegister\t@TargetSP0{0},   {3}\n@CinemaSetRegister\t@TargetSP1{0},   {4}\n",
        idx, member.UniqueID(), member.HP(), member.SP0(), member.SP1());
}

// Describes the member who steps in front of another. NormalAttackLog then puts the protected
// member into target slot 0, so both appear in the scene.
void BattleTurnBuilder::AddCoverMember(int idx, const MultiPlay_BattleMemberData& member, int, bool) {
    Write(
        "@CinemaSetRegister\t@CoverMember{0},{1}\n@CinemaSetRegister\t@CoverHpNow{0}, {2}\n"
        "@CinemaSetRegister\t@CoverSP0{0},   {3}\n@CinemaSetRegister\t@CoverSP1{0},   {4}\n",
        idx, member.UniqueID(), member.HP(), member.SP0(), member.SP1());
}

// The result code is 0 for a plain hit or heal, 1 for a critical and 2 for a miss, as
// NormalAttackResultLog passes them. @HpAbsorb carries no index, so every call writes that same
// register, whichever slot the damage goes to.
void BattleTurnBuilder::AddResultDamage(int idx, int damage, int result, int hpabsorb) {
    Write(
        "@CinemaSetRegister\t@Damage{0}, {1}\n@CinemaSetRegister\t@Result{0}, {2}\n"
        "@CinemaSetRegister\t@HpAbsorb, {3}\n",
        idx, damage, result, hpabsorb);
}

// Callers must work out the flag before they raise the target's HP, since afterwards a fallen
// member can no longer be told from a living one.
void BattleTurnBuilder::AddResultRevive(int idx, bool revive) {
    Write("@CinemaSetRegister\t@Revive{0}, {1}\n", idx, revive ? 1 : 0);
}

// The character's own skill, from its table row, that is this one or holds it among its parts: a part of a composite
// skill is named as the composite that the player knows. A skill the character does not own, such as one its
// equipment lends, gives none.
Ref<ActiveSkill> BattleTurnBuilder::ParentCharaSkill(const MultiPlay_BattleMemberData& member,
                                                     const ActiveSkillBase& skill) {
    // An actor without character data, such as an enemy, ends with a null row and so with no
    // parent. The caller then falls back to the skill's own name.
    const Ref<MultiPlay_CharaMemberData> chara = member.CharaMemberData();
    const Ref<MasterChara> row = chara && MasterData::Chara ? MasterData::Chara->Load(chara->DF()) : nullptr;
    if (!row) return nullptr;
    for (const Ref<MasterChara::Skill>& entry : row->SKILL) {
        const Ref<ActiveSkill> own = entry ? FindSkill(entry->DF) : nullptr;
        // A table entry whose skill cannot be found is passed over, so one bad id does not hide
        // the entries after it.
        if (!own) continue;
        if (own->id == skill.id) return own;
        if (own->combSkillList.Exists([&](const Ref<ActiveSkillBase>& sub) { return sub && sub->id == skill.id; }))
            return own;
    }
    return nullptr;
}

// --- States over turns

void BattleTurnBuilder::AbnormalStateLog(const Member& actionMember, const Member& targetMember,
                                         const ActiveSkillBase& skill, bool isPursmit) {
    // Battle-start skills grant nothing here, and those with the eABNORMALSTATE_ADD trigger are
    // handled in plusState. A skill with the pursuit trigger counts just for the follow-up hit.
    // This return writes no register at all, which is why NormalAttackLog sets the state counts to
    // 0 beforehand.
    if (skill.trigger == T::eBATTLE_START || skill.trigger == T::eABNORMALSTATE_ADD ||
        (skill.trigger == T::ePURSMIT && !isPursmit))
        return;
    // Picks the register set: 0 for the main action, 1 for the pursuit, so the two hits of one
    // scene do not overwrite each other's states.
    const int p = isPursmit ? 1 : 0;
    int count = 0;
    for (const Ref<ActiveSkillBase::SkillState>& entry : skill.state) {
        // Boosting passives of the actor add up before they scale the rate. One passive of 0.5
        // makes this 1.5, so a state with rate 0.2 is granted on draws up to 0.3. It starts again
        // at 1 for each state.
        float a = 1;
        for (const Ref<ActiveSkill>& passive : actionMember->PassiveSkillList())
            if (passive->effect == K::eSTATE_GRANT_UP) a += passive->effectValue;
        if (m_random.Value() > a * entry->rate) continue;
        // The name joins the set and the running count: the first state of a pursuit goes to
        // @StateIndex10. It is written once the roll succeeds, before SetState, so a state that
        // the target then refuses is still listed.
        Write("@CinemaSetRegister\t@StateIndex{0}{1}     {2}\n", p, count, entry->id);
        // Has to be read before SetState, which may put the state on the target and make the
        // answer useless.
        const bool had = targetMember->IsState(entry->id);
        const bool added = targetMember->SetState(entry->id, m_random);
        ++count;
        // A state the target already had is not announced again. Ids above 100 are registered even
        // when SetState reports that nothing was added.
        if (!had && (added || entry->id > 100)) StateAddMemberRegister(entry->id, targetMember);
    }
    Write("@CinemaSetRegister\t@StateIndexCount{0}   {1}\n", p, count);
}

// Collects members under the state they received, so that StateUpdateAdd can show them in one
// scene. If the member is already listed under this state, the search moves on to another entry of
// the same state or opens a new one, so a second grant gets a scene of its own.
void BattleTurnBuilder::StateAddMemberRegister(int state, const Member& member) {
    AddEffectState* entry = nullptr;
    for (AddEffectState& existing : m_stateAddMemberList)
        if (existing.state == state && !existing.memberList.Contains(member)) {
            entry = &existing;
            break;
        }
    if (entry)
        entry->memberList.Add(member);
    else
        m_stateAddMemberList.Add({state, Members{member}});
    // Must come last: through plusState this method can be entered again and extend the list,
    // after which the entry pointer above may no longer be valid.
    plusState(state, member);
}

// Lets a member's own passives answer a state it has just received by granting it further states.
// StateAddMemberRegister and this method call each other, so one ailment can lead to a chain.
void BattleTurnBuilder::plusState(int state, const Member& member) {
    const Ref<AbnormalState> row = StateRow(state);
    if (!row || !row->IsAbnormalState()) return;
    // A passive that answers an ailment with an ailment would set itself off again; the chain stops here.
    if (m_plusStateDepth >= kMaxReactiveDepth) return;
    // Counts the nested calls and must be lowered again on every way out, so no return may be put
    // between here and the decrement. State A may bring B, B bring C and C bring D; the call for D
    // finds the depth at 3 and stops.
    ++m_plusStateDepth;
    for (const Ref<ActiveSkill>& skill : member->PassiveSkillList()) {
        if (skill->effect != K::eSTATE_GRANT || skill->trigger != T::eABNORMALSTATE_ADD) continue;
        for (const Ref<ActiveSkillBase::SkillState>& entry : skill->state) {
            if (!Chance(entry->rate)) continue;
            // Noted by unique id ahead of the grant. Unlike in AbnormalStateLog, the result of
            // SetState is not looked at, so the state is registered once the roll succeeds.
            m_isAddStateList.Add(member->UniqueID());
            member->SetState(entry->id, m_random);
            StateAddMemberRegister(entry->id, member);
        }
    }
    --m_plusStateDepth;
}

// Plays one scene for each group gathered by StateAddMemberRegister, then refreshes the icons. The
// list keeps its entries, so a second call before it is emptied would play the same scenes again.
void BattleTurnBuilder::StateUpdateAdd() {
    Append("@CinemaWait\n");
    for (const AddEffectState& entry : List<AddEffectState>(m_stateAddMemberList)) {
        Append("@CinemaInit\n");
        int i = 0;
        int team = -1;
        for (const Member& member : entry.memberList) {
            // Members who fell after receiving the state are left out. The slot number rises just
            // for those written, so the target registers have no gaps and i ends as the count.
            if (member->HP() <= 0) continue;
            Write("@CinemaSetRegister\t@TargetMember{0},{1}\n", i++, member->UniqueID());
            team = member->Team();
        }
        // When the whole group has fallen there is nobody to show. The test also keeps the
        // starting team value of -1 from being used below.
        if (i == 0) continue;
        // Gathers the living members of the other side; one drawn at random fills the actor slot
        // of the scene. If that side has nobody left, the register is not written for this scene.
        Members reacting = Members::Empty();
        for (const auto& [id, member] : m_battleData->MemberList)
            if (member->HP() > 0 && member->Team() != team) reacting.Add(member);
        if (!reacting.empty())
            Write("@CinemaSetRegister\t@ActionMember0, {0}\n",
                  reacting[m_random.Range(0, reacting.Count())]->UniqueID());
        Write("@CinemaSetRegister\t@TargetCount, {0}\n", i);
        const Ref<AbnormalState> row = StateRow(entry.state);
        // The first matching kind picks the scene. Ailments have one each by two-digit id, so id 4
        // plays StateAdd_04, while buffs and debuffs share one per kind. Whatever is left,
        // including a state without a table row, plays the barrier scene.
        if (row && row->IsAbnormalState())
            Write("@CinemaPlay\t\t\tStateAdd_{0:D2}\n", entry.state);
        else if (row && row->IsBuff())
            Append("@CinemaPlay\t\t\tStateAdd_Buff\n");
        else if (row && row->IsDebuff())
            Append("@CinemaPlay\t\t\tStateAdd_Debuff\n");
        else
            Append("@CinemaPlay\t\t\tStateAdd_Barrier\n");
    }
    // The icon scene runs even if no state was registered, and covers every living member rather
    // than just those who were given one.
    Append("@CinemaWait\n@CinemaInit\n");
    int i = 0;
    for (const auto& [id, member] : m_battleData->MemberList)
        if (member->HP() > 0) Write("@CinemaSetRegister\t@TargetMember{0},{1}\n", i++, member->UniqueID());
    Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tStateIcon\n", i);
}

void BattleTurnBuilder::StateUpdate(const Member& member) {
    using S = EAbnormalState;
    Append("@CinemaWait\n");
    // The loop walks a list built for it up front, because SleepUpdate in the body can take a
    // state off the member while the loop is still running.
    for (const Ref<AbnormalState>& state : List<Ref<AbnormalState>>(member->GetStateList())) {
        const auto id = static_cast<S>(state->id);
        // These six states have a scene of their own here; any other state passes without a line
        // in the log.
        if (id != S::eSLEEP && id != S::ePOISON && id != S::eBURN && id != S::eFROZEN && id != S::ePARALYSIS &&
            id != S::eCHARM)
            continue;
        Append("@CinemaInit\n@CinemaSetRegister\t@ActionCount, 1\n");
        // Written before the slip damage, so the actor slot shows the HP before the loss and the
        // target slot, filled after ReduceHP, the HP after it.
        AddActionMember(0, *member);
        if (id == S::ePOISON || id == S::eBURN) {
            const bool poison = id == S::ePOISON;
            // Slip damage is a share of maximum HP, not of what is left: with 200 maximum HP and
            // an effect of 0.25 it is 50 each time.
            const int damage =
                Math::ToInt(member->GetStateEffect(poison ? E::eSTATE_SLIPDAMAGE_POISON : E::eSTATE_SLIPDAMAGE_BURN) *
                            static_cast<float>(member->HPMax()));
            ReduceHP(*member, damage);
            AddTargetMember(0, *member);
            AddResultDamage(0, damage, 0, 0);
            Append("@CinemaSetRegister\t@TargetCount, 1\n@CinemaSetRegister\t@ElementID0, 0\n");
            Append(poison ? "@CinemaPlay\t\t\tSlipDamage_Poison\n" : "@CinemaPlay\t\t\tSlipDamage_Burn\n");
            m_battleData->AdventBattleSlip(poison ? EBattleScoreKind::eSLIP_POISON : EBattleScoreKind::eSLIP_BURN,
                                           *member, damage);
            // Slip damage counts as a hit for sleep, so a poisoned or burning sleeper can wake
            // from it.
            SleepUpdate(member);
        } else if (id == S::eSLEEP) {
            Append("@CinemaPlay\t\t\tTurnEnd_Sleep\n");
        } else if (id == S::eFROZEN) {
            Append("@CinemaPlay\t\t\tTurnEnd_Frozen\n");
        } else if (id == S::ePARALYSIS) {
            Append("@CinemaPlay\t\t\tTurnEnd_Paralysis\n");
        } else {
            Append("@CinemaPlay\t\t\tTurnEnd_Charm\n");
        }
    }
}

// Runs in three stages: the actor's own HP passives, its SP passives, then the passives that heal
// every turn for all living members. The waits between them keep the stages apart in the log.
void BattleTurnBuilder::RegeneLog(const Member& actionMember) {
    Append("@CinemaWait\n");
    const Skills passives = actionMember->PassiveSkillList();
    if (!Banned(*actionMember, E::eSTATE_HP_BAN)) {
        // Unlike the stages below, all matching passives count and share one scene. Each share is
        // turned into a whole number before adding: with 400 maximum HP, passives of 0.25 and
        // 0.125 give 100 + 50 = 150.
        int heal = 0;
        for (const Ref<ActiveSkill>& skill : passives)
            if (ParamChangeCheck(*actionMember, *skill, K::eHP_REGENE, EBattleEffectTarget::eNONE))
                heal += Math::ToInt(static_cast<float>(actionMember->HPMax()) * skill->effectValue);
        if (heal > 0) {
            Append("@CinemaInit\n");
            // HP is raised first so that both register sets written below already show the healed
            // value.
            actionMember->SetHP(actionMember->HP() + heal);
            AddActionMember(0, *actionMember);
            AddTargetMember(0, *actionMember);
            AddResultDamage(0, heal, 0, 0);
            Append("@CinemaSetRegister\t@TargetCount, 1\n@CinemaPlay\t\t\tTurnEnd_HPRegene\n");
            m_isHPRegeneFlag = true;
        }
    }
    for (const Ref<ActiveSkill>& skill : passives) {
        if (!ParamChangeCheck(*actionMember, *skill, K::eSP_REGENE, EBattleEffectTarget::eNONE)) continue;
        // The passive holds a fraction and the log wants points, so 0.25 becomes 25. The amount
        // goes into the log; these lines do not touch the member's SP.
        const int amount = Math::ToInt(skill->effectValue * 100.0f);
        if (amount > 0) {
            Append("@CinemaInit\n");
            AddActionMember(0, *actionMember);
            AddTargetMember(0, *actionMember);
            Write("@CinemaSetRegister\t@SPRecover, {0}\n", amount);
            Append("@CinemaSetRegister\t@TargetCount, 1\n@CinemaPlay\t\t\tTurnEnd_SPRegene\n");
            m_isSPRegeneFlag = true;
        }
        // The first passive that passes the check ends the search, even if its amount came to 0,
        // so SP passives do not add up.
        break;
    }
    Append("@CinemaWait\n");
    for (const auto& [id, member] : m_battleData->MemberList) {
        // The HP ban is tested for each member separately, so one banned member does not stop the
        // others from healing.
        if (member->HP() <= 0 || Banned(*member, E::eSTATE_HP_BAN)) continue;
        for (const Ref<ActiveSkill>& skill : member->PassiveSkillList()) {
            if (!ParamChangeCheck(*member, *skill, K::eHP_REGENE_EVERY, EBattleEffectTarget::eNONE)) continue;
            const int heal = Math::ToInt(static_cast<float>(member->HPMax()) * skill->effectValue);
            // A share that comes to less than one point writes no scene.
            if (heal >= 1) {
                Append("@CinemaInit\n");
                member->SetHP(member->HP() + heal);
                AddActionMember(0, *member);
                AddTargetMember(0, *member);
                AddResultDamage(0, heal, 0, 0);
                Append("@CinemaSetRegister\t@TargetCount, 1\n@CinemaPlay\t\t\tTurnEnd_HPRegene\n");
            }
            // One such passive per member and turn: the first that passes the check decides,
            // whether or not it healed.
            break;
        }
    }
    Append("@CinemaWait\n");
}

// The price a user pays for a skill of this kind: a share, effectValue2, of its own maximum HP.
// SkillAttackLog calls this for every skill, so the test on the effect is what limits it.
void BattleTurnBuilder::ReactLog(const Member& member, const ActiveSkill& skill) {
    if (skill.effect != K::eDAMAGE_REACT) return;
    const int damage = Math::ToInt(static_cast<float>(member->HPMax()) * skill.effectValue2);
    Append("@CinemaWait\n@CinemaInit\n");
    ReduceHP(*member, damage);
    AddActionMember(0, *member);
    AddTargetMember(0, *member);
    AddResultDamage(0, damage, 0, 0);
    Append("@CinemaSetRegister\t@ElementID0, 0\n@CinemaPlay\t\t\tReact\n");
}

// Heals the actor itself and returns the amount, 0 meaning no heal. Callers should just log the
// result; adding it to the HP again would heal twice.
int BattleTurnBuilder::ElementRecoveryCheack(const Member& actionMember, const ActiveSkillBase& skill, int damage,
                                             const Ref<ActiveSkill>& activeSkill) {
    if (skill.effect != K::eELEMENT_ATTACK_HP_ABSORB || Banned(*actionMember, E::eSTATE_HP_BAN)) return 0;
    // With a skill its own element counts; a normal attack passes null and uses the member's
    // attack element.
    const int element = activeSkill ? activeSkill->element : AttackElement(*actionMember, nullptr);
    // The enum order of the targets and the element numbers differ in the third and fourth place,
    // so the offset cannot serve as the element. Offset 2 stands for element 4: such a passive
    // heals on an attack of element 4 and returns 0 on element 3.
    static constexpr int kElements[] = {1, 2, 4, 3, 5, 6};
    const int offset = static_cast<int>(skill.effectTarget) - static_cast<int>(EBattleEffectTarget::eEL_FIRE);
    // A target outside the six elements sets no condition, so the passive then works with an
    // attack of any element.
    if (offset >= 0 && offset < 6 && kElements[offset] != element) return 0;
    m_isAbsorbFlag = true;
    const int heal = std::max(1, Math::ToInt(static_cast<float>(damage) * skill.effectValue));
    actionMember->SetHP(actionMember->HP() + heal);
    return heal;
}

// --- Normal attack

void BattleTurnBuilder::NormalAttackLog(const Member& actionMember, const Member& targetMember) {
    // These members carry results from NormalAttackResultLog back to this method. They are reset
    // on entry because a counter runs this method again within the same turn.
    m_isCoverFlag = false;
    m_wakeFlag = false;
    m_reflectDamage = 0;
    Write("@CinemaInit   {0}\n", static_cast<int>(eActionKind::NormalAttack));
    Members targets = m_battleData->GetMemberListFromTeam(actionMember, m_random);
    if (targets.IsNull() || targets.empty()) return;
    // A given target replaces the drawn one when the attack hits a single member, which is how a
    // counter strikes back at the attacker. An attack on several members keeps its list.
    if (targetMember && targets.Count() == 1) targets[0] = targetMember;

    const Ref<MultiPlay_EnemyMemberData> enemy = actionMember->EnemyMemberData();
    const Ref<EnemyInfo> info = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
    Member coverer;
    Member covered;
    // Cover is looked for just when an enemy attacks, and just for the front target, even if the
    // attack hits the whole team.
    if (actionMember->IsEnemy())
        for (const auto& [id, member] : m_battleData->MemberList) {
            // Read afresh on each pass, since a successful cover puts another member in this
            // place.
            const Member& first = targets[0];
            if (!member->IsChara() || !member->IsActive() || member->Team() != first->Team()) continue;
            const auto mine = member->CharaMemberData();
            const auto theirs = first->CharaMemberData();
            // Two members of a team may be the same character; such a twin does not cover for the
            // other.
            if (mine && theirs && mine->CharaID() == theirs->CharaID()) continue;
            if (member == first || Banned(*member, E::eSTATE_ACTION_BAN)) continue;
            for (const Ref<ActiveSkill>& passive : member->PassiveSkillList()) {
                // The conditional kinds look at the member being attacked, not at the one who
                // covers. Exactly half HP is enough for eCOVER_HPHALF.
                const bool candidate = passive->effect == K::eCOVER ||
                                       (passive->effect == K::eCOVER_HPHALF && first->HPRate() <= 0.5f) ||
                                       (passive->effect == K::eCOVER_DYING && first->IsNearDeath());
                if (!candidate || !Chance(passive->effectValue)) continue;
                m_isCoverFlag = true;
                const Ref<ActiveSkill> parent = ParentCharaSkill(*member, *passive);
                Write("@CinemaSetRegister\t@SkillName,{0}\n", LogText((parent ? parent : passive)->name));
                coverer = member;
                // The protected member has to be saved before the next assignment, because first
                // refers to the front place that is about to be overwritten.
                covered = first;
                targets[0] = member;
                if (info && info->eAttackTargetKind == eAttackTargetKind::All)
                    Append("@CinemaSetRegister\t@CoveredMemberNum, 0\n");
                break;
            }
        }

    Member pursuer;
    // Every other active character able to act may roll for a pursuit. The break leaves just the
    // passives of one member, so when several succeed the last one in the member list follows up.
    if (actionMember->IsChara())
        for (const auto& [id, member] : m_battleData->MemberList) {
            if (!member->IsChara() || !member->IsActive() || member->UniqueID() == actionMember->UniqueID() ||
                Banned(*member, E::eSTATE_ACTION_BAN))
                continue;
            for (const Ref<ActiveSkill>& passive : member->PassiveSkillList())
                if (passive->effect == K::ePURSUIT && Chance(passive->effectValue)) {
                    pursuer = member;
                    break;
                }
        }

    // The count starts at 0 because AbnormalStateLog may return without writing it, and a value
    // from an earlier action would then stay in the register.
    Write("@CinemaSetRegister\t@StateIndexCount0   0\n@CinemaSetRegister\t@ElementID0, {0}\n",
          AttackElement(*actionMember, nullptr));
    // Written before the hits, so the attacker's slot shows its HP and SP from before any
    // absorption or SP gain.
    AddActionMember(0, *actionMember);
    for (int i = 0; i < targets.Count(); ++i) NormalAttackResultLog(actionMember, targets[i], i, false);
    if (pursuer) {
        Write("@CinemaSetRegister\t@StateIndexCount1   0\n@CinemaSetRegister\t@ElementID1, {0}\n",
              AttackElement(*pursuer, nullptr));
        AddActionMember(1, *pursuer);
        // The pursuit hits the front target alone and reports into result slot 1, next to the main
        // hit in slot 0. Its states go into register set 1.
        NormalAttackResultLog(pursuer, targets[0], 1, true);
    }
    // Done after every hit, the pursuit included, so the slots show the HP that is left.
    for (int i = 0; i < targets.Count(); ++i) AddTargetMember(i, *targets[i]);
    // Has to follow the loop above, which has just put the covering member into slot 0. That
    // member moves to the cover registers, and the protected one takes the target slot.
    if (m_isCoverFlag) {
        AddCoverMember(0, *coverer);
        AddTargetMember(0, *covered);
    }
    Write("@CinemaSetRegister\t@ActionCount, 1\n@CinemaSetRegister\t@TargetCount, {0}\n", targets.Count());
    if (actionMember->IsChara()) {
        if (pursuer)
            Write("@CinemaPlay\t\t\tPursuit_{0:D2}_1\n", actionMember->WeaponKind());
        else
            Write("@CinemaPlay\t\t\tNormalAttack_{0:D2}\n", actionMember->WeaponKind());
    } else {
        const std::string file =
            info && !info->sNormalAttackFile.empty() ? info->sNormalAttackFile : std::string("NormalAttack_Enemy");
        // With a cover, the enemy's attack scene is not played directly: its name goes into a
        // register and the cover scene is played instead.
        if (m_isCoverFlag) {
            Write("@CinemaSetRegister\t@IncludeCinema, {0}\n", LogText(file));
            Append(info && info->eAttackTargetKind == eAttackTargetKind::All ? "@CinemaPlay\t\t\tCoverAll\n"
                                                                             : "@CinemaPlay\t\t\tCover\n");
        } else {
            Write("@CinemaPlay\t\t\t{0}\n", LogText(file));
        }
    }
    // Set by any hit that landed. Sleepers are woken after the attack scene has been written, so
    // the waking is shown after the blow.
    if (m_wakeFlag)
        for (const Member& target : targets) SleepUpdate(target);
    ReflectLog(actionMember, targets[0], m_reflectDamage);
    // Comes last because a counter enters NormalAttackLog again and resets the cover, wake and
    // reflect members read above.
    CounterLog(actionMember, targetMember, targets);
}

// Settles one blow: the hit roll, the damage, the SP of both sides and the attacker's passives. It
// changes the members at once and writes the result slot, while the caller writes the member slots
// and plays the scene.
void BattleTurnBuilder::NormalAttackResultLog(const Member& actionMember, const Member& targetMember, int index,
                                              bool isPursuit) {
    using ST = EAbnormalStateTarget;
    using BT = EBattleEffectTarget;
    // Accuracy minus evasion, each with its states and passives, in percent. Dex 95 against Eva 10
    // without any changes gives 85, so rolls 0 to 84 hit. From 100 upward each roll hits.
    const int chance = actionMember->Dex() + GetStateAdd(ST::eSDA, actionMember->GetStateList()) +
                       Math::ToInt(ParamChange(*actionMember, K::eSTATUS_RATE, BT::eHIT)) - targetMember->Eva() -
                       GetStateAdd(ST::eDDG, targetMember->GetStateList()) -
                       Math::ToInt(ParamChange(*targetMember, K::eSTATUS_RATE, BT::eAVOID));
    const int roll = m_random.Range(0, 100);
    if (!(roll < chance || Banned(*actionMember, E::eSTATE_ACTION_BAN))) {
        // A miss ends here with result code 2: no SP, no states, no absorption, and the wake flag
        // and reflect damage stay as they were.
        AddResultDamage(index, 0, 2, 0);
        return;
    }
    const bool isCritical = CriticalCheack(actionMember);
    m_isCritical = isCritical;
    int damage = DamageCalculateNormalAttack(actionMember, targetMember, isCritical, m_isCoverFlag);
    m_wakeFlag = true;
    // Each blow that lands replaces the value, so ReflectLog later works with the last one. It is
    // taken before the tutorial limit below lowers the damage.
    m_reflectDamage = damage;
    // Until the Main12_QuestClear tutorial is done, a character cannot be felled by a normal
    // attack; other targets are spared just between two of the battle tutorials. With 30 HP and 50
    // damage the blow is cut to 29, so 1 HP remains.
    if (!Tutorial::IsDone(eTutorial::Main12_QuestClear) && targetMember->HP() - damage <= 0 &&
        (targetMember->IsChara() ||
         (Tutorial::IsDone(eTutorial::Main04_Battle005) && !Tutorial::IsDone(eTutorial::Main04_Battle010_2))))
        damage = targetMember->HP() - 1;
    setSP(actionMember, true);
    setSP(targetMember, false);
    ReduceHP(*targetMember, damage);
    int absorb = 0;
    // Each passive acts in list order on the limited damage. Heals of both absorbing kinds are
    // added into one number, because the result line has room for a single value.
    for (const Ref<ActiveSkill>& passive : actionMember->PassiveSkillList()) {
        if (passive->effect == K::eSTATE_GRANT) {
            AbnormalStateLog(actionMember, targetMember, *passive, isPursuit);
        } else if (passive->effect == K::eHP_ABSORB) {
            // The ban skips this passive, not the rest of the list, so state grants and buff
            // removal still take place.
            if (Banned(*actionMember, E::eSTATE_HP_BAN)) continue;
            m_isAbsorbFlag = true;
            // At least 1 HP is gained, however small the share: 40 damage at 0.25 gives 10, and 1
            // damage still gives 1.
            const int h = std::max(1, Math::ToInt(static_cast<float>(damage) * passive->effectValue));
            actionMember->SetHP(actionMember->HP() + h);
            absorb += h;
        } else if (passive->effect == K::eBUFF_DELETE && passive->trigger == T::eATTACK_NONSKILL) {
            if (m_random.Value() > passive->effectValue) continue;
            // Removing a state may change the member's state list, so the loop runs over a list
            // built for it beforehand.
            for (const Ref<AbnormalState>& state : List<Ref<AbnormalState>>(targetMember->GetStateList()))
                if (state->IsBuff()) targetMember->SetState(state->id, 0);
            m_isBuffDeleteFlag = true;
        } else if (passive->effect == K::eELEMENT_ATTACK_HP_ABSORB) {
            absorb += ElementRecoveryCheack(actionMember, *passive, damage, nullptr);
        }
    }
    AddResultDamage(index, damage, isCritical ? 1 : 0, absorb);
}

void BattleTurnBuilder::CounterLog(const Member& actionMember, const Member& targetMember, const Members& targetList) {
    // An attack with a given target is not countered. Counters pass the attacker as target, so
    // this line keeps two countering members from striking back at each other without end.
    if (targetMember) return;
    // Each member that was attacked may answer, but at most once, since the first counter passive
    // that succeeds ends its search. Whoever is no longer active after the blow does not strike
    // back.
    for (const Member& member : targetList) {
        if (!member->IsActive() || member->Team() == actionMember->Team() || Banned(*member, E::eSTATE_ACTION_BAN))
            continue;
        for (const Ref<ActiveSkill>& passive : member->PassiveSkillList())
            if (passive->effect == K::eCOUNTER && Chance(passive->effectValue)) {
                NormalAttackLog(member, actionMember);
                break;
            }
    }
}

// Sends part of a blow back at the attacker. A damage of 0 or a target that is no longer active
// reflects nothing, and the first passive that succeeds ends the method.
void BattleTurnBuilder::ReflectLog(const Member& actionMember, const Member& targetMember, int damage) {
    if (damage <= 0 || !targetMember->IsActive()) return;
    for (const Ref<ActiveSkill>& passive : targetMember->PassiveSkillList()) {
        if (passive->effect != K::eDAMAGE_REFLECT || !Chance(passive->effectValue)) continue;
        Append("@CinemaWait\n@CinemaInit\n");
        // The roles are swapped: the member that was hit acts, and the attacker is the target.
        // Both slots are written before the loss, so they show the HP before the reflected damage.
        AddActionMember(0, *targetMember);
        AddTargetMember(0, *actionMember);
        // effectValue is the chance and effectValue2 the share: 80 damage at 0.25 sends back 20.
        int reflected = Math::ToInt(static_cast<float>(damage) * passive->effectValue2);
        // An attacker with the one-damage passive loses exactly 1, whatever the share would be.
        if (actionMember->PassiveSkillList().Exists(
                [](const Ref<ActiveSkill>& s) { return s->effect == K::eONE_DAMAGE; }))
            reflected = 1;
        reflected = std::max(1, reflected);
        ReduceHP(*actionMember, reflected);
        AddResultDamage(0, reflected, 0, 0);
        Append("@CinemaSetRegister\t@ElementID0, 0\n@CinemaPlay\t\t\tReflect\n");
        return;
    }
}

void BattleTurnBuilder::SleepUpdate(const Member& member) {
    const Ref<AbnormalState> sleep = StateRow(kSleep);
    // Sleep ends just when its count has dropped below the row's full number of turns. A sleep
    // still at the full count is kept, which matters because attacks and skills roll their states
    // before they call this.
    if (!sleep || !member->IsState(kSleep) || member->GetState(kSleep) >= sleep->turn) return;
    Write("@CinemaWait\n@CinemaInit\n@CinemaSetRegister\t@UIInfo, {0}\n@CinemaPlay\t\t\tStateIconTelop\n",
          LogText(Format::Composite(sleep->telop, member->Name())));
    // A count of 0 clears the state. It comes before the icon lines, so the refresh belongs to a
    // member that is already awake.
    member->SetState(kSleep, 0);
    Write(
        "@CinemaInit\n@CinemaSetRegister\t@TargetMember0,{0}\n@CinemaSetRegister\t@TargetCount, 1\n"
        "@CinemaPlay\t\t\tStateIcon\n",
        member->UniqueID());
}

// --- Skills

// The master's copy takes the zone at once, so that the rest of this turn and a later master see it; the room call
// gives it to every participant, each of which shows it on its HUD.
void BattleTurnBuilder::ChangeZone(int zoneID) {
    m_battleData->SetZone(zoneID);
    PhotonView_MultiPlay::Send_ZoneChange(m_battleData->Index(), zoneID);
}

void BattleTurnBuilder::SkillAttackLog(const Member& actionMember, const Ref<ActiveSkill>& skillData, int num,
                                       bool isReserve) {
    Members targets = m_battleData->GetTargetListSkill(actionMember, skillData, true, m_random);
    // An action without targets still goes on with an empty list, so effects that need none, such
    // as a zone change, take place and the scene is played.
    if (targets.IsNull()) targets = Members::Empty();
    Write(
        "@CinemaWait\n@CinemaInit\n@CinemaSetRegister\t@ActionCount, 1\n@CinemaSetRegister\t@TargetCount, {0}\n"
        "@CinemaSetRegister\t@SkillName,{1}\n",
        targets.Count(), LogText(skillData->name));
    // The gauge used is emptied before the actor's registers are written, so they show it as
    // spent. With isReserve set the gauge is left alone here.
    if (!isReserve) actionMember->SetSP(num, 0);
    AddActionMember(0, *actionMember);
    // An optional row with the effects and sounds of the scene. Without it those registers are not
    // written, and the scene is named after the skill itself.
    const Ref<ActiveSkillDirection> direction =
        MasterData::ActiveSkillDir ? MasterData::ActiveSkillDir->Find(skillData->id) : nullptr;
    if (direction) {
        for (int i = 0; i < direction->effect.Count(); ++i)
            Write("@CinemaSetRegister\t@CinemaEffect{0},   {1}\n", i, LogText(direction->effect[i]));
        for (int i = 0; i < direction->se.Count(); ++i)
            Write("@CinemaSetRegister\t@CinemaSE{0},   {1}\n", i, LogText(direction->se[i]));
    }
    // Written ahead of the effect, so unlike in a normal attack the slots show the targets' HP
    // before the damage or heal.
    for (int i = 0; i < targets.Count(); ++i) {
        Write("@CinemaSetRegister\t@ElementID{0}, {1}\n", i, skillData->element);
        AddTargetMember(i, *targets[i]);
    }
    auto damages = List<int>::Empty();
    int total = 0;
    // The part of the tutorial in which no skill may fell its target. Unlike in a normal attack,
    // characters get no protection outside it.
    const bool tutorialGuard = !Tutorial::IsDone(eTutorial::Main12_QuestClear) &&
                               Tutorial::IsDone(eTutorial::Main04_Battle005) &&
                               !Tutorial::IsDone(eTutorial::Main04_Battle010_2);
    switch (skillData->effect) {
        case K::eDAMAGE:
        case K::eHP1_DAMAGE:
        case K::eDAMAGE_REACT:
            for (int i = 0; i < targets.Count(); ++i) {
                const Member& target = targets[i];
                const int damage = DamageCalculateSkill(actionMember, target, *skillData);
                damages.Add(damage);
                total += damage;
                // The limit applies to the HP loss and the log alone. With 30 HP and 50 damage the
                // target loses 29, while the damage list and the total, used later for reflection
                // and absorption, keep 50.
                const int amount = tutorialGuard && target->HP() - damage <= 0 ? target->HP() - 1 : damage;
                ReduceHP(*target, amount);
                AddResultDamage(i, amount, 0, 0);
                // One entry per target in target order, as the wake loop after the scene matches
                // both by index.
                m_wakeList.Add(amount > 0);
            }
            break;
        case K::eHP_RECOVERY:
            // In this tutorial step a character's heal is a fixed 60 instead of the calculated
            // amount, and every target but the healer gets its first SP gauge set to 100.
            if (Tutorial::IsDone(eTutorial::Main04_Battle009_2) && !Tutorial::IsDone(eTutorial::Main04_Battle010) &&
                actionMember->IsChara()) {
                for (int i = 0; i < targets.Count(); ++i) {
                    targets[i]->SetHP(targets[i]->HP() + 60);
                    AddResultDamage(i, 60, 0, 0);
                    if (targets[i] != actionMember) targets[i]->SetSP(0, 100);
                }
            } else {
                for (int i = 0; i < targets.Count(); ++i) {
                    const Member& target = targets[i];
                    const int heal = DamageCalculateSkill(actionMember, target, *skillData);
                    // Read before the HP is raised, since afterwards the target would no longer
                    // count as fallen.
                    AddResultRevive(i, target->HP() < 1);
                    // A heal that lifts a fallen member brings it back from nothing, not from below nothing.
                    target->SetHP(std::max(target->HP(), 0) + heal);
                    AddResultDamage(i, heal, 0, 0);
                }
            }
            break;
        case K::eSP_RECOVERY: {
            const float value = skillData->effectValue;
            // The chain length before this skill; the count is raised after the scene has been
            // written.
            const float chain = static_cast<float>(m_battleData->SkillChainCount());
            const int amount = Math::ToInt(value + value * 100.0f * chain * 20.0f / 100.0f);
            for (int i = 0; i < targets.Count(); ++i) Write("@CinemaSetRegister\t@SPRecover, {0}\n", amount);
            break;
        }
        case K::eBURST: Write("@JoinEnemy\t\t\t{0}\n", actionMember->UniqueID()); break;
        case K::eSKILL_RESERVE:
            // The effect value is the id of the skill the enemy is to use next. Members without
            // enemy data ignore it.
            if (const auto enemy = actionMember->EnemyMemberData())
                enemy->SetNextSkill(Math::ToInt(skillData->effectValue));
            break;
        case K::eDEAD_REVIVE: {
            // Finds the shortest wait among those still standing: waits of 4, 3 and 5 give 3. It
            // is done before anyone is revived, so the fallen targets have no part in it.
            float m = 0;
            for (const auto& [id, member] : m_battleData->MemberList) {
                if (member->HP() <= 0) continue;
                const float wait = member->ActionWait();
                if (m == 0 || wait < m) m = wait;
            }
            for (int i = 0; i < targets.Count(); ++i) {
                const Member& target = targets[i];
                const int heal = DamageCalculateSkill(actionMember, target, *skillData);
                AddResultRevive(i, target->HP() < 1);
                target->SetHP(std::max(target->HP(), 0) + heal);
                AddResultDamage(i, heal, 0, 0);
                // The shortest wait is scaled by the target's own speed, so the action time it
                // returns with depends on how fast it is.
                target->SetActionTime(m * target->ActionSpeed());
            }
            break;
        }
        case K::eSP_DAMAGE:
            for (const Member& target : targets) {
                Write("@CinemaSetRegister\t@SPDamage, {0}\n", Math::ToInt(skillData->effectValue));
                // The target's pending reservation loses its gauge: the room cancels its first one on every client.
                // Without a room the cancel is made here alone.
                if (PhotonView_MultiPlay::RPC(
                        "Func_BattleInterruptSkillCancel", RoomTarget::AllViaServer,
                        MessagePack::Encode(RpcBattleInterruptSkillCancel{target->ID(), target->UniqueID()})))
                    continue;
                // Starts at the current skill count, so entries with a lower key are left alone.
                // The break cancels one reservation per target, and entries already cancelled are
                // passed over.
                for (int key = m_battleData->SkillCount(); key < m_battleData->InterruptSkillList.Count(); ++key)
                    if (auto* entry = m_battleData->InterruptSkillList.Find(key);
                        entry && !entry->cancel && entry->member == target->UniqueID()) {
                        entry->cancel = true;
                        break;
                    }
            }
            break;
        case K::eZONE_CHANGE: ChangeZone(Math::ToInt(skillData->effectValue)); break;
        default: break;
    }
    // Any skill other than a reservation clears the enemy's reserved skill, so the reservation
    // holds for one action.
    if (skillData->effect != K::eSKILL_RESERVE)
        if (const auto enemy = actionMember->EnemyMemberData()) enemy->SetNextSkill(0);
    // States are rolled after the effect, so they meet targets whose HP has already changed.
    for (const Member& target : targets) AbnormalStateLog(actionMember, target, *skillData, false);
    // States the skill puts on its own user. They roll at their plain rate without the boost from
    // passives, but follow the same rule as AbnormalStateLog for what gets announced.
    for (const Ref<ActiveSkillBase::SkillState>& entry : skillData->stateOwn) {
        if (!Chance(entry->rate)) continue;
        const bool had = actionMember->IsState(entry->id);
        const bool added = actionMember->SetState(entry->id, m_random);
        if (!had && (added || entry->id > 100)) StateAddMemberRegister(entry->id, actionMember);
    }
    // The id is filled up to four digits, so 57 plays SkillCinema_0057. The direction row's id
    // goes before that of the skill.
    Write("@CinemaPlay\t\t\tSkillCinema_{0:D4}\n", direction ? direction->id : skillData->id);
    // Skills used by characters one after another lengthen the chain; a skill by anyone else sets
    // it back to 0.
    if (actionMember->IsChara())
        m_battleData->SetSkillChainCount(m_battleData->SkillChainCount() + 1);
    else
        m_battleData->SetSkillChainCount(0);
    // The wake list may hold entries of an earlier action of this turn; only this action's targets are woken.
    for (int i = 0; i < m_wakeList.Count() && i < targets.Count(); ++i)
        if (m_wakeList[i]) SleepUpdate(targets[i]);
    ReactLog(actionMember, *skillData);
    for (const Ref<ActiveSkill>& passive : actionMember->PassiveSkillList()) {
        // Works on the damage to all targets together and heals inside the call, so the lines
        // below just show it. The first passive that heals ends the search.
        const int heal = ElementRecoveryCheack(actionMember, *passive, total, skillData);
        if (heal <= 0) continue;
        Append("@CinemaWait\n@CinemaInit\n");
        AddActionMember(0, *actionMember);
        AddTargetMember(0, *actionMember);
        AddResultDamage(0, heal, 0, 0);
        Append("@CinemaSetRegister\t@TargetCount, 1\n@CinemaPlay\t\t\tTurnEnd_HPRegene\n");
        break;
    }
    // The list is filled by the damaging effects alone, one entry per target, so other skills
    // reflect nothing and the index fits both lists.
    for (int i = 0; i < damages.Count(); ++i) ReflectLog(actionMember, targets[i], damages[i]);
    if (skillData->effect == K::eESCAPE) BattleLog_Result(true);
    m_battleData->AdventBattleSkillChain(*actionMember);
    m_battleData->AdventBattleBreak(EBattleScoreKind::eSKILL_FINISH);
}

// --- Items

void BattleTurnBuilder::ItemUseLog(const Member& actionMember, const Ref<MultiPlay_InventoryInfo>& useItem,
                                   bool interrupt, bool wdraw, bool shinshiki) {
    // Without a table row nothing is written and nothing happens, not even the @ItemUse line.
    const Ref<MasterItem> item = MasterData::Item ? MasterData::Item->Find(useItem->DF()) : nullptr;
    if (!item) return;
    // The quality of the item in hand decides which effects it has; two items of the same kind can
    // differ.
    Skills effects = item->GetSkillList(useItem->QTY());
    if (effects.IsNull()) effects = Skills::Empty();
    // A trait adds one more effect at the end of the list, and 0 means there is none. It then
    // counts like the item's own effects in targeting, damage and the effect registers.
    if (useItem->TRT() != 0)
        if (Ref<ActiveSkill> trait = FindSkill(useItem->TRT())) effects.Add(std::move(trait));
    Members targets = m_battleData->GetTargetListItem(actionMember, effects, true, m_random);
    if (targets.IsNull()) targets = Members::Empty();
    const std::string name = LogText(item->NAME);
    // A marker is added for the two special kinds of use: W for a follow-up throw, A for the
    // other. If both flags are set, W wins.
    if (wdraw || shinshiki)
        Write("@CinemaWait\n@CinemaInit\n@ItemUse  {0} {1} {2} {3}\n@CinemaSetRegister\t@UIInfo, {4}\n", useItem->ID(),
              useItem->DF(), actionMember->UniqueID(), wdraw ? "W" : "A", name);
    else
        Write("@CinemaWait\n@CinemaInit\n@ItemUse  {0} {1} {2}\n@CinemaSetRegister\t@UIInfo, {3}\n", useItem->ID(),
              useItem->DF(), actionMember->UniqueID(), name);
    for (int i = 0; i < effects.Count(); ++i)
        Write("@CinemaSetRegister\t@ItemEffect{0},{1}\n", i, static_cast<int>(effects[i]->effect));
    Write("@CinemaSetRegister\t@ItemEffectCount,{0}\n", effects.Count());
    const int category = static_cast<int>(item->CATEG);
    // Done before the actor's registers are written, so they include the SP gained. An
    // interrupting use gives the thrower none.
    if (!interrupt && category == kBombCategory) setSP(actionMember, true);
    AddActionMember(0, *actionMember);
    const bool early = !Tutorial::IsDone(eTutorial::Main12_QuestClear);
    // Remembers where this use's entries begin, as the list is shared by the actions of a turn.
    // With 3 entries present and 2 targets, this use reads entries 3 and 4.
    const int wakeStart = m_wakeList.Count();
    for (const Ref<ActiveSkill>& effect : effects) {
        Write("@CinemaSetRegister\t@EffectValue, {0}\n", effect->effectValue);
        switch (effect->effect) {
            case K::eDAMAGE:
                for (int i = 0; i < targets.Count(); ++i) {
                    const Member& target = targets[i];
                    const int damage = DamageCalculateItem(actionMember, target, effects, category, wdraw);
                    int amount = damage;
                    // Early in the game an item does a fixed 70, cut so that the target keeps 1
                    // HP: with 50 HP it loses 49, and with exactly 70 it loses 69.
                    if (early)
                        amount = target->HP() - kTutorialItemDamage <= 0 ? target->HP() - 1 : kTutorialItemDamage;
                    ReduceHP(*target, amount);
                    AddResultDamage(i, amount, 0, 0);
                    setSP(target, false);
                    if (!wdraw) m_wakeList.Add(amount > 0);
                    Write("@CinemaSetRegister\t@ElementID{0}, {1}\n", i, AttackElement(*actionMember, &effects));
                }
                break;
            case K::eHP_RECOVERY:
                for (int i = 0; i < targets.Count(); ++i) {
                    const int heal = DamageCalculateItem(actionMember, targets[i], effects, category, false);
                    targets[i]->SetHP(targets[i]->HP() + heal);
                    AddResultDamage(i, heal, 0, 0);
                }
                break;
            case K::eSP_RECOVERY:
                // The item holds a fraction, so 0.25 is logged as 25. The same register is written
                // for each target.
                for (int i = 0; i < targets.Count(); ++i)
                    Write("@CinemaSetRegister\t@SPRecover, {0}\n", Math::ToInt(effect->effectValue * 100.0f));
                break;
            case K::eSTATE_GRANT:
                for (const Member& target : targets) AbnormalStateLog(actionMember, target, *effect, false);
                break;
            case K::eSTATE_RECOVERY:
                // Each state is rolled for each target separately, so one use may cure some
                // targets and not others.
                for (const Member& target : targets)
                    for (const Ref<ActiveSkillBase::SkillState>& entry : effect->state)
                        if (Chance(entry->rate)) target->SetState(entry->id, 0);
                break;
            case K::eDEAD_REVIVE:
                // Affects the fallen alone and sets their HP outright: 200 maximum HP at 0.5 gives
                // 100. Living targets keep what they have.
                for (const Member& target : targets)
                    if (target->HP() <= 0)
                        target->SetHP(Math::ToInt(static_cast<float>(target->HPMax()) * effect->effectValue));
                break;
            case K::eBUFF_DELETE:
                for (const Member& target : targets)
                    for (const Ref<AbnormalState>& state : List<Ref<AbnormalState>>(target->GetStateList()))
                        if (state->IsBuff()) target->SetState(state->id, 0);
                break;
            case K::eZONE_CHANGE:
                // The zone changes only if the table knows its id; otherwise the effect is
                // dropped.
                if (MasterData::Zone)
                    if (const Ref<Zone> zone = MasterData::Zone->Find(Math::ToInt(effect->effectValue)))
                        ChangeZone(zone->id);
                break;
            default: break;
        }
    }
    // Placed after all effects, so the slots show what the item has left of each target.
    for (int i = 0; i < targets.Count(); ++i) AddTargetMember(i, *targets[i]);
    Write("@CinemaSetRegister\t@ActionCount, 1\n@CinemaSetRegister\t@TargetCount, {0}\n", targets.Count());
    const Ref<SkillDirection> direction = MasterData::SkillDir ? MasterData::SkillDir->Find(useItem->DF()) : nullptr;
    if (direction) {
        for (int i = 0; i < direction->effect.Count(); ++i)
            Write("@CinemaSetRegister\t@CinemaEffect{0},   {1}\n", i, LogText(direction->effect[i]));
        for (int i = 0; i < direction->se.Count(); ++i)
            Write("@CinemaSetRegister\t@CinemaSE{0},   {1}\n", i, LogText(direction->se[i]));
    }
    // Filled up to eight digits. The direction row's id is preferred, as with skills.
    Write("@CinemaPlay\t\t\tItemCinema_{0:D8}\n", direction ? direction->id : useItem->DF());
    // This use's own hits wake their targets; a follow-up adds none and wakes nobody twice.
    if (!wdraw)
        for (int i = wakeStart; i < m_wakeList.Count() && i - wakeStart < targets.Count(); ++i)
            if (m_wakeList[i]) SleepUpdate(targets[i - wakeStart]);
    // Tested after the effects have been applied, so no second bomb is thrown once the first has
    // felled the last enemy.
    const bool enemyAlive =
        m_battleData->MemberList.Values().Exists([](const Member& m) { return m->IsEnemy() && m->HP() > 0; });
    // A follow-up is possible just for an interrupting bomb. The nested call passes wdraw as true,
    // fails this test and so cannot start another one.
    if (interrupt && !wdraw && category == kBombCategory && enemyAlive)
        for (const auto& [id, member] : m_battleData->MemberList) {
            // The second throw comes from another member of the players' side who is able to act,
            // not from the one who used the item.
            if (member == actionMember || member->IsEnemy() || Banned(*member, E::eSTATE_ACTION_BAN)) continue;
            bool thrown = false;
            for (const Ref<ActiveSkill>& passive : member->PassiveSkillList()) {
                const int kind = static_cast<int>(passive->effect);
                if (kind < static_cast<int>(K::eITEM_DOUBLE_10) || kind > static_cast<int>(K::eITEM_DOUBLE_100))
                    continue;
                // The kind chooses the chance: the first gives 0.1, the third 0.5. Each matching
                // passive gets its own roll until one succeeds.
                if (!Chance(kDoubleChance[kind - static_cast<int>(K::eITEM_DOUBLE_10)])) continue;
                // The same item is used again with the other member as actor, so its targets and
                // damage are worked out anew.
                ItemUseLog(member, useItem, true, true, false);
                thrown = true;
                break;
            }
            // Ends the search over the members as well, so one bomb brings at most one follow-up.
            if (thrown) break;
        }
    // A follow-up has already made its own two calls inside the nested use, so its use is reported
    // before the one that set it off.
    m_battleData->AdventBattleUseItem(*actionMember);
    m_battleData->AdventBattleBreak(EBattleScoreKind::eITEM_FINISH);
}
