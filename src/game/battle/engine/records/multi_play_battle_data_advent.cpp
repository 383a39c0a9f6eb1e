// The score counters of an advent battle and the total they add up to.
#include "engine/base/format.h"
#include "engine/base/math.h"
#include "game/assets/master/master_enemy.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"

using K = EBattleScoreKind;

namespace {

// Finds the battle's advent enemy by walking MemberList and stopping at the first match; null when
// there is none. Both the counting test and the rule lookup below lean on this, so a client
// without a marked stage decides from the record alone.
Ref<MultiPlay_EnemyMemberData> AdventEnemyOf(const MultiPlay_BattleData& battle) {
    for (const auto& [id, member] : battle.MemberList)
        if (const Ref<MultiPlay_EnemyMemberData> enemy = member->IsEnemy() ? member->EnemyMemberData() : nullptr;
            enemy && enemy->IsAdventBattle())
            return enemy;
    return nullptr;
}

// A master outside the battle has no stage that fetched the ranking: it takes the owner's, and the boss of the record.
Rows<::AdventBattleScore> RulesOf(const MultiPlay_BattleData& battle, K kind) {
    // Null stands for no rules: either the master table is not there, or neither the stage nor the
    // record holds an advent battle.
    if (!MasterData::AdventBattle) return nullptr;
    int ranking = battle.AdventRankingID;
    int boss = battle.AdventEnemyDF;
    // IsAdventBattle, AdventRankingID and AdventEnemyDF are local and never synced. Where the flag
    // is unset, the ranking comes from the synced key and the boss from the enemy found in the
    // member list.
    if (!battle.IsAdventBattle) {
        const Ref<MultiPlay_EnemyMemberData> enemy = AdventEnemyOf(battle);
        if (!enemy) return nullptr;
        ranking = battle.AdventRankingOfOwner();
        boss = enemy->DF();
    }
    return MasterData::AdventBattle->FindAdventBattleScore(ranking, boss, kind);
}

// Team 0 is passed over and one point of HP is enough to be alive. With no opposing member in the
// list the answer is false, just as when all of them have fallen.
bool IsEnemyLeftAlive(const MultiPlay_BattleData& battle) {
    for (const auto& [id, member] : battle.MemberList)
        if (member->Team() != 0 && member->HP() >= 1) return true;
    return false;
}

}  // namespace

namespace {

// The counters in the order the total walks them.
constexpr K kCounterOrder[] = {
    K::eBOSS_WIN,   K::eTOTAL_DAMAGE, K::eUNDER_MOVE,  K::eALL_CHAR_SURVIVAL, K::eWEAK_ATACK,   K::eCRITICAL_ATACK,
    K::eBIG_DAMAGE, K::eUSE_ITEM,     K::eITEM_FINISH, K::eSKILL_CHAIN,       K::eSKILL_FINISH, K::eCHAR_DEAD,
    K::eOVER_MOVE,  K::eANNIHILATION, K::eSLIP_POISON, K::eSLIP_BURN,         K::eSLIP_FROZEN};

// Must build the same key as AdventBattleCounter in the header: counters are written through this
// one and read through that one, so a change to only one side would leave each read missing what
// was written.
std::string CounterKey(K kind) {
    return "ABS" + std::to_string(static_cast<int>(kind));
}

}  // namespace

// The gate of the counting methods. It is wider than IsAdventBattle, so that a master outside the
// battle also counts; what needs the local stage asks for IsAdventBattle itself.
bool MultiPlay_BattleData::IsAdventCounted() const {
    return IsAdventBattle || AdventEnemyOf(*this);
}

void MultiPlay_BattleData::SetCounter(K kind, int value) {
    SetData(CounterKey(kind), value);
}

void MultiPlay_BattleData::AddCounter(K kind, int amount) {
    SetCounter(kind, AdventBattleCounter(kind) + amount);
}

namespace {

// The turn-order bar's count of every participant follows the owner's battle through the room.
void SendTurnCount(const MultiPlay_BattleData& battle) {
    if (const Ref<MultiPlay_CharaData> owner = battle.OwnerCharaData())
        BattleTurnIconManger::UpdateCountRPC(owner->ID(), battle.AdventBattleTurn());
}

}  // namespace

void MultiPlay_BattleData::AdventBattleInit() {
    // Set before the send below, which reads the turn back from the record.
    SetAdventBattleTurn(0);
    SendTurnCount(*this);
    // All counters start at 0 but two. eALL_CHAR_SURVIVAL holds 1 until a death clears it, and
    // eUNDER_MOVE runs one ahead of the turns counted.
    for (const K kind : kCounterOrder)
        SetCounter(kind, kind == K::eUNDER_MOVE || kind == K::eALL_CHAR_SURVIVAL ? 1 : 0);
    AdventBattleSelectChara();
}

void MultiPlay_BattleData::AdventBattleSelectChara() {
    // AdventSelectMemberList is local, and the total that reads it is 0 without this flag, so
    // other clients have no use for filling it.
    if (!IsAdventBattle) return;
    const Rows<::AdventBattleScore> rules = RulesOf(*this, K::eUSE_CHAR);
    if (rules.IsNull()) return;
    for (const auto& [id, member] : MemberList) {
        if (member->Team() == 1) continue;
        const Ref<MultiPlay_CharaMemberData> chara = member->CharaMemberData();
        if (!chara) continue;
        // The Contains test lets this run both at the start and at the finish: a DF already listed
        // is not added again, and two members with the same DF count once.
        for (const Ref<::AdventBattleScore>& rule : rules)
            if (chara->DF() == rule->border && !AdventSelectMemberList.Contains(chara->DF()))
                AdventSelectMemberList.Add(chara->DF());
    }
}

// The counters live with the battle record of the client that raises them; the master raises those of the turns it
// builds, so that a new master goes on from the synced turn count.
void MultiPlay_BattleData::AdventBattleAddTurn() {
    // Raised ahead of the advent test, so the synced turn count moves in every battle this is
    // called for.
    SetAdventBattleTurn(AdventBattleTurn() + 1);
    // A master with no stage of the battle counts its turns, and the players' bars hear of them through the room.
    if (!IsAdventBattle) SendTurnCount(*this);
    if (!IsAdventCounted()) return;
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
        IsAdventBattle && hud && hud->m_turnManager)
        hud->m_turnManager->UpdateCount(AdventBattleTurn());
    // Both rise by one a turn but start apart: after three turns eUNDER_MOVE reads 4 and
    // eOVER_MOVE reads 3.
    AddCounter(K::eUNDER_MOVE, 1);
    AddCounter(K::eOVER_MOVE, 1);
}

void MultiPlay_BattleData::AdventBattleAddDamage(const MultiPlay_BattleMemberData& actionMember,
                                                 const MultiPlay_BattleMemberData& targetMember, int damage) {
    // Both sides are tested, so a member of team 0 who hits its own team adds nothing.
    if (IsAdventCounted() && actionMember.Team() != 1 && targetMember.Team() != 0) AddCounter(K::eTOTAL_DAMAGE, damage);
}

void MultiPlay_BattleData::AdventBattleOneDamage(const MultiPlay_BattleMemberData& actionMember,
                                                 const MultiPlay_BattleMemberData& targetMember, int damage) {
    if (!IsAdventCounted() || actionMember.Team() == 1 || targetMember.Team() == 0) return;
    const Rows<::AdventBattleScore> rules = RulesOf(*this, K::eBIG_DAMAGE);
    // Adds one for each rule whose border the hit reaches, not one a hit: with borders of 1000 and
    // 5000, a hit of 6000 adds 2 and one of 1000 adds 1.
    for (const Ref<::AdventBattleScore>& rule : rules)
        if (rule->border <= damage) AddCounter(K::eBIG_DAMAGE, 1);
}

void MultiPlay_BattleData::AdventBattleCritical(const MultiPlay_BattleMemberData& actionMember, bool isCritical) {
    if (IsAdventCounted() && actionMember.Team() != 1 && isCritical) AddCounter(K::eCRITICAL_ATACK, 1);
}

void MultiPlay_BattleData::AdventBattleWeak(const MultiPlay_BattleMemberData& actionMember, int eleDef) {
    if (IsAdventCounted() && eleDef < 0 && actionMember.Team() != 1) AddCounter(K::eWEAK_ATACK, 1);
}

void MultiPlay_BattleData::AdventBattleUseItem(const MultiPlay_BattleMemberData& actionMember) {
    if (IsAdventCounted() && actionMember.Team() != 1) AddCounter(K::eUSE_ITEM, 1);
}

void MultiPlay_BattleData::AdventBattleSkillChain(const MultiPlay_BattleMemberData& actionMember) {
    // Counts at exactly five, so a call with the chain at four or at six adds nothing.
    if (IsAdventCounted() && actionMember.Team() != 1 && SkillChainCount() == 5) AddCounter(K::eSKILL_CHAIN, 1);
}

void MultiPlay_BattleData::AdventBattleBreak(K score) {
    // Set to 1 rather than added to, so a repeated call with the enemies down changes nothing.
    if (IsAdventCounted() && !IsEnemyLeftAlive(*this)) SetCounter(score, 1);
}

void MultiPlay_BattleData::AdventBattleSlip(K score, const MultiPlay_BattleMemberData& targetMember, int damage) {
    if (IsAdventCounted() && targetMember.Team() == 1) AddCounter(score, damage);
}

void MultiPlay_BattleData::AdventBattleDeadChara(const MultiPlay_BattleMemberData& actionMember) {
    if (IsAdventCounted() && actionMember.Team() != 1 && actionMember.HP() < 1) AddCounter(K::eCHAR_DEAD, 1);
}

void MultiPlay_BattleData::AdventBattleAllSurvival() {
    // Only ever clears the flag. eCHAR_DEAD is never lowered while the battle runs, so a character
    // revived later does not win the bonus back.
    if (IsAdventCounted() && AdventBattleCounter(K::eCHAR_DEAD) > 0) SetCounter(K::eALL_CHAR_SURVIVAL, 0);
}

void MultiPlay_BattleData::AdventBattleAnnihilation() {
    if (!IsAdventCounted()) return;
    bool anyAlive = false;
    for (const auto& [id, member] : MemberList)
        if (member->Team() != 1 && member->HP() > 0) anyAlive = true;
    // Giving up counts as a defeat even with members still standing.
    if (IsAdventBattleGiveup || !anyAlive) SetCounter(K::eANNIHILATION, 1);
}

// The characters of the party side are counted once more here, each once: a friend who joined played no opening and
// counted none at the start, and a party that came in later fought all the same, as the result's rows show it.
int MultiPlay_BattleData::AdventBattleFinish() {
    // These steps write what the total reads, so they all come before AdventBattleCalculate.
    AdventBattleAllSurvival();
    AdventBattleBreak(K::eBOSS_WIN);
    AdventBattleAnnihilation();
    AdventBattleSelectChara();
    return AdventBattleCalculate();
}

int MultiPlay_BattleData::AdventBattleCalculate() const {
    if (!IsAdventBattle) return 0;
    const Rows<::AdventBattleScore> rows = RulesOf(*this, K::eNONE);
    int total = 0;
    // eUSE_CHAR has no counter and is absent from kCounterOrder, so its rows are summed here from
    // the listed characters.
    for (const Ref<::AdventBattleScore>& rule : rows)
        if (rule->eKind == K::eUSE_CHAR)
            for (int id : AdventSelectMemberList)
                if (id == rule->border) total += Math::ToInt(rule->score);
    for (const K kind : kCounterOrder)
        for (const Ref<::AdventBattleScore>& rule : rows) {
            const int counter = AdventBattleCounter(kind);
            if (rule->eKind != kind) continue;
            // These two multiply the total instead of adding to it, so they wait for the second
            // pass, when the sum is complete.
            if (rule->eKind == K::eOVER_MOVE || rule->eKind == K::eANNIHILATION || rule->eKind == K::eUSE_CHAR)
                continue;
            if (rule->eKind == K::eUNDER_MOVE) {
                if (counter < rule->border) total += Math::ToInt(rule->score);
            } else {
                total += Math::ToInt(static_cast<float>(counter) * rule->score);
            }
        }
    // The multipliers apply in kCounterOrder, eOVER_MOVE before eANNIHILATION, each on the
    // converted result of the last. A sum of 1000 with both scores at 0.5 goes to 500, then to
    // 250.
    for (const K kind : kCounterOrder)
        for (const Ref<::AdventBattleScore>& rule : rows) {
            const int counter = AdventBattleCounter(kind);
            if (rule->eKind != kind) continue;
            if (rule->eKind == K::eOVER_MOVE && counter >= rule->border)
                total = Math::ToInt(static_cast<float>(total) * rule->score);
            if (rule->eKind == K::eANNIHILATION && counter >= 1)
                total = Math::ToInt(static_cast<float>(counter * total) * rule->score);
        }
    return total < 0 ? 0 : total;
}

std::string MultiPlay_BattleData::AdventBattleScore(const ::AdventBattleScore& masterScore) const {
    const K kind = masterScore.eKind;
    const int count = AdventBattleCounter(kind);
    std::string text;
    float value = 0;
    for (const Ref<::AdventBattleScore>& rule : RulesOf(*this, kind)) {
        if (kind == K::eUNDER_MOVE || kind == K::eOVER_MOVE) {
            // Several move rules can share a kind, so the row is matched by score and border, and
            // others are skipped without reaching the break.
            if (rule->score != masterScore.score || rule->border != masterScore.border) continue;
            if (kind == K::eOVER_MOVE) text = "×";
            value = rule->score;
        } else if (kind == K::eUSE_CHAR) {
            int sum = 0;
            for (int id : AdventSelectMemberList)
                if (id == rule->border) sum += Math::ToInt(rule->score);
            value = static_cast<float>(sum);
        } else if (kind == K::eANNIHILATION) {
            text = "×";
            value = rule->score;
        } else {
            // Converted to int as in the total, so the row shows the amount that is added there.
            value = static_cast<float>(Math::ToInt(static_cast<float>(count) * rule->score));
        }
        break;
    }
    return text + Format::Number(value);
}

std::string MultiPlay_BattleData::AdventBattleScoreNumStr(const ::AdventBattleScore& score) const {
    if (!score.isDiapNum) return "-";
    const int count = AdventBattleCounter(score.eKind);
    if (score.eKind == K::eUNDER_MOVE) return score.border >= count ? "1" : "0";
    if (score.eKind == K::eOVER_MOVE) return count >= score.border ? "1" : "0";
    return std::to_string(count);
}

std::string MultiPlay_BattleData::AdventBattleScoreName(int kind) const {
    const Rows<::AdventBattleScore> rules = RulesOf(*this, static_cast<K>(kind));
    // A kind without rules gives an empty name, since there is no first row to read.
    return rules.empty() ? std::string() : rules[0]->name;
}
