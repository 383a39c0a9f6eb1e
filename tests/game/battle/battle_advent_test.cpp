#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/assets/master/master_enemy.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "support/records.h"

namespace {

using K = EBattleScoreKind;

// The sample event's boss (enemy 4): 1000 for the win, half a point a damage, 300 under 20 turns, 500 if all live.
class AdventScoring : public BattleTest {
protected:
    AdventScoring() {
        AddPlayer(1, 2);
        StartBattle({4});
        m_battle->IsAdventBattle = true;
        m_battle->AdventRankingID = 1;
        m_battle->AdventEnemyDF = 4;
        m_battle->AdventBattleInit();
    }

    void Play(int turns, int damage) {
        for (int turn = 0; turn < turns; ++turn) m_battle->AdventBattleAddTurn();
        m_battle->AdventBattleAddDamage(*Member(0, 1, 0), *Member(1, 1, 0), damage);
    }
};

TEST_F(AdventScoring, TheTotalAddsTheRulesThatHold) {
    Play(25, 246);
    Enemy(0)->SetHP(0);
    m_battle->AdventBattleAllSurvival();
    m_battle->AdventBattleBreak(K::eBOSS_WIN);
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 1623);
}

TEST_F(AdventScoring, ALossCountsTheDamageAndTheSurvival) {
    Play(25, 122);
    m_battle->AdventBattleBreak(K::eBOSS_WIN);
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 561);
    PartyMember(1, 0)->SetHP(0);
    m_battle->AdventBattleDeadChara(*Member(0, 1, 0));
    m_battle->AdventBattleAllSurvival();
    EXPECT_EQ(m_battle->AdventBattleCalculate(), 61);
}

TEST_F(AdventScoring, TheCountersTravelWithTheRecordToTheOwnersClient) {
    Play(3, 500);
    const MultiPlay_BattleData copy(m_battle->ToDictionary(false));
    EXPECT_EQ(copy.AdventBattleCounter(K::eTOTAL_DAMAGE), 500);
    EXPECT_EQ(copy.AdventBattleCounter(K::eUNDER_MOVE), 4);
}

TEST_F(AdventScoring, TurnRulesBordersFactorsAndTheFloor) {
    MasterData::AdventBattle = Record<MasterAdventBattle>(R"(
RankingList:
  - ID: 1
    EnemyList:
      - DF: 4
        ScoreList:
          - {eKind: eUNDER_MOVE, score: 100, border: 5, isDiapNum: true}
          - {eKind: eBIG_DAMAGE, score: 10, border: 1000}
          - {eKind: eBIG_DAMAGE, score: 10, border: 5000}
          - {eKind: eOVER_MOVE, score: 0.5, border: 10}
          - {eKind: eTOTAL_DAMAGE, name: 総ダメージ, score: 0.01, isDiapNum: true}
          - {eKind: eSLIP_POISON, score: -1000})");
    const auto rule = [](K kind) { return MasterData::AdventBattle->FindAdventBattleScore(1, 4, kind)[0]; };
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

}  // namespace
