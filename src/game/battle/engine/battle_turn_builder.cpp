/*
 * Writes the text script that stages one turn of a battle, and changes the battle's state while
 * writing it. BuildNextTurn seeds the random source and enters through reserved skills, reserved
 * items or an ordinary turn, in that order of priority; an entry that finds its reservations all
 * spent falls through to the next. Each entry clears the log, lets the prologue or a start skill
 * take the whole turn, and otherwise stages the passives, the action and EndTurn. Flags and member
 * lists kept in the builder carry facts from one turn into the staging of the next.
 */
#include "game/battle/engine/battle_turn_builder.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/battle_log_text.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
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

// Marks the spot in the log where the passive skills will be shown. EffectCinemaFirstHalf writes
// it before the action, and EffectCinemaSecondHalf puts the finished text there once the action's
// outcome is known. A path that ends the turn without the second half has to call
// RemovePassiveReserve, or the marker stays in the script.
constexpr std::string_view kPassiveReserve = "@PassiveReserve";
constexpr int kFrozen = static_cast<int>(EAbnormalState::eFROZEN);
constexpr int kTutorialBomb = 10200001;
// The two Gen values are compared with an item's GEN and the two Category values with its CATEG,
// so they cannot stand in for each other.
constexpr int kRecoveryGen = 1049;
constexpr int kStateRecoveryGen = 1093;
constexpr int kBombCategory = 13;
constexpr int kSupportCategory = 14;

bool Done(eTutorial kind) {
    return Tutorial::IsDone(kind);
}

bool Banned(MultiPlay_BattleMemberData& member, E effect) {
    return member.GetStateEffect(effect) > 0;
}

}  // namespace

// --- Turn driver

void BattleTurnBuilder::BuildNextTurn(const Ref<MultiPlay_BattleData>& battle) {
    // The turn number rises before the seed is made, so the seed belongs to the turn being built
    // and differs from the last one.
    battle->SetBattleLogTurn(battle->BattleLogTurn() + 1);
    const uint64_t battleKey = static_cast<uint32_t>(battle->Index());
    const uint64_t turn = static_cast<uint32_t>(battle->BattleLogTurn());
    const uint64_t battleSeed = static_cast<uint64_t>(battle->RandomSeed());
    // The same builder seed, battle seed, index and turn give the same seed again. The two
    // multipliers keep index and turn from mixing evenly: with a plain xor, battle 1 in turn 2 and
    // battle 2 in turn 1 would both contribute 3.
    m_random = RandomSource(m_seed ^ battleSeed ^ (battleKey * 0x9E3779B97F4A7C15ull) ^ (turn * 0xC2B2AE3D27D4EB4Full));
    std::string log;
    // SkillCount and ItemCount are the positions of the next reservation to serve. With three
    // entries and a count of 2, the last entry is still waiting; at 3 the list is spent. Cancelled
    // entries still count here and are passed over inside the entry methods.
    if (battle->SkillCount() < battle->InterruptSkillList.Count())
        log = GetBattleLogInterruptSkill(battle);
    else if (battle->ItemCount() < battle->InterruptItemList.Count())
        log = GetBattleLogInterruptItem(battle);
    else
        log = GetBattleLog(battle);
    // The builders return a reference to m_battleLog and the assignment above copies it, so this
    // move empties only the local string.
    battle->SetBattleLogData(std::move(log));
}

// Runs again when one entry falls through to the next, so the later entry starts from an empty
// log. Only the reserved-skill entry keeps the chain count, which lets it carry over from one
// reserved skill to the next. Only the reserved-item entry leaves the interrupt item number as it
// was.
void BattleTurnBuilder::BeginLog(const Ref<MultiPlay_BattleData>& battleData, bool resetChain, bool takeItemNum) {
    m_battleData = battleData;
    m_battleLog.clear();
    if (resetChain) m_battleData->SetSkillChainCount(0);
    if (takeItemNum) m_battleData->SetInterruptItemNum(m_battleData->ItemCount());
    m_wakeList.clear();
    m_stateAddMemberList.clear();
}

// The first builder that returns true takes the whole turn and the rest do not run, so the order
// is a priority. The tutorial talk has to come before the result it leads up to, and a battle that
// is both won and lost counts as won.
bool BattleTurnBuilder::RunPrologue() {
    return BattleLog_ADV_1() || BattleLog_JoinMember() || BattleLog_Result(false) || BattleLog_GameOver() ||
           BattleLog_Escape();
}

// Does nothing when the marker is absent, so a path may call it without knowing whether
// EffectCinemaFirstHalf wrote one.
void BattleTurnBuilder::RemovePassiveReserve() {
    for (std::size_t at; (at = m_battleLog.find(kPassiveReserve)) != std::string::npos;)
        m_battleLog.erase(at, kPassiveReserve.size());
}

const std::string& BattleTurnBuilder::GetBattleLog(const Ref<MultiPlay_BattleData>& battleData) {
    BeginLog(battleData, true, true);
    if (RunPrologue()) return m_battleLog;
    m_battleData->SetIsEscapeOrJoin(false);
    if (BattleLog_StartSkill()) return m_battleLog;
    const Member actor = m_battleData->GetNextActionMemberData();
    if (!actor) return m_battleLog;
    StartTurn(actor);
    // The thaw damage in StartTurn can bring the actor down. The log then ends with that staging,
    // and EndTurn does not run.
    if (!actor->IsActive()) return m_battleLog;
    if (!actor->IsBurst()) {
        StrategyUpdate();
        EffectCinemaFirstHalf(actor);
    }
    // Counts the turns each member has waited: the actor goes back to 0 and the others gain 1, so
    // a member passed over three times since its last action stands at 3.
    for (const auto& [id, member] : m_battleData->MemberList)
        member->SetNonActionTurn(member == actor ? 0.0f : member->NonActionTurn() + 1);
    if (BattleLog_ADV(actor)) {
        RemovePassiveReserve();
        return m_battleLog;
    }
    // SkillAttack and ItemUse call EndTurn themselves when they return true, hence the early
    // returns; a second EndTurn would advance the actor's time twice. The normal attack leaves
    // that to the call below. A banned actor skips all three but still ends its turn, so its time
    // and states move on.
    if (!Banned(*actor, E::eSTATE_ACTION_BAN)) {
        if (SkillAttack(actor)) return m_battleLog;
        if (ItemUse(actor)) return m_battleLog;
        NormalAttackLog(actor, nullptr);
    }
    EndTurn(actor);
    return m_battleLog;
}

const std::string& BattleTurnBuilder::GetBattleLogInterruptSkill(const Ref<MultiPlay_BattleData>& battleData) {
    BeginLog(battleData, false, true);
    if (RunPrologue()) return m_battleLog;
    m_battleData->SetIsEscapeOrJoin(false);
    if (BattleLog_StartSkill()) return m_battleLog;
    MultiPlay_BattleData& battle = *m_battleData;
    Member actor;
    // Spends cancelled entries and entries whose member can no longer be found, and stops at the
    // first one that can be served. With a cancelled entry, a missing member and a valid entry,
    // the count goes from 0 to 2 within this one call.
    while (battle.SkillCount() < battle.InterruptSkillList.Count()) {
        const MultiPlay_BattleData::InterruptSkill entry = battle.InterruptSkillList.At(battle.SkillCount());
        if (!entry.cancel) actor = battle.GetMemberDataFromUniqueID(entry.member);
        if (actor) break;
        battle.SetSkillCount(battle.SkillCount() + 1);
    }
    // Every waiting entry was spent without an actor, so the turn goes to the item reservations,
    // and from there to an ordinary turn if those are spent as well.
    if (!actor) return GetBattleLogInterruptItem(battleData);
    // A member that has fallen spends its reservation without acting, and leaves nothing of the passive staging.
    if (!actor->IsActive()) {
        battle.SetSkillCount(battle.SkillCount() + 1);
        return m_battleLog;
    }
    if (!actor->IsBurst()) {
        StrategyUpdate();
        EffectCinemaFirstHalf(actor);
    }
    if (BattleLog_ADV(actor)) {
        RemovePassiveReserve();
        return m_battleLog;
    }
    // SkillCount still points at this reservation, because InterruptSkillAttack reads it from
    // there. The count moves on afterwards, in EndTurn or on that method's own early return.
    InterruptSkillAttack(actor);
    return m_battleLog;
}

const std::string& BattleTurnBuilder::GetBattleLogInterruptItem(const Ref<MultiPlay_BattleData>& battleData) {
    BeginLog(battleData, true, false);
    if (RunPrologue()) return m_battleLog;
    m_battleData->SetIsEscapeOrJoin(false);
    if (BattleLog_StartSkill()) return m_battleLog;
    MultiPlay_BattleData& battle = *m_battleData;
    // As with skills, dead entries are spent in one go. Here an entry is dead when it is cancelled
    // or its character is no longer in the battle.
    while (battle.ItemCount() < battle.InterruptItemList.Count()) {
        const MultiPlay_BattleData::InterruptItem entry = battle.InterruptItemList.At(battle.ItemCount());
        if (!entry.cancel && battle.GetBattleCharaDataFromID(entry.chara)) break;
        battle.SetItemCount(battle.ItemCount() + 1);
    }
    if (battle.ItemCount() >= battle.InterruptItemList.Count()) return GetBattleLog(battleData);
    const MultiPlay_BattleData::InterruptItem entry = battle.InterruptItemList.At(battle.ItemCount());
    const Member user = PickItemUser(entry.chara);
    // A reservation that nobody can serve is spent, so that it does not hold up the battle.
    if (!user) {
        battle.SetItemCount(battle.ItemCount() + 1);
        return m_battleLog;
    }
    if (!user->IsBurst()) {
        StrategyUpdate();
        EffectCinemaFirstHalf(user);
    }
    if (BattleLog_ADV(user)) {
        RemovePassiveReserve();
        return m_battleLog;
    }
    // On true, EndTurn has already moved the count on and replaced the marker. On false nothing
    // was staged, so both have to be done here, or the same reservation would come up again next
    // turn.
    if (!InterruptItemUse(user)) {
        RemovePassiveReserve();
        battle.SetItemCount(battle.ItemCount() + 1);
    }
    return m_battleLog;
}

// Returns fallen members too, so callers that stage only the living check IsActive themselves.
Members BattleTurnBuilder::PartyMembersOf(int charaID) const {
    Members members = Members::Empty();
    for (const auto& [id, member] : m_battleData->MemberList)
        if (member->IsChara() && member->ID() == charaID) members.Add(member);
    return members;
}

// Picks who uses a reserved item for a player. The leader goes first if it can act; otherwise it
// is the first able member in list order. The result is null when the player is unknown or when
// all its members are down, banned from acting or not in this battle.
Member BattleTurnBuilder::PickItemUser(int charaID) const {
    const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::GetCharaDataFromID(charaID);
    if (!player) return nullptr;
    Member first;
    for (const auto& [slot, chara] : player->MemberList) {
        const Member member = m_battleData->GetMemberData(0, charaID, chara->Index());
        if (!member || !member->IsActive() || Banned(*member, E::eSTATE_ACTION_BAN)) continue;
        const int leader = player->LeaderDF();
        // DF 1 stands for the leader when LeaderDF is 1 or 2. With LeaderDF 2 and able members of
        // DF 5 and then 1, the first is only remembered and the second is returned.
        if (chara->DF() == leader || (chara->DF() == 1 && (leader == 1 || leader == 2))) return member;
        if (!first) first = member;
    }
    return first;
}

// --- Prologue builders

bool BattleTurnBuilder::BattleLog_ADV_1() {
    // Runs only in the gap between two tutorial steps of a won battle. Until the second step
    // counts as done, each later turn of that battle ends here too and the result waits.
    if (!m_battleData->IsResult() || !Done(eTutorial::Main04_Battle010_2) || Done(eTutorial::Main04_Battle010_3))
        return false;
    Append("@CinemaWait\n@CinemaInit\n");
    int i = 0;
    for (const auto& [id, member] : m_battleData->MemberList)
        if (!member->IsChara()) Write("@CinemaSetRegister\t@TargetMember{0}, {1}\n", i++, member->UniqueID());
    Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tResultWait\n@CinemaWait\n@ADVTalk      {1}\n", i,
          EnumName(eTutorial::Main04_Battle010_3));
    return true;
}

bool BattleTurnBuilder::BattleLog_JoinMember() {
    MultiPlay_BattleData& battle = *m_battleData;
    // Members who come once the last enemy has fallen fought nothing: the victory goes on without them, and their
    // player gives its place back.
    if (!battle.GetMemberDataFromBurst() || battle.IsResult()) return false;
    // Outlives this turn: the next EffectCinemaFirstHalf treats these members as newly joined and
    // shows passives whose condition already holds. EffectCinemaSecondHalf then clears the list.
    m_joinMemberList = List<int>::Empty();
    Append("@CinemaWait\n@CinemaInit\n");
    int i = 0;
    for (const auto& [id, joining] : battle.MemberList) {
        if (!joining->IsBurst()) continue;
        for (const Ref<ActiveSkill>& skill : joining->PassiveSkillList()) {
            if (skill->trigger != T::eBATTLE_START) continue;
            // A passive with scope eALL reaches all members of the battle; with any other scope it
            // reaches only the member who is joining.
            const bool all = skill->targetScope == EBattleTargetAreaDefine::eALL;
            Members receivers = Members::Empty();
            for (const auto& [key, member] : battle.MemberList) {
                if (!all && member != joining) continue;
                // The team is checked only for state grants with scope eALL: team 0 leaves out the
                // enemies and team 1 the party members.
                if (skill->effect == K::eSTATE_GRANT && all &&
                    ((skill->targetTeam == 0 && !member->IsChara()) || (skill->targetTeam == 1 && member->IsChara())))
                    continue;
                receivers.Add(member);
            }
            for (const Member& member : receivers) {
                if (skill->effect == K::eHP_RECOVERY) {
                    // A join heal restores the living; an enemy that has fallen stays down, or the battle could not
                    // end. A fallen party member comes back from nothing.
                    if (member->HP() <= 0 && !member->IsChara()) continue;
                    // HP below zero is raised to 0 first, so it does not eat into the heal. At HP
                    // -20, HPMax 200 and an effect of 0.5, the member comes back with 100 rather
                    // than 80.
                    member->SetHP(std::max(member->HP(), 0) +
                                  Math::ToInt(static_cast<float>(member->HPMax()) * skill->effectValue));
                    if (member->BattleCharaData) member->BattleCharaData->life_Now = member->HP();
                } else if (skill->effect == K::eSP_RECOVERY) {
                    // The effect is a fraction of a full gauge, and SkillAttack takes 100 as full.
                    // An effect of 0.3 therefore adds 30 to both gauges.
                    const float amount = skill->effectValue * 100.0f;
                    member->SetSPFloat(0, member->SP0() + amount);
                    member->SetSPFloat(1, member->SP1() + amount);
                    if (member->BattleCharaData) {
                        member->BattleCharaData->skill0_Now = member->SP0();
                        member->BattleCharaData->skill1_Now = member->SP1();
                    }
                } else if (skill->effect == K::eSTATE_GRANT) {
                    for (const Ref<ActiveSkillBase::SkillState>& entry : skill->state)
                        if (Chance(entry->rate)) member->SetState(entry->id, m_random);
                }
            }
        }
        // Clearing the mark keeps this member from being staged as joining again next turn. It
        // comes after the member's start passives, which run only for marked members.
        joining->SetIsBurst(false);
        m_joinMemberList.Add(joining->UniqueID());
        Write("@CinemaSetRegister\t@TargetMember{0},{1}\n", i++, joining->UniqueID());
    }
    Append("@JoinMember\t\t\t");
    for (int id : m_joinMemberList) Write("{0}\t", id);
    Append("\n");
    Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tJoinMember\n@CinemaWait\n",
          m_joinMemberList.Count());
    Append("@CinemaInit\n");
    // The icons of all active members are shown again, not just those of the newcomers, because a
    // joining member's passive may have given states to anyone in the battle.
    int j = 0;
    for (const auto& [id, member] : battle.MemberList)
        if (member->IsActive()) Write("@CinemaSetRegister\t@TargetMember{0},{1}\n", j++, member->UniqueID());
    Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tStateIcon\n", j);
    return true;
}

// Called when the battle ends or a guest leaves, and then only for active members, so the record
// of a fallen member is not updated from here. A member without CharaMemberData is skipped.
void BattleTurnBuilder::CopyStatesToRecord(const Member& member) {
    if (const auto chara = member->CharaMemberData()) chara->UpdateBattleCharaData(*member);
}

// Writes the victory staging and closes the battle. With end set, an ordinary battle is closed
// even though it is not won; RunPrologue passes false, so there only a win gets through. A won
// advent battle goes to BattleLog_AdventResult instead.
bool BattleTurnBuilder::BattleLog_Result(bool end) {
    MultiPlay_BattleData& battle = *m_battleData;
    const bool result = battle.IsResult();
    if (result && battle.IsAdventBattle) {
        BattleLog_AdventResult(true);
        return true;
    }
    if (!result && !end) return false;
    Append("@CinemaWait\n");
    if (battle.IsBoss())
        for (const auto& [id, member] : battle.MemberList) {
            if (member->IsChara()) continue;
            const auto enemy = member->EnemyMemberData();
            const Ref<EnemyInfo> info = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
            // Enemies that are missing from the table or have the default size are passed over.
            // The first one left decides the ending: its own file if it has one, else the shared
            // boss ending. The break keeps a group of large enemies from playing several, and with
            // no such enemy none is played.
            if (!info || info->eSize == eEnemySize{}) continue;
            if (info->sBossEndFile.empty()) {
                Append("@CinemaInit\n@CinemaPlay\t\t\tBossBattleEnd\n@CinemaWait\n");
            } else {
                Append("@CinemaInit\n");
                AddActionMember(0, *member);
                Write("@CinemaPlay\t\t\t{0}\n@CinemaWait\n", LogText(info->sBossEndFile));
            }
            break;
        }
    Append("@ResultReadyWait\n@CinemaInit\n");
    int i = 0;
    for (const auto& [id, member] : battle.MemberList)
        if (!member->IsChara()) Write("@CinemaSetRegister\t@TargetMember{0}, {1}\n", i++, member->UniqueID());
    Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tResultWait\n@CinemaWait\n", i);
    for (const auto& [id, member] : battle.MemberList)
        if (member->IsChara() && member->IsActive()) CopyStatesToRecord(member);
    battle.SetIsFinish(true);
    battle.SetIsResultNow(true);
    Append("@Result\n");
    return true;
}

bool BattleTurnBuilder::BattleLog_GameOver() {
    MultiPlay_BattleData& battle = *m_battleData;
    if (!battle.IsGameOver()) return false;
    // An advent battle that is lost still shows a result and copies the members' states. An
    // ordinary defeat only writes the game-over command and sets the finish flags.
    if (battle.IsAdventBattle) {
        BattleLog_AdventResult(false);
    } else {
        Append("@CinemaWait\n@GameOver\n");
        battle.SetIsFinish(true);
        battle.SetIsResultNow(true);
    }
    return true;
}

// Stages one escape per turn, for the first character that has reserved one and whose player is
// not already leaving. If the owner escapes, the battle ends for everyone; a guest takes only its
// own members out and the battle goes on.
bool BattleTurnBuilder::BattleLog_Escape() {
    MultiPlay_BattleData& battle = *m_battleData;
    Ref<MultiPlay_BattleCharaData> escaping;
    for (const auto& [id, chara] : battle.CharaList) {
        const Ref<MultiPlay_CharaData> player = chara->CharaData();
        if (chara->EscapeReserve() && player && !player->IsLeaving()) {
            escaping = chara;
            break;
        }
    }
    if (!escaping) return false;
    // Stays set through an escape turn. The entry methods clear it on the next turn that gets past
    // the prologue.
    battle.SetIsEscapeOrJoin(true);
    Append("@CinemaWait\n@CinemaInit\n");
    if (escaping->IsOwner()) {
        int i = 0;
        for (const auto& [id, member] : battle.MemberList)
            if (member->IsChara() && member->IsActive())
                Write("@CinemaSetRegister\t@TargetMember{0},{1}\n", i++, member->UniqueID());
        Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay       BattleEscape\n@Escape\n", i);
        for (const auto& [id, member] : battle.MemberList)
            if (member->IsChara() && member->IsActive()) CopyStatesToRecord(member);
        battle.SetIsFinish(true);
        battle.SetIsResultNow(true);
        return true;
    }
    for (const Member& member : PartyMembersOf(escaping->CharaID())) {
        if (member->IsActive()) CopyStatesToRecord(member);
        // Each guest member gets its own short cinema, so slot 0 and a count of 1 are written anew
        // on each pass.
        Write("@CinemaSetRegister\t@TargetMember0,{0}\n@CinemaSetRegister\t@TargetCount, 1\n", member->UniqueID());
        Append(member->IsActive() ? "@CinemaPlay       BattleEscapeGuestActive\n"
                                  : "@CinemaPlay       BattleEscapeGuestNonActive\n");
        Write("@EscapeGuest  {0}\n", member->UniqueID());
    }
    // The guest is out of this battle's turns at once: its members neither act nor are aimed at again, and its
    // escape is not staged twice, whether or not its removal reaches the master before the next turn.
    escaping->SetIsEscape(true);
    escaping->SetEscapeReserve(false);
    return true;
}

// Fires at most one start skill per call. The passive holds no action of its own: its effectValue
// is the ID of the skill to run. StartSkillList is keyed by that ID, so two enemies that carry the
// same start skill set it off once between them.
bool BattleTurnBuilder::BattleLog_StartSkill() {
    MultiPlay_BattleData& battle = *m_battleData;
    for (const auto& [id, member] : battle.MemberList)
        for (const Ref<ActiveSkill>& passive : member->PassiveSkillList()) {
            if (passive->effect != K::eSTART_SKILL) continue;
            const Ref<ActiveSkill> skill = FindSkill(Math::ToInt(passive->effectValue));
            if (!skill || battle.StartSkillList.Contains(skill->id)) continue;
            SkillAttackLog(member, skill, 0, false);
            // Every client keeps the list, so that a later master does not fire the skill again.
            PhotonView_MultiPlay::Send_BattleStartSkill(battle.Index(), skill->id);
            battle.StartSkillList.Add(skill->id);
            battle.SetStartSkillFlag(true);
            return true;
        }
    // Clears the flag once no start skill is left, so that EndTurn does not take the coming action
    // for one and return early.
    battle.SetStartSkillFlag(false);
    return false;
}

// Closes an advent battle, won or lost. On a win the first enemy with its own ending file is
// staged, whatever its size, and the shared ending is used when none has one.
void BattleTurnBuilder::BattleLog_AdventResult(bool isVictory) {
    MultiPlay_BattleData& battle = *m_battleData;
    Append("@CinemaWait\n");
    if (isVictory) {
        bool staged = false;
        for (const auto& [id, member] : battle.MemberList) {
            if (!member->IsEnemy()) continue;
            const auto enemy = member->EnemyMemberData();
            const Ref<EnemyInfo> info = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
            if (!info || info->sBossEndFile.empty()) continue;
            Append("@CinemaInit\n");
            AddActionMember(0, *member);
            Write("@CinemaPlay\t\t\t{0}\n@CinemaWait\n", LogText(info->sBossEndFile));
            staged = true;
            break;
        }
        if (!staged) Append("@CinemaInit\n@CinemaPlay\t\t\tBossBattleEnd\n@CinemaWait\n");
    }
    Append("@ResultReadyWait\n");
    // Giving up skips the waiting scene only. The states are still copied and the battle is still
    // marked as finished below.
    if (!battle.IsAdventBattleGiveup) {
        Append("@CinemaInit\n");
        // The scene shows the side that was beaten: the enemies after a win, the party members
        // after a loss.
        int i = 0;
        for (const auto& [id, member] : battle.MemberList)
            if (isVictory ? member->IsEnemy() : member->IsChara())
                Write("@CinemaSetRegister\t@TargetMember{0}, {1}\n", i++, member->UniqueID());
        Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tResultWait\n@CinemaWait\n", i);
    }
    for (const auto& [id, member] : battle.MemberList)
        if (member->IsChara() && member->IsActive()) CopyStatesToRecord(member);
    battle.SetIsFinish(true);
    battle.SetIsResultNow(true);
    Append("@Result\n");
}

// --- Turn phases

void BattleTurnBuilder::StartTurn(const Member& actor) {
    // The states that wear off by themselves are gathered first and lowered in the second loop, so
    // SetState does not change the state list while it is being walked.
    auto healing = List<Ref<AbnormalState>>::Empty();
    for (const Ref<AbnormalState>& state : List<Ref<AbnormalState>>(actor->GetStateList())) {
        if (!state->naturalheal) continue;
        healing.Add(state);
        // Thaw damage falls only in the turn in which the state runs out. A count of 3 drops to 2
        // and then to 1 without harm; the turn that starts at 1 deals the damage and then ends the
        // state. With an effect of 0.1 and HPMax 500, that is 50.
        if (state->id != kFrozen || actor->GetState(kFrozen) != 1) continue;
        const int damage =
            Math::ToInt(actor->GetStateEffect(E::eSTATE_HEALDAMAGE_FROZEN) * static_cast<float>(actor->HPMax()));
        ReduceHP(*actor, damage);
        Append("@CinemaInit\n@CinemaSetRegister\t@ActionCount, 1\n@CinemaSetRegister\t@TargetCount, 1\n");
        AddActionMember(0, *actor);
        AddTargetMember(0, *actor);
        AddResultDamage(0, damage, 0, 0);
        Write("@CinemaSetRegister\t@ElementID0, {0}\n@CinemaPlay\t\t\tHealDamage_Frozen\n", 0);
        m_battleData->AdventBattleSlip(EBattleScoreKind::eSLIP_FROZEN, *actor, damage);
        SleepUpdate(actor);
    }
    for (const Ref<AbnormalState>& state : healing) {
        actor->SetState(state->id, actor->GetState(state->id) - 1);
        // A state that still has turns left is lowered silently; the message and the icon change
        // are written only when it is gone.
        if (actor->IsState(state->id)) continue;
        Write(
            "@CinemaInit\n@CinemaSetRegister\t@UIInfo, {0}\n@CinemaPlay\t\t\tStateIconTelop\n@CinemaInit\n"
            "@CinemaSetRegister\t@TargetMember{1},{2}\n@CinemaSetRegister\t@TargetCount, 1\n"
            "@CinemaPlay\t\t\tStateIcon\n",
            LogText(Format::Composite(state->telop, actor->Name())), 0, actor->UniqueID());
    }
}

void BattleTurnBuilder::StrategyUpdate() {
    m_strategyBattleLog.clear();
    // The shared writing helpers add to m_battleLog, so the two strings trade places while the
    // strategy text is built. If the log held A and the new text is S, the log starts empty here,
    // the second swap brings A back, and the last line makes it A followed by S.
    std::swap(m_strategyBattleLog, m_battleLog);
    for (const auto& [id, chara] : m_battleData->CharaList) {
        if (chara->NowStrategy() == chara->BeforeStrategy()) continue;
        Append("@CinemaWait\n@CinemaInit\n");
        int i = 0;
        for (const Member& member : PartyMembersOf(chara->CharaID())) {
            if (member->IsLeader()) Write("@CinemaSetRegister\t@LeaderMember, {0}\n", member->UniqueID());
            if (member->IsActive()) Write("@CinemaSetRegister\t@TargetMember{0}, {1}\n", i++, member->UniqueID());
        }
        Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tStrategyUpdate\n", i);
        // Marks the change as shown; otherwise the same switch would be staged every turn.
        chara->SetBeforeStrategy(chara->NowStrategy());
    }
    std::swap(m_strategyBattleLog, m_battleLog);
    m_battleLog += m_strategyBattleLog;
}

// Chooses the passives to show from what is known before the action: the flags left by the
// previous turn and how each member's HP has moved since the last snapshot. It then writes the
// marker and resets the flags for the coming action. Before the tutorial step below is done it
// does none of this, so the log has no marker.
void BattleTurnBuilder::EffectCinemaFirstHalf(const Member&) {
    if (!Done(eTutorial::Main12_QuestClear)) return;
    MultiPlay_BattleData& battle = *m_battleData;
    m_passiveSkillMemberList.clear();
    m_passiveSkillDic.Clear();
    // In the first two turns a condition that already holds counts as new, since no earlier change
    // could have announced it.
    const bool early = battle.AdventBattleTurn() <= 0 && battle.BattleLogTurn() <= 2;
    for (const auto& [id, member] : battle.MemberList) {
        if (!member->IsChara() || !member->IsActive()) continue;
        const bool joined = m_joinMemberList.Contains(member->UniqueID());
        // The absorb, regeneration and quick flags still describe the last action, so they may be
        // credited only to the member who made it.
        const bool isBefore = m_actionMemberBefore && m_actionMemberBefore == member;
        Skills chosen = Skills::Empty();
        for (const Ref<ActiveSkill>& passive : member->PassiveSkillList()) {
            // The skill shown can differ from the passive that is tested: the passive decides
            // when, and the result of ParentCharaSkill decides what name appears. A null result
            // hides the passive.
            const Ref<ActiveSkill> shown = ParentCharaSkill(*member, *passive);
            if (!shown) continue;
            bool select = false;
            const T trigger = passive->trigger;
            switch (passive->effect) {
                case K::eHP_ABSORB:
                case K::eELEMENT_ATTACK_HP_ABSORB: select = isBefore && m_isAbsorbFlag; break;
                case K::eACTIONTURN:
                    select = m_isQuickFlagList.Contains(passive->id) && isBefore &&
                             (trigger != T::eHP_MAX || m_actionMemberBefore->HPRate() >= 1.0f);
                    break;
                case K::eHP_REGENE: select = isBefore && m_isHPRegeneFlag; break;
                case K::eSP_REGENE: select = isBefore && m_isSPRegeneFlag; break;
                default: {
                    const float rate = member->HPRate();
                    const float before = member->HPRateBefore();
                    switch (trigger) {
                        case T::eHP_MAX:
                        case T::eATTACK_HPMAX:
                        case T::eITEM_ATTACK_HPMAX:
                        case T::eATTACK_ITEM_ATTACK_HPMAX:
                            // The condition has to be newly met. Going from 0.8 to 1.0 shows the
                            // passive; staying at 1.0 next turn does not, unless the member has
                            // just joined or the battle is in its first turns. The half and dying
                            // cases below work the same way at 0.5 and 0.25.
                            select = rate >= 1.0f && (before < 1.0f || joined || early);
                            break;
                        case T::eATTACK_HPHALF:
                        case T::eDAMAGED_HPHALF:
                        case T::eITEM_ATTACK_HPHALF:
                        case T::eATTACK_ITEM_ATTACK_HPHALF:
                        case T::eDAMAGED_HPHALF_PHYSICS:
                        case T::eDAMAGED_HPHALF_MAGIC:
                            select = rate <= 0.5f && (before > 0.5f || joined || early);
                            break;
                        case T::eATTACK_HPDYING:
                        case T::eDAMAGED_HPDYING:
                        case T::eDAMAGED_HPDYING_PHYSICS:
                        case T::eDAMAGED_HPDYING_MAGIC:
                        case T::eITEM_ATTACK_HPDYING:
                        case T::eATTACK_ITEM_ATTACK_HPDYING:
                            select = member->IsNearDeath() && (before > 0.25f || joined || early);
                            break;
                        case T::eBATTLE_START:
                            select = joined || (battle.AdventBattleTurn() < 1 && battle.BattleLogTurn() < 3);
                            break;
                        default: break;
                    }
                }
            }
            if (select) chosen.Add(shown);
        }
        if (chosen.empty()) continue;
        m_passiveSkillMemberList.Add(member->UniqueID());
        m_passiveSkillDic[member->UniqueID()] = chosen;
    }
    // Takes the HP snapshot for the coming action. It has to follow the loop above, which still
    // compares against the old one, and come before the action, because EffectCinemaSecondHalf
    // tells from it who has lost HP.
    for (const auto& [id, member] : battle.MemberList) member->SetHPBefore(member->HP());
    Append(kPassiveReserve);
    // Cleared only now, after the loop above has read them, so that the action about to run starts
    // with clean flags.
    m_isCoverFlag = m_isCritical = m_isAbsorbFlag = m_isHPRegeneFlag = m_isSPRegeneFlag = m_isBuffDeleteFlag = false;
    m_isQuickFlagList.clear();
    m_isAddStateList.clear();
    battle.ClearActionFlags();
}

// Walks the tutorial talks in order: a talk is due when the step before it is done and its own is
// not, and some also wait for the right side to act. It stages at most one talk. True means the
// talk has taken the turn, so the caller removes the marker and returns without an action.
bool BattleTurnBuilder::BattleLog_ADV(const Member& actor) {
    auto talk = [&](eTutorial step) {
        Write("@CinemaWait\n@ADVTalk      {0}\n", EnumName(step));
        return true;
    };
    using TU = eTutorial;
    if (Done(TU::Main04_Battle002) && !Done(TU::Main04_Battle003)) return talk(TU::Main04_Battle003);
    if (Done(TU::Main04_Battle004) && !Done(TU::Main04_Battle006) && actor->IsEnemy())
        return talk(TU::Main04_Battle006);
    if (Done(TU::Main04_Battle006) && !Done(TU::Main04_Battle007) && actor->IsChara())
        return talk(TU::Main04_Battle007);
    if (Done(TU::Main04_Battle007) && !Done(TU::Main04_Battle008) && actor->IsEnemy())
        return talk(TU::Main04_Battle008);
    if (Done(TU::Main04_Battle008) && !Done(TU::Main04_Battle009) && actor->IsChara()) {
        Member leader;
        for (const auto& [id, member] : m_battleData->MemberList)
            if (member->IsLeader()) {
                leader = member;
                break;
            }
        // The talk is held back until the leader is near death; until then the battle goes on as
        // usual.
        if (!leader || !leader->IsNearDeath()) return false;
        talk(TU::Main04_Battle009);
        Append("@CinemaInit\n");
        int i = 0;
        for (const auto& [id, member] : m_battleData->MemberList) {
            // Only party members without a BattleObject are brought in here; those that have one
            // are already on the field.
            if (!member->IsChara() || member->BattleObject) continue;
            Write("@JoinNPCCreate\t    {0}, {1}\n", member->UniqueID(), 100);
            Write("@CinemaSetRegister\t@TargetMember{0}, {1}\n", i++, member->UniqueID());
        }
        Write("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tJoinMember\n", i);
        return true;
    }
    if (Done(TU::Main04_Battle009) && !Done(TU::Main04_Battle009_2)) return talk(TU::Main04_Battle009_2);
    if (Done(TU::Main04_Battle009_2) && !Done(TU::Main04_Battle010)) {
        // One party member below full HP is enough to put this talk off, and a fallen one counts
        // as below full.
        for (const auto& [id, member] : m_battleData->MemberList)
            if (!member->IsEnemy() && member->HPRate() < 1.0f) return false;
        return talk(TU::Main04_Battle010);
    }
    return false;
}

// Closes an action in two depths. A start skill or a reservation stops at one of the early
// returns, so it costs the actor no action time or cooldown and brings no regeneration or state
// update. Only an ordinary turn reaches the part below them. The passive display comes first
// because it reads the flags and HP that this action left behind.
void BattleTurnBuilder::EndTurn(const Member& actor) {
    EffectCinemaSecondHalf(actor);
    MultiPlay_BattleData& battle = *m_battleData;
    battle.SetLastAttackID(actor->UniqueID());
    StateUpdateAdd();
    if (battle.StartSkillFlag()) {
        battle.SetStartSkillFlag(false);
        return;
    }
    // This is where a served skill reservation is spent. Skills are checked before items, in the
    // order BuildNextTurn uses, so the count that moves is the one whose entry was being served.
    if (battle.SkillCount() < battle.InterruptSkillList.Count()) {
        battle.SetSkillCount(battle.SkillCount() + 1);
        return;
    }
    if (battle.ItemCount() < battle.InterruptItemList.Count()) {
        battle.SetItemCount(battle.ItemCount() + 1);
        return;
    }
    RegeneLog(actor);
    StateUpdate(actor);
    float rate = GetStateRate(EAbnormalStateTarget::eSPD, *actor);
    m_isQuickFlagList.clear();
    for (const Ref<ActiveSkill>& passive : actor->PassiveSkillList()) {
        if (passive->effect != K::eACTIONTURN) continue;
        // The condition is tested before the draw, so a passive that is not allowed uses up no
        // random number.
        const bool allowed = passive->trigger == T::eANYTIME ||
                             (passive->trigger == T::eATTACK_CRITICAL && CriticalCheack(actor)) ||
                             (passive->trigger == T::eHP_MAX && actor->HPRate() >= 1.0f);
        if (!allowed) continue;
        // The first draw that succeeds ends the loop, so the time is halved at most once however
        // many such passives the actor has. With a rate of 1.0, an ActionTime of 4.0 becomes 4.5
        // instead of 5.0. The stored id lets the next turn show the passive.
        if (m_random.Value() <= passive->effectValue) {
            m_isQuickFlagList.Add(passive->id);
            rate *= 0.5f;
            break;
        }
    }
    actor->SetActionTime(actor->ActionTime() + rate);
    actor->SetActionTurn(actor->ActionTurn() + 1.0f);
    const int slots = actor->ActiveSkillList().Count();
    for (int slot = 0; slot < slots; ++slot) actor->SetCoolTime(slot, actor->GetCoolTime(slot) - 1);
    CriticalFlag.reset();
    battle.AdventBattleAddTurn();
}

// Adds the passives that only the finished action can prove, joins them to those of the first half
// and puts the text in place of the marker. It relies on the flags set during the action and on
// the HP snapshot taken before it.
void BattleTurnBuilder::EffectCinemaSecondHalf(const Member& actor) {
    if (!Done(eTutorial::Main12_QuestClear)) return;
    MultiPlay_BattleData& battle = *m_battleData;
    m_effectBattleLog.clear();
    for (const auto& [id, member] : battle.MemberList) {
        if (!member->IsChara() || !member->IsActive()) continue;
        const bool isActor = member == actor;
        const bool lostHP = member->HPBefore() > member->HP();
        Skills chosen = Skills::Empty();
        for (const Ref<ActiveSkill>& passive : member->PassiveSkillList()) {
            const Ref<ActiveSkill> shown = ParentCharaSkill(*member, *passive);
            if (!shown) continue;
            bool select = false;
            const int kind = static_cast<int>(passive->effect);
            if (passive->effect == K::eDAMAGE_RATE) {
                switch (passive->trigger) {
                    case T::eATTACK_HPMAX: select = isActor && member->HPRate() >= 1.0f; break;
                    case T::eATTACK_STRONG: select = isActor && battle.m_isLevelAttackFlag; break;
                    case T::eATTACK_ABNORMALSTATE: select = isActor && battle.m_isTargetAbnormalStateFlag; break;
                    case T::eATTACK_SKILL: select = isActor && battle.m_isSkillFlag; break;
                    // Passives about being hit go to whoever lost HP rather than to the actor,
                    // since the flag alone does not say which member was struck.
                    case T::eDAMAGED_STRONG: select = battle.m_isLevelDamagedFlag && lostHP; break;
                    case T::eRECOVER: select = isActor && battle.m_isRecoverUpFlag; break;
                    case T::eITEM_ATTACK: select = isActor && battle.m_isAttackItemFlag; break;
                    case T::eITEM_RECOVER: select = isActor && battle.m_isRecoverItemFlag; break;
                    case T::eCHAIN: select = isActor && battle.m_isChainSkillFlag; break;
                    case T::eATTACK_DESIGN:
                    case T::eATTACK_DESIGN_RACE: select = isActor && battle.m_isDesignUpFlag; break;
                    default: break;
                }
            } else if (passive->effect == K::eCOVER || passive->effect == K::eCOVER_HPHALF ||
                       passive->effect == K::eCOVER_DYING) {
                select = m_isCoverFlag && lostHP;
            } else if (passive->effect == K::eBUFF_DELETE) {
                select = isActor && m_isBuffDeleteFlag;
            } else if (kind >= static_cast<int>(K::ePHYSICS_ATTACK_TURN_1) &&
                       kind <= static_cast<int>(K::ePHYSICS_ATTACK_TURN_5)) {
                select = isActor && battle.m_isTurnPhysicalAttackUpFlag;
            } else if (kind >= static_cast<int>(K::eMAGIC_ATTACK_TURN_1) &&
                       kind <= static_cast<int>(K::eMAGIC_ATTACK_TURN_5)) {
                select = isActor && battle.m_isTurnMagicAttackUpFlag;
            }
            if (select) chosen.Add(shown);
        }
        if (chosen.empty()) continue;
        if (!m_passiveSkillMemberList.Contains(member->UniqueID())) m_passiveSkillMemberList.Add(member->UniqueID());
        // Appends to what the first half chose. The member list above is checked for duplicates so
        // that a member shown for both reasons gets one entry.
        m_passiveSkillDic[member->UniqueID()].AddRange(chosen);
    }
    int m = 0;
    for (int unique : m_passiveSkillMemberList) {
        const Skills list = m_passiveSkillDic.At(unique);
        if (list.IsNull() || list.empty()) continue;
        if (m_effectBattleLog.find("@CinemaWait") == std::string::npos)
            m_effectBattleLog += "@CinemaWait\n@CinemaInit\n";
        int k = 0;
        auto written = List<int>::Empty();
        for (const Ref<ActiveSkill>& skill : list) {
            // The same skill can be chosen by both halves or through several passives. For ids 7,
            // 9, 7 the names are written at 0 and 1 and the skill count is 2.
            if (written.Contains(skill->id)) continue;
            written.Add(skill->id);
            m_effectBattleLog +=
                Format::Composite("@CinemaSetRegister  @SkillName{0}{1}, {2}\n", m, k, LogText(skill->name));
            ++k;
        }
        m_effectBattleLog += Format::Composite("@CinemaSetRegister\t@TargetMember{0}, {1}\n", m, unique);
        m_effectBattleLog += Format::Composite("@CinemaSetRegister\t@SkillCount{0}, {1}\n", m, k);
        ++m;
    }
    if (m >= 1)
        m_effectBattleLog +=
            Format::Composite("@CinemaSetRegister\t@TargetCount, {0}\n@CinemaPlay\t\t\tBattleEffectStart\n", m);
    // When no passive was chosen the text is empty, so this simply removes the marker. The break
    // covers a replacement that itself contains the marker, which would otherwise keep the loop
    // going forever.
    for (std::size_t at; (at = m_battleLog.find(kPassiveReserve)) != std::string::npos;) {
        m_battleLog.replace(at, kPassiveReserve.size(), m_effectBattleLog);
        if (m_effectBattleLog.find(kPassiveReserve) != std::string::npos) break;
    }
    // The next EffectCinemaFirstHalf credits this turn's flags to this member.
    m_actionMemberBefore = actor;
    m_joinMemberList.clear();
}

// --- Enemy skills, automatic items and reservations

bool BattleTurnBuilder::SkillAttack(Member actor) {
    // The actor is passed by value because a waiting skill reservation replaces it with the member
    // who made that reservation.
    MultiPlay_BattleData& battle = *m_battleData;
    if (battle.SkillCount() < battle.InterruptSkillList.Count()) {
        actor = battle.GetMemberDataFromUniqueID(battle.InterruptSkillList.At(battle.SkillCount()).member);
        if (!actor) return false;
    }
    // Only enemies choose skills by themselves here; a party member's reserved skill goes through
    // InterruptSkillAttack.
    if (actor->IsChara() || Banned(*actor, E::eSTATE_SKILL_BAN)) return false;
    const Skills skills = actor->ActiveSkillList();
    if (skills.empty()) return false;
    const Ref<MultiPlay_EnemyMemberData> enemy = actor->EnemyMemberData();
    if (enemy && enemy->NextSkill() != 0) {
        // A reserved skill that the table lacks is dropped, and the enemy acts as usual.
        if (const Ref<ActiveSkill> next = FindSkill(enemy->NextSkill())) {
            SkillAttackLog(actor, next, 0, true);
            EndTurn(actor);
            return true;
        }
        Log::Problem(Format::Composite("No skill {0} for an enemy's next turn", enemy->NextSkill()));
        enemy->SetNextSkill(0);
    }
    for (int slot = 0; slot < skills.Count(); ++slot) {
        const Ref<ActiveSkill>& skill = skills[slot];
        // Slots are tried in order and the first usable one wins, so an earlier slot has priority.
        // A slot needs a full gauge of 100 and a cooldown of 0 or less.
        if (actor->GetSP(slot) < 100.0f || actor->GetCoolTime(slot) > 0) continue;
        if (battle.GetTargetListSkill(actor, skill, false, m_random).IsNull()) continue;
        if (skill->effect == K::eZONE_CHANGE && battle.Zone() != 0) {
            const Ref<Zone> now = MasterData::Zone ? MasterData::Zone->Find(battle.Zone()) : nullptr;
            const Ref<Zone> next = MasterData::Zone ? MasterData::Zone->Find(Math::ToInt(skill->effectValue)) : nullptr;
            // With a zone already in place, the new one must be known, differ from it and list it
            // in strongZonelist. With zone 0 the skill passes without this check.
            if (!now || !next || now->id == next->id || next->strongZonelist.Contains(now->id)) continue;
        } else if (skill->effect == K::eBURST) {
            // Two limits apply before reinforcements are called. Six entries in the enemy list
            // refuse outright; with fewer, five enemies that are active or still have a drop
            // refuse as well. The chance is drawn only after both have passed.
            if (battle.EnemyMemberList.Count() > 5) continue;
            int present = 0;
            for (const auto& [key, other] : battle.EnemyMemberList)
                if (other->IsActive() || other->DropItem() != 0) ++present;
            if (present > 4) continue;
            if (skill->effectValue < m_random.Value()) continue;
        } else if (skill->effect == K::eESCAPE) {
            // The effect value is the earliest action time for fleeing: with a value of 5, an
            // enemy at 4 passes over the skill and one at 5 may use it.
            if (skill->effectValue > actor->ActionTime()) continue;
        }
        // Set before EndTurn, which lowers it by 1 in this same turn. A cooldown of 3 is thus 2
        // after the skill is used and keeps the slot closed for the enemy's next two ordinary
        // turns.
        actor->SetCoolTime(slot, skill->coolTime);
        SkillAttackLog(actor, skill, slot, false);
        EndTurn(actor);
        return true;
    }
    return false;
}

// Lets a party member use an item by itself. Passives decide by chance which families of item are
// open, the player's item slots supply candidates in priority order, and the first candidate with
// a target and some use is spent. False means nothing was staged and the caller goes on to the
// normal attack.
bool BattleTurnBuilder::ItemUse(const Member& actor) {
    MultiPlay_BattleData& battle = *m_battleData;
    const Ref<MultiPlay_CharaData> player = actor->CharaData();
    const Ref<MultiPlay_BattleCharaData> chara = player ? battle.GetBattleCharaDataFromID(player->ID()) : nullptr;
    // Between these two tutorial steps the bomb is used without asking for a passive, a strategy
    // or a free hand, so the lesson does not depend on chance.
    if (Done(eTutorial::Main04_Battle007) && !Done(eTutorial::Main04_Battle008) && actor->IsChara() && chara) {
        Ref<MultiPlay_InventoryInfo> bomb;
        for (const auto& [id, item] : chara->RckList)
            if (item->DF() == kTutorialBomb) bomb = item;
        if (bomb) {
            ItemUseLog(actor, bomb, false, false, false);
            EndTurn(actor);
            return true;
        }
    }
    if (!actor->IsItemAble() || !chara) return false;
    const int strategy = chara->NowStrategy();
    if (strategy == static_cast<int>(eStrategyKind::eItemBan) ||
        strategy == static_cast<int>(eStrategyKind::eNormalAttack))
        return false;
    bool bomb = false, recovery = false, support = false;
    for (const Ref<ActiveSkill>& passive : actor->PassiveSkillList()) {
        bool* family = passive->effect == K::eAUTO_BOMB      ? &bomb
                       : passive->effect == K::eAUTO_RECOVER ? &recovery
                       : passive->effect == K::eAUTO_SUPPORT ? &support
                                                             : nullptr;
        // Each passive has its own draw, so two for the same family give two chances to open it.
        // Once open, a family is not closed again by a failed draw.
        if (family && m_random.Value() <= passive->effectValue) *family = true;
    }
    if (!bomb && !recovery && !support) return false;
    const List<int> slots = battle.GetItemDF(player->ID());
    auto candidates = List<int>::Empty();
    auto add = [&](auto matches) {
        for (int df : slots)
            if (const Ref<MasterItem> item = MasterData::Item ? MasterData::Item->Find(df) : nullptr;
                item && matches(*item))
                candidates.Add(df);
    };
    // The order of these calls is the order of preference: healing, curing states, bombs, then
    // support. Within a kind, the order of the item slots is kept.
    if (recovery) {
        add([](const MasterItem& item) { return static_cast<int>(item.GEN) == kRecoveryGen; });
        add([](const MasterItem& item) { return static_cast<int>(item.GEN) == kStateRecoveryGen; });
    }
    if (bomb) add([](const MasterItem& item) { return static_cast<int>(item.CATEG) == kBombCategory; });
    if (support) add([](const MasterItem& item) { return static_cast<int>(item.CATEG) == kSupportCategory; });
    for (int df : candidates) {
        // The table needs no null check here, because a df becomes a candidate only after it has
        // been found in that table.
        const Ref<MasterItem> master = MasterData::Item->Find(df);
        for (const auto& [id, entry] : chara->RckList) {
            if (entry->DF() != df || chara->useItemList.Contains(entry->ID())) continue;
            Skills effects = master->GetSkillList(entry->QTY());
            if (effects.IsNull()) effects = Skills::Empty();
            bool usable = true;
            for (const Ref<ActiveSkill>& effect : effects) {
                if (effect->effect != K::eZONE_CHANGE) continue;
                const Ref<Zone> zone =
                    MasterData::Zone ? MasterData::Zone->Find(Math::ToInt(effect->effectValue)) : nullptr;
                usable = zone && battle.Zone() != zone->id && !zone->strongZonelist.Contains(battle.Zone()) &&
                         !zone->weakZonelist.Contains(battle.Zone());
            }
            if (!usable) continue;
            const Members targets = battle.GetTargetListItem(actor, effects, false, m_random);
            if (targets.IsNull()) continue;
            // Applies to items that give states to the own side: at least one target must lack one
            // of the states and hold no stronger one, or the item would be wasted. Items without
            // such an effect count as worthwhile from the start.
            bool worthwhile = true;
            for (const Ref<ActiveSkill>& effect : effects) {
                if (effect->effect != K::eSTATE_GRANT || effect->targetTeam != 0) continue;
                worthwhile = false;
                for (const Member& target : targets)
                    for (const Ref<ActiveSkillBase::SkillState>& st : effect->state) {
                        const Ref<AbnormalState> row =
                            MasterData::AbnormalState ? MasterData::AbnormalState->Find(st->id) : nullptr;
                        if (row && !target->IsState(st->id) && !target->IsStrongState(*row)) worthwhile = true;
                    }
                if (worthwhile) break;
            }
            if (!worthwhile) continue;
            // The entry only proved that the kind is useful. What is spent is the one with the
            // lowest QTY among those of the same DF that are not held and not yet used: of 30, 12
            // and 55, it is the 12.
            Ref<MultiPlay_InventoryInfo> copy;
            for (const auto& [key, other] : chara->RckList)
                if (other->DF() == entry->DF() && other->HLD() == 0 && !chara->useItemList.Contains(other->ID()) &&
                    (!copy || other->QTY() < copy->QTY()))
                    copy = other;
            if (!copy) continue;
            const bool afterAttack = actor->PassiveSkillList().Exists(
                [](const Ref<ActiveSkill>& s) { return s->effect == K::eITEM_AFTER_ATACK; });
            ItemUseLog(actor, copy, false, false, afterAttack);
            // A bomb takes the place of the attack, while any other item is followed by one. With
            // an eITEM_AFTER_ATACK passive, the bomb is followed by an attack too.
            if (static_cast<int>(master->CATEG) != kBombCategory || afterAttack) {
                Append("@CinemaWait\n");
                NormalAttackLog(actor, nullptr);
            }
            EndTurn(actor);
            return true;
        }
    }
    return false;
}

// Returns true even when nothing was staged, since the reservation is spent on both paths. The
// first removes the marker and moves the count itself; the second leaves both to EndTurn.
bool BattleTurnBuilder::InterruptSkillAttack(const Member& actionMember) {
    MultiPlay_BattleData& battle = *m_battleData;
    const MultiPlay_BattleData::InterruptSkill reservation = battle.InterruptSkillList.At(battle.SkillCount());
    const Ref<MultiPlay_CharaMemberData> chara = actionMember->CharaMemberData();
    const Ref<ActiveSkill> skill = chara ? FindSkill(chara->GetActiveSkillID(reservation.skillNO)) : nullptr;
    // A slot that holds no skill, or a gauge that is not full, spends the reservation without an action.
    if (!skill || !actionMember->IsUseSkill(reservation.skillNO)) {
        RemovePassiveReserve();
        battle.SetSkillCount(battle.SkillCount() + 1);
        return true;
    }
    SkillAttackLog(actionMember, skill, reservation.skillNO, false);
    EndTurn(actionMember);
    return true;
}

// Returns false, with nothing staged or spent, when the character or a usable item is gone; the
// caller then drops the reservation.
bool BattleTurnBuilder::InterruptItemUse(const Member& actionMember) {
    if (actionMember->IsEnemy()) return false;
    MultiPlay_BattleData& battle = *m_battleData;
    const MultiPlay_BattleData::InterruptItem reservation = battle.InterruptItemList.At(battle.ItemCount());
    const Ref<MultiPlay_BattleCharaData> chara = battle.GetBattleCharaDataFromID(reservation.chara);
    if (!chara) return false;
    Ref<MultiPlay_InventoryInfo> stack;
    // The reservation names a kind of item, not a certain one, so the choice is made only now: the
    // lowest QTY that is neither held nor already used in this battle.
    for (const auto& [id, item] : chara->RckList)
        if (item->DF() == reservation.df && item->HLD() == 0 && !chara->useItemList.Contains(item->ID()) &&
            (!stack || item->QTY() < stack->QTY()))
            stack = item;
    if (!stack) return false;
    ItemUseLog(actionMember, stack, true, false, false);
    EndTurn(actionMember);
    return true;
}
