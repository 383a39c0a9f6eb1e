#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/base/message_pack.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/messages/social/ranking.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/net/api/replies.h"
#include "support/proxied_sandbox.h"
#include "support/records.h"

namespace {

using K = EBattleScoreKind;

// The sample event's boss (enemy 5), fought by a party with リゼット (character 3) and without ノエル (7): 500 for
// her, 3000 for the win, a point a damage, 200 a hit of 100 or more, 1000 for at most nine turns, 50 a weak or critical
// hit, 1000 if all live, -300 a fall, and the total halved from the twenty-first turn on and after a wipe or a give-up.
class AdventScoring : public BattleTest {
protected:
    AdventScoring() {
        AddPlayer(1, 3);
        StartBattle({5});
        m_battle->IsAdventBattle = true;
        m_battle->AdventRankingID = 1;
        m_battle->AdventEnemyDF = 5;
        m_battle->AdventBattleInit();
    }

    void Play(int turns, int damage) {
        for (int turn = 0; turn < turns; ++turn) m_battle->AdventBattleAddTurn();
        m_battle->AdventBattleAddDamage(*Member(0, 1, 0), *Member(1, 1, 0), damage);
    }
};

// A battle as the counters see it, and its total worked out by hand from the rules above.
struct Fought {
    const char* what;
    int turns;
    std::vector<int> hits;
    int weak = 0;
    int critical = 0;
    int falls = 0;  // party members who fall, the first ones
    bool bossDown = false;
    bool givenUp = false;
    int total = 0;
};

class AdventTotals : public AdventScoring, public testing::WithParamInterface<Fought> {};

TEST_P(AdventTotals, TheFinishReportAddsTheRulesThatHold) {
    const Fought& battle = GetParam();
    for (int turn = 0; turn < battle.turns; ++turn) m_battle->AdventBattleAddTurn();
    for (const int hit : battle.hits) {
        m_battle->AdventBattleAddDamage(*Member(0, 1, 0), *Member(1, 1, 0), hit);
        m_battle->AdventBattleOneDamage(*Member(0, 1, 0), *Member(1, 1, 0), hit);
    }
    for (int i = 0; i < battle.weak; ++i) m_battle->AdventBattleWeak(*Member(0, 1, 1), -40);
    for (int i = 0; i < battle.critical; ++i) m_battle->AdventBattleCritical(*Member(0, 1, 2), true);
    for (int i = 0; i < battle.falls; ++i) {
        PartyMember(1, i)->SetHP(0);
        m_battle->AdventBattleDeadChara(*Member(0, 1, i));
        m_battle->AdventBattleAllSurvival();
    }
    if (battle.bossDown) Enemy(0)->SetHP(0);
    m_battle->IsAdventBattleGiveup = battle.givenUp;
    // What the finish report runs, in its order.
    m_battle->AdventBattleAllSurvival();
    m_battle->AdventBattleBreak(K::eBOSS_WIN);
    m_battle->AdventBattleAnnihilation();
    EXPECT_EQ(m_battle->AdventBattleCalculate(), battle.total);
}

INSTANTIATE_TEST_SUITE_P(SampleBoss, AdventTotals,
                         testing::Values(
                             // 500 + 3000 + 580 + 2 × 200 + 1000 + 2 × 50 + 50 + 1000
                             Fought{"a quick win", 6, {250, 250, 80}, 2, 1, 0, true, false, 6630},
                             // 500 + 3000 + 300 + 200 + 1000 + 1000
                             Fought{"nine turns are quick", 9, {300}, 0, 0, 0, true, false, 6000},
                             Fought{"ten are not", 10, {300}, 0, 0, 0, true, false, 5000},
                             // 500 + 3000 + 150 + 200 + 1000 - 300, and no survival
                             Fought{"a fall", 5, {150}, 0, 0, 1, true, false, 4550},
                             // (500 + 3000 + 240 + 400 + 1000) × 0.5
                             Fought{"the twenty-first turn halves", 21, {120, 120}, 0, 0, 0, true, false, 2570},
                             Fought{"the twentieth does not", 20, {120, 120}, 0, 0, 0, true, false, 5140},
                             // (500 + 90 + 1000 - 3 × 300) × 0.5, the boss standing
                             Fought{"a wipe", 8, {90}, 0, 0, 3, false, false, 345},
                             // (500 + 200 + 200 + 1000 + 1000) × 0.5
                             Fought{"a give-up", 3, {200}, 0, 0, 0, false, true, 1450},
                             // 500 - 900 = -400, halved twice to -100, reported as 0
                             Fought{"never below nothing", 30, {}, 0, 0, 3, false, true, 0}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             std::ranges::replace_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

TEST_F(AdventScoring, OnlyThePartysHitsOnTheEnemiesCount) {
    m_battle->AdventBattleAddDamage(*Member(1, 1, 0), *Member(0, 1, 0), 500);
    m_battle->AdventBattleOneDamage(*Member(1, 1, 0), *Member(0, 1, 0), 500);
    m_battle->AdventBattleAddDamage(*Member(0, 1, 0), *Member(0, 1, 1), 500);
    m_battle->AdventBattleWeak(*Member(1, 1, 0), -40);
    m_battle->AdventBattleCritical(*Member(1, 1, 0), true);
    m_battle->AdventBattleWeak(*Member(0, 1, 0), 0);
    for (const K kind : {K::eTOTAL_DAMAGE, K::eBIG_DAMAGE, K::eWEAK_ATACK, K::eCRITICAL_ATACK})
        EXPECT_EQ(m_battle->AdventBattleCounter(kind), 0) << static_cast<int>(kind);
}

TEST_F(AdventScoring, TheScreensShowEachRulesPointsAndCount) {
    Play(6, 250);
    m_battle->AdventBattleOneDamage(*Member(0, 1, 0), *Member(1, 1, 0), 250);
    const auto rule = [](K kind) { return MasterData::AdventBattle->FindAdventBattleScore(1, 5, kind)[0]; };
    const std::tuple<K, std::string, std::string> rows[] = {
        {K::eBOSS_WIN, "0", "-"},        {K::eTOTAL_DAMAGE, "250", "250"},     {K::eBIG_DAMAGE, "200", "1"},
        {K::eUNDER_MOVE, "1000", "1"},   {K::eALL_CHAR_SURVIVAL, "1000", "-"}, {K::eOVER_MOVE, "×0.5", "0"},
        {K::eANNIHILATION, "×0.5", "-"}, {K::eUSE_CHAR, "500", "-"},
    };
    for (const auto& [kind, points, count] : rows) {
        EXPECT_EQ(m_battle->AdventBattleScore(*rule(kind)), points) << static_cast<int>(kind);
        EXPECT_EQ(m_battle->AdventBattleScoreNumStr(*rule(kind)), count) << static_cast<int>(kind);
    }
    EXPECT_EQ(m_battle->AdventBattleScoreName(static_cast<int>(K::eUNDER_MOVE)), "速攻撃破");
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 500 + 250 + 200 + 1000 + 1000);
}

// Two players whose parties both have リゼット fight the boss: the host counted her at the start, the friend who joined
// played no opening and counted nobody. Both finish with her 500 once, as the result's row shows it (500, 1), where the
// friend's total lacked it and the ranking booked the friend 500 less than the host for the same battle.
TEST_F(AdventScoring, AFriendWhoJoinedScoresTheCharacterRulesOnceAsTheHostAndTheResultsRowDo) {
    AddPlayer(2, 3);
    StartBattle({5});
    m_battle->IsAdventBattle = true;
    m_battle->AdventRankingID = 1;
    m_battle->AdventEnemyDF = 5;
    m_battle->AdventBattleInit();
    ASSERT_EQ(m_battle->AdventSelectMemberList, List<int>{3}) << "リゼット stands in both parties and counts once";
    Play(4, 120);
    Enemy(0)->SetHP(0);
    const MultiPlay_BattleData host = *m_battle;
    MultiPlay_BattleData joined = *m_battle;
    joined.AdventSelectMemberList.Clear();
    const int total = MultiPlay_BattleData(host).AdventBattleFinish();
    // 500 for リゼット, 3000 for the win, 120 damage, 1000 for a quick win and 1000 as all live
    EXPECT_EQ(total, 500 + 3000 + 120 + 1000 + 1000);
    EXPECT_EQ(joined.AdventBattleFinish(), total) << "the friend's total";
    EXPECT_EQ(joined.AdventBattleScore(*MasterData::AdventBattle->FindAdventBattleScore(1, 5, K::eUSE_CHAR)[0]), "500");
}

// Each counter of the party's deeds counts only what the party does, and only at its own threshold; the finishes count
// only once no enemy stands, and slips only the enemies' wounds.
TEST_F(AdventScoring, EachCounterCountsThePartysDeedsAtItsOwnThreshold) {
    const auto party = [&] { return *Member(0, 1, 0); };
    const auto boss = [&] { return *Member(1, 1, 0); };
    const auto counter = [&](K kind) { return m_battle->AdventBattleCounter(kind); };
    m_battle->AdventBattleAddDamage(boss(), boss(), 500);
    m_battle->AdventBattleOneDamage(boss(), boss(), 500);
    EXPECT_EQ(counter(K::eTOTAL_DAMAGE), 0) << "an enemy's blow on its own side";
    EXPECT_EQ(counter(K::eBIG_DAMAGE), 0);
    m_battle->AdventBattleOneDamage(party(), boss(), 99);
    EXPECT_EQ(counter(K::eBIG_DAMAGE), 0) << "below the border of 100";
    m_battle->AdventBattleOneDamage(party(), boss(), 100);
    EXPECT_EQ(counter(K::eBIG_DAMAGE), 1) << "at the border";
    m_battle->AdventBattleCritical(party(), false);
    EXPECT_EQ(counter(K::eCRITICAL_ATACK), 0) << "a blow that is no critical";
    m_battle->AdventBattleCritical(party(), true);
    EXPECT_EQ(counter(K::eCRITICAL_ATACK), 1);
    m_battle->AdventBattleUseItem(boss());
    EXPECT_EQ(counter(K::eUSE_ITEM), 0) << "the boss's item";
    m_battle->AdventBattleUseItem(party());
    EXPECT_EQ(counter(K::eUSE_ITEM), 1);
    for (const int chain : {4, 6, 5}) {
        m_battle->SetSkillChainCount(chain);
        m_battle->AdventBattleSkillChain(party());
    }
    m_battle->AdventBattleSkillChain(boss());
    EXPECT_EQ(counter(K::eSKILL_CHAIN), 1) << "only a chain of exactly five, by the party";
    m_battle->AdventBattleSlip(K::eSLIP_BURN, party(), 40);
    m_battle->AdventBattleSlip(K::eSLIP_BURN, boss(), 30);
    m_battle->AdventBattleSlip(K::eSLIP_FROZEN, boss(), 20);
    EXPECT_EQ(counter(K::eSLIP_BURN), 30) << "only the boss's burns";
    EXPECT_EQ(counter(K::eSLIP_FROZEN), 20);
    PartyMember(1, 1)->SetHP(1);
    m_battle->AdventBattleDeadChara(*Member(0, 1, 1));
    m_battle->AdventBattleDeadChara(party());
    EXPECT_EQ(counter(K::eCHAR_DEAD), 0) << "members still standing";

    Enemy(0)->SetHP(1);
    m_battle->AdventBattleBreak(K::eSKILL_FINISH);
    EXPECT_EQ(counter(K::eSKILL_FINISH), 0) << "the boss stands at one HP";
    Enemy(0)->SetHP(0);
    m_battle->AdventBattleBreak(K::eITEM_FINISH);
    EXPECT_EQ(counter(K::eITEM_FINISH), 1);
    EXPECT_EQ(counter(K::eSKILL_FINISH), 0) << "each finish is its own";
    m_battle->AdventBattleAnnihilation();
    EXPECT_EQ(counter(K::eANNIHILATION), 0) << "the party stands";
}

// Outside an advent battle the turns are counted for the bar alone, nothing else counts, and there is no total.
TEST_F(AdventScoring, AnotherBattleCountsOnlyItsTurns) {
    m_battle->IsAdventBattle = false;
    m_battle->AdventBattleAddTurn();
    m_battle->AdventBattleAddTurn();
    EXPECT_EQ(m_battle->AdventBattleTurn(), 2);
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eUNDER_MOVE), 1);
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eOVER_MOVE), 0);
    m_battle->AdventBattleAddDamage(*Member(0, 1, 0), *Member(1, 1, 0), 500);
    m_battle->AdventBattleUseItem(*Member(0, 1, 0));
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eTOTAL_DAMAGE), 0);
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eUSE_ITEM), 0);
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 0);
}

TEST_F(AdventScoring, TheCountersTravelWithTheRecordToTheOwnersClient) {
    Play(3, 500);
    const MultiPlay_BattleData copy(m_battle->ToDictionary(false));
    EXPECT_EQ(copy.AdventBattleCounter(K::eTOTAL_DAMAGE), 500);
    EXPECT_EQ(copy.AdventBattleCounter(K::eUNDER_MOVE), 4);
}

// The room's master may be a friend who stands in the field outside the battle: its copy of the record has no stage
// that marked it or fetched the ranking, and it builds the turns all the same. It counts them by the record's boss and
// the owner's ranking, where the host's result showed 総ダメージ 0 and 100以上のダメージ 0 after a boss it felled.
TEST_F(AdventScoring, AMasterOutsideTheBattleCountsTheTurnsItBuilds) {
    Enemy(0)->SetIsAdventBattle(true);
    m_battle->SetAdventRankingOfOwner(1);
    MultiPlay_BattleData master(m_battle->ToDictionary(false));
    ASSERT_FALSE(master.IsAdventBattle);
    for (int turn = 0; turn < 3; ++turn) master.AdventBattleAddTurn();
    const auto& party = *master.MemberList.At(Member(0, 1, 0)->UniqueID());
    const auto& boss = *master.MemberList.At(Member(1, 1, 0)->UniqueID());
    master.AdventBattleAddDamage(party, boss, 250);
    master.AdventBattleOneDamage(party, boss, 250);
    master.AdventBattleWeak(party, -40);
    m_battle->UpdateFromDictionary(master.ToDictionary(false));
    const auto rule = [](K kind) { return MasterData::AdventBattle->FindAdventBattleScore(1, 5, kind)[0]; };
    const std::tuple<K, std::string, std::string> rows[] = {
        {K::eTOTAL_DAMAGE, "250", "250"},
        {K::eBIG_DAMAGE, "200", "1"},
        {K::eWEAK_ATACK, "50", "1"},
        {K::eUNDER_MOVE, "1000", "1"},
    };
    for (const auto& [kind, points, count] : rows) {
        EXPECT_EQ(m_battle->AdventBattleScore(*rule(kind)), points) << static_cast<int>(kind);
        EXPECT_EQ(m_battle->AdventBattleScoreNumStr(*rule(kind)), count) << static_cast<int>(kind);
    }
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eUNDER_MOVE), 4);

    // A battle without an advent enemy counts nothing on the master either.
    Enemy(0)->SetIsAdventBattle(false);
    MultiPlay_BattleData other(m_battle->ToDictionary(false));
    other.AdventBattleAddDamage(party, boss, 250);
    EXPECT_EQ(other.AdventBattleCounter(K::eTOTAL_DAMAGE), 250) << "the damage of a battle without an advent enemy";
}

TEST_F(AdventScoring, TurnRulesBordersFactorsAndTheFloor) {
    MasterData::AdventBattle = Record<MasterAdventBattle>(R"(
RankingList:
  - ID: 1
    EnemyList:
      - DF: 5
        ScoreList:
          - {eKind: eUNDER_MOVE, score: 100, border: 5, isDiapNum: true}
          - {eKind: eBIG_DAMAGE, score: 10, border: 1000}
          - {eKind: eBIG_DAMAGE, score: 10, border: 5000}
          - {eKind: eOVER_MOVE, score: 0.5, border: 10}
          - {eKind: eTOTAL_DAMAGE, name: 総ダメージ, score: 0.01, isDiapNum: true}
          - {eKind: eSLIP_POISON, score: -1000})");
    const auto rule = [](K kind) { return MasterData::AdventBattle->FindAdventBattleScore(1, 5, kind)[0]; };
    m_battle->AdventBattleOneDamage(*Member(0, 1, 0), *Member(1, 1, 0), 6000);
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eBIG_DAMAGE), 2);
    for (int turn = 0; turn < 3; ++turn) m_battle->AdventBattleAddTurn();
    // Each big-damage row counts the counter again: 2 × 10 for each of the two.
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 100 + 40) << "under the border after three turns";
    m_battle->AdventBattleAddTurn();
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 40);
    EXPECT_EQ(m_battle->AdventBattleScoreNumStr(*rule(K::eUNDER_MOVE)), "1");
    m_battle->AdventBattleAddTurn();
    EXPECT_EQ(m_battle->AdventBattleScoreNumStr(*rule(K::eUNDER_MOVE)), "0");
    for (int turn = 0; turn < 5; ++turn) m_battle->AdventBattleAddTurn();
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 20) << "the tenth turn halves the total";
    m_battle->AdventBattleAddDamage(*Member(0, 1, 0), *Member(1, 1, 0), 12345);
    EXPECT_EQ(m_battle->AdventBattleScore(*rule(K::eTOTAL_DAMAGE)), "123");
    EXPECT_EQ(m_battle->AdventBattleScoreName(static_cast<int>(K::eTOTAL_DAMAGE)), "総ダメージ");
    m_battle->AdventBattleSlip(K::eSLIP_POISON, *Member(1, 1, 0), 5);
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 0) << "a negative total is reported as 0";
}

// The closing script of an advent battle: the boss's own end cinema or the common one on a victory, the finish
// exchange, the losing side for ResultWait unless the player gave up, and the result; standing members keep their
// states.
TEST_F(AdventScoring, TheClosingScriptShowsTheBossEndTheFinishTheLosingSideAndTheResult) {
    SetTable(MasterData::AbnormalState, "[{id: 3, turn: 3}]");
    const auto close = [&](bool victory) {
        m_battle->SetIsFinish(false);
        m_battle->SetIsResultNow(false);
        BattleTurnBuilder builder{3};
        builder.SetBattleData(m_battle);
        builder.BattleLog_AdventResult(victory);
        EXPECT_TRUE(m_battle->IsFinish());
        EXPECT_TRUE(m_battle->IsResultNow());
        return builder.BattleLog();
    };
    const std::string boss = std::to_string(Member(1, 1, 0)->UniqueID());
    const auto party = [&](int i) { return std::to_string(Member(0, 1, i)->UniqueID()); };
    const std::string wait = "@CinemaPlay\t\t\tResultWait\n@CinemaWait\n@Result\n";

    EXPECT_EQ(close(true),
              "@CinemaWait\n@CinemaInit\n@CinemaPlay\t\t\tBossBattleEnd\n@CinemaWait\n@ResultReadyWait\n"
              "@CinemaInit\n@CinemaSetRegister\t@TargetMember0, " +
                  boss + "\n@CinemaSetRegister\t@TargetCount, 1\n" + wait)
        << "a boss without an end cinema of its own";

    MasterData::Enemy->Find(5)->sBossEndFile = "BossEnd_Dragon";
    const std::string own = close(true);
    EXPECT_NE(own.find("@CinemaPlay\t\t\tBossEnd_Dragon\n@CinemaWait\n@ResultReadyWait\n"), std::string::npos) << own;
    EXPECT_EQ(own.find("BossBattleEnd"), std::string::npos) << own;

    EXPECT_EQ(close(false), "@CinemaWait\n@ResultReadyWait\n@CinemaInit\n@CinemaSetRegister\t@TargetMember0, " +
                                party(0) + "\n@CinemaSetRegister\t@TargetMember1, " + party(1) +
                                "\n@CinemaSetRegister\t@TargetMember2, " + party(2) +
                                "\n@CinemaSetRegister\t@TargetCount, 3\n" + wait)
        << "a defeat shows no boss cinema and lists the party";

    // The states of a standing member go to its record; a fallen member's record keeps its own.
    Member(0, 1, 0)->SetState(3, 2);
    Member(0, 1, 1)->SetState(3, 2);
    PartyMember(1, 1)->SetHP(0);
    m_battle->IsAdventBattleGiveup = true;
    EXPECT_EQ(close(false), "@CinemaWait\n@ResultReadyWait\n@Result\n") << "a given-up battle shows no losing side";
    EXPECT_EQ(PartyMember(1, 0)->GetState(3), 2);
    EXPECT_EQ(PartyMember(1, 1)->GetState(3), 0);
}

}  // namespace

namespace {

// A battle against the event's boss takes the id of the advent ranking that runs now: not of one before or after its
// season, nor of another kind of ranking; a battle without an advent enemy has none, and a refused fetch leaves it.
class AdventRankingFetch : public BattleTest, protected ProxiedSandbox {
protected:
    AdventRankingFetch() {
        AddPlayer(1, 3);
        StartBattle({5});
        m_area = Spawn("{name: Battle, Game_BattleArea_MultiPlay: {}}")->Get<Game_BattleArea_MultiPlay>();
        m_area->SetBattleData(m_battle);
    }

    static Ref<RankingMngInfo> Ranking(Ranking::eRankingType type, Ranking::eRankingState state, int factor) {
        auto ranking = MakeRef<RankingMngInfo>();
        ranking->TYPE = type;
        ranking->STATE = state;
        ranking->FACTOR = factor;
        return ranking;
    }
    void Fetch(int err, List<Ref<RankingMngInfo>> rankings) {
        auto list = MakeRef<RankingInfoList>();
        list->LIST = std::move(rankings);
        m_proxy.Spoil(
            "home/ranking/Summary",
            FaultProxy::Answer(MessagePack::Encode(RankingSummaryResponse{{.ERR = err}, err == 0 ? list : nullptr})));
        const size_t asked = m_proxy.Exchanges("home/ranking/Summary").size();
        const RoutineHandle running = m_area->StartRoutine(m_area->GetRankingCoroutine());
        ASSERT_TRUE(StepUntil([&] { return !running; }));
        m_asked = m_proxy.Exchanges("home/ranking/Summary").size() - asked;
    }

    Handle<Game_BattleArea_MultiPlay> m_area;
    size_t m_asked = 0;
};

TEST_F(AdventRankingFetch, TheIdIsThatOfTheAdventRankingRunningNow) {
    using T = Ranking::eRankingType;
    using S = Ranking::eRankingState;
    Enemy(0)->SetIsAdventBattle(true);
    Fetch(0, {Ranking(T::AdventBattle, S::Before, 4), Ranking(T::AdventBattle, S::Opening, 7),
              Ranking(T::Event, S::Opening, 8), Ranking(T::AdventBattle, S::Finish, 9),
              Ranking(T::AdventBattle, S::Count, 10)});
    EXPECT_TRUE(m_battle->IsAdventBattle);
    EXPECT_EQ(m_battle->AdventEnemyDF, Enemy(0)->DF());
    EXPECT_EQ(m_battle->AdventRankingID, 7);

    Fetch(3, {});
    EXPECT_EQ(m_battle->AdventRankingID, 7) << "a refused fetch leaves the id as it was";
}

TEST_F(AdventRankingFetch, ABattleWithoutAnAdventEnemyHasNoRankingAndAsksForNone) {
    m_battle->AdventRankingID = 7;
    m_battle->AdventEnemyDF = 5;
    Fetch(0, {Ranking(Ranking::eRankingType::AdventBattle, Ranking::eRankingState::Opening, 7)});
    EXPECT_FALSE(m_battle->IsAdventBattle);
    EXPECT_EQ(std::pair(m_battle->AdventRankingID, m_battle->AdventEnemyDF), std::pair(0, 0));
    EXPECT_EQ(m_asked, 0u);
}

}  // namespace
