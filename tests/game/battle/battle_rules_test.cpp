/*
 * Pins the numbers and choices of the battle rules: damage and healing amounts, turn order, target
 * selection and the effects of states. The fixture sets one hero against one enemy, and each test
 * shapes the two through their PartyMember and Enemy records, which the battle members hero and
 * enemy then reflect. The tests call the builder or m_battle directly rather than playing out a
 * battle. Where an amount depends on chance, the test reseeds the builder's random source so that
 * the result can be repeated.
 */
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/base/math.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "support/records.h"

namespace {

class BattleRules : public BattleTest {
protected:
    // The order counts: the player is added before the battle that names it starts, hero and enemy
    // are looked up once it has started, and the builder gets the battle before any test
    // calculates with it.
    BattleRules() {
        AddPlayer(1, 1, {.hp = 500, .atk = 400, .def = 60, .speed = 50});
        StartBattle({1});
        hero = Member(0, 1, 0);
        enemy = Member(1, 1, 0);
        builder.SetBattleData(m_battle);
    }

    // The enemy with a defence and a resistance of the test's choosing.
    void ShapeEnemy(int def, int resistance) {
        Enemy(0)->SetStats(100, 0, def, def, 100, 0, 0, 10);
        for (int element = 1; element <= 6; ++element) Enemy(0)->SetElement(element, 0);
        // Element 0 is the one the attacks here meet, the others being zeroed. A negative value is
        // a weakness: -50 gives the factor 1.5 that the damage tests expect.
        Enemy(0)->SetElement(0, resistance);
    }

    BattleTurnBuilder builder{7};
    MultiPlay_BattleData::Member hero;
    MultiPlay_BattleData::Member enemy;
};

// Attack 400 and defence 120 give a base of 85; a weakness of 50 makes it 127.5. A critical hit multiplies by 1.2, and
// the spread by 0.95 to 1.05.
TEST_F(BattleRules, NormalAttackDamageFollowsTheFormulaOverTheSpread) {
    ShapeEnemy(120, -50);
    int lowest = 1000, highest = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        builder.Random() = RandomSource(seed);
        // A second source with the same seed repeats the builder's draw. This holds only while the
        // spread is the first number the calculation draws; an earlier draw would shift every
        // expected amount.
        RandomSource copy(seed);
        const int damage = builder.DamageCalculateNormalAttack(hero, enemy, true, false);
        const float spread = copy.Range(0.95f, 1.05f);
        ASSERT_EQ(damage, Math::ToInt(1.2f * (spread * (1.5f * 85.0f)))) << seed;
        lowest = std::min(lowest, damage);
        highest = std::max(highest, damage);
    }
    // The exact limits are 0.95 * 153 = 145.35 and 1.05 * 153 = 160.65, cut to 145 and 160. The
    // narrow bands show that the 300 seeds come close to both ends.
    EXPECT_GE(lowest, 145);
    EXPECT_LE(lowest, 147);
    EXPECT_LE(highest, 160);
    EXPECT_GE(highest, 158);
    EXPECT_EQ(Math::ToInt(1.2f * (1.5f * 85.0f)), 153);
}

TEST_F(BattleRules, SkillDamageHasNoCriticalAndGrowsWithTheChain) {
    ShapeEnemy(120, -50);
    const Ref<ActiveSkill> skill = Record<ActiveSkill>(
        "{id: 9001, name: 一撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE}");
    for (const auto [chain, expected] : {std::pair{0, 121}, {2, 169}}) {
        m_battle->SetSkillChainCount(chain);
        // The lowest spread the source can give is found by trying seeds; each amount follows from its own draw.
        builder.Random() = RandomSource(11);
        RandomSource copy(11);
        const int amount = builder.DamageCalculateSkill(hero, enemy, *skill);
        const int base = Math::ToInt(copy.Range(0.95f, 1.05f) * (1.5f * (1.0f * 85.0f)));
        // Each chain step adds 20 percent of the already truncated base, in whole numbers: 121
        // with a chain of 2 gains 121 * 2 * 20 / 100 = 48, giving 169.
        EXPECT_EQ(amount, base + base * chain * 20 / 100) << chain;
    }
    const int atLowest = Math::ToInt(0.95f * (1.5f * 85.0f));
    EXPECT_EQ(atLowest, 121);
    EXPECT_EQ(atLowest + atLowest * 2 * 20 / 100, 169);
}

TEST_F(BattleRules, ANegativeBaseStaysHarmlessWhateverTheResistance) {
    // A resistance of 150 makes the factor -0.5, which would turn a negative base into positive
    // damage. The result has to stay at the minimum of 1 there too.
    for (const int resistance : {0, 100, 150}) {
        ShapeEnemy(2000, resistance);
        builder.Random() = RandomSource(3);
        EXPECT_EQ(builder.DamageCalculateNormalAttack(hero, enemy, false, false), 1) << resistance;
    }
}

TEST_F(BattleRules, AHealDoesNotSpendTheEndure) {
    // With 30 HP left, the amount of 250 (half of 500) would be fatal if it were taken for damage,
    // and so would use up the endure.
    PartyMember(1, 0)->SetHP(30);
    PartyMember(1, 0)->SetPassiveSkillID(0, 9100);
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9100, name: ふんばり, type: ePASSIVESKILL, effect: eONE_ENDURE, effectValue: 1},
        {id: 9101, name: いやし, effect: eHP_RECOVERY, effectValue: 0.5, targetScope: eONE}])");
    const int heal = builder.DamageCalculateSkill(hero, hero, *FindSkill(9101));
    EXPECT_EQ(heal, 250);
    EXPECT_FALSE(hero->Endured());
}

TEST_F(BattleRules, TurnOrderAlternatesSidesAtEqualWaits) {
    PartyMember(1, 0)->SetActionSpeed(10000);
    Enemy(0)->SetActionSpeed(10000);
    const auto& order = m_battle->GetBattleActionTurnMemberList(false);
    ASSERT_EQ(order.Count(), 16);
    // Equal waits go to team 0 first, so the waits run 1, 1, 2, 2 and so on: entry 5 is team 1 at
    // wait 3.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(order[i].BattleMember->Team(), i % 2) << i;
        EXPECT_FLOAT_EQ(order[i].ActionWait, static_cast<float>(i / 2 + 1)) << i;
    }
    PartyMember(1, 0)->SetActionSpeed(0);
    EXPECT_EQ(m_battle->GetNextActionMemberData(), enemy) << "a speed of 0 waits for ever";
}

TEST_F(BattleRules, AHealIsNeededAtFiftyNineOfAHundredButNotAtSixty) {
    PartyMember(1, 0)->SetHPMax(100);
    PartyMember(1, 0)->SetHP(60);
    // When nobody needs healing the list is null. The limit is strict: 60 of 100 is enough, 59 is
    // not.
    EXPECT_TRUE(m_battle->GetTargetListRecoverHP(hero, EBattleTargetAreaDefine::eONE, false).IsNull());
    PartyMember(1, 0)->SetHP(59);
    const auto targets = m_battle->GetTargetListRecoverHP(hero, EBattleTargetAreaDefine::eONE, false);
    ASSERT_EQ(targets.Count(), 1);
    EXPECT_EQ(targets[0], hero);
}

TEST_F(BattleRules, ALockOnToAFallenOrUnknownMemberFallsBackToTheWeakestEnemy) {
    m_battle->CharaList.At(1)->SetLockOnMember(12345);
    auto targets = m_battle->GetMemberListFromTeam(hero, builder.Random());
    ASSERT_EQ(targets.Count(), 1);
    EXPECT_EQ(targets[0], enemy);
    // With the only enemy down there is no one to fall back to, so the result is null, as it is
    // for an empty candidate list below.
    Enemy(0)->SetHP(0);
    EXPECT_TRUE(m_battle->GetMemberListFromTeam(hero, builder.Random()).IsNull());
    EXPECT_TRUE(m_battle->GetTargetMemberHate({}, builder.Random()).IsNull());
}

TEST_F(BattleRules, BurnOfAFifthOfATenthDealsTruncatedDamageAtTheTurnEnd) {
    SetTable(MasterData::AbnormalEffect, "[{id: 1031, group: 1, trarget: eHP, value: 0.05}]");
    // 0.05 of 99 is 4.95, which tells truncation (4, leaving 95) from rounding (5).
    Enemy(0)->SetHPMax(99);
    Enemy(0)->SetHP(99);
    enemy->SetState(3, 3);
    builder.StateUpdate(enemy);
    EXPECT_EQ(Enemy(0)->HP(), 95);
    EXPECT_NE(builder.BattleLog().find("@CinemaSetRegister\t@Damage0, 4\n"), std::string::npos);
    EXPECT_NE(builder.BattleLog().find("SlipDamage_Burn"), std::string::npos);
}

TEST_F(BattleRules, StonePetrifiesOverEveryOtherState) {
    enemy->SetState(2, 5);
    enemy->SetState(2001, 3);
    EXPECT_TRUE(enemy->SetState(10, builder.Random()));
    EXPECT_EQ(enemy->GetState(2), 0);
    EXPECT_EQ(enemy->GetState(2001), 0);
    EXPECT_EQ(enemy->GetState(10), 3);
    EXPECT_FALSE(enemy->IsStanding());
    // The enemy's only member no longer stands, which decides the battle although the test never
    // lowers its HP.
    EXPECT_TRUE(m_battle->IsResult());
}

TEST_F(BattleRules, ABundleThatListsItselfEnds) {
    // State 2901 names itself in its own stateList, so unpacking it without a guard would never
    // return. The bundle's own id does not remain as a state afterwards.
    SetTable(MasterData::AbnormalState, R"([
        {id: 2, turn: 5}, {id: 2901, skillLow: 9, skillHigh: 3, stateList: [2901, 2]}])");
    EXPECT_TRUE(enemy->SetState(2901, builder.Random()));
    EXPECT_EQ(enemy->GetState(2901), 0);
}

}  // namespace
