#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/records.h"

namespace {

// A party of three against one enemy, whose passives and states each test chooses. Every chance here is 1, so a
// passive always fires; the hero's hit chance is its dex of 100 against the enemy's dodge of 0, so it always lands.
class BattleNormalAttack : public BattleTest {
protected:
    static constexpr int kCounter = 9001, kReflect = 9002, kOneDamage = 9003, kPursuit = 9004, kCover = 9005;

    BattleNormalAttack() {
        AddPlayer(1, 3);
        StartBattle({1});
        hero = Member(0, 1, 0);
        enemy = Member(1, 1, 0);
        Enemy(0)->SetStats(100, 0, 60, 60, 100, 0, 0, 10);
        Enemy(0)->SetHPMax(5000);
        Enemy(0)->SetHP(5000);
        SetTable(MasterData::Skill, R"([
            {id: 9001, name: 反撃, type: ePASSIVESKILL, effect: eCOUNTER, effectValue: 1},
            {id: 9002, name: 跳ね返し, type: ePASSIVESKILL, effect: eDAMAGE_REFLECT, effectValue: 1, effectValue2: 0.5},
            {id: 9003, name: 一の守り, type: ePASSIVESKILL, effect: eONE_DAMAGE},
            {id: 9004, name: 追い打ち, type: ePASSIVESKILL, effect: ePURSUIT, effectValue: 1},
            {id: 9005, name: かばう, type: ePASSIVESKILL, effect: eCOVER, effectValue: 1}])");
        SetTable(MasterData::AbnormalEffect, "[{id: 1001, group: 2, value: 1}]");
        SetTable(MasterData::AbnormalState, R"([
            {id: 1, turn: 3, telop: "{0}は目を覚ました"}, {id: 2101, turn: 3, effectlist: [1001]}])");
    }

    // Only the hero stands in the party.
    void AloneInTheParty() {
        PartyMember(1, 1)->SetHP(0);
        PartyMember(1, 2)->SetHP(0);
    }

    std::string Attack(const MultiPlay_BattleData::Member& attacker) {
        BattleTurnBuilder builder{3};
        builder.SetBattleData(m_battle);
        builder.NormalAttackLog(attacker, nullptr);
        return builder.BattleLog();
    }

    static int Count(const std::string& log, const std::string& what) {
        int count = 0;
        for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++count;
        return count;
    }

    // The amount of the first register `name` in the log.
    static int Value(const std::string& log, const std::string& name) {
        const std::size_t at = log.find("@CinemaSetRegister\t" + name + ",");
        EXPECT_NE(at, std::string::npos) << name << " in\n" << log;
        return at == std::string::npos ? -1 : std::stoi(log.substr(log.find(',', at) + 1));
    }

    MultiPlay_BattleData::Member hero;
    MultiPlay_BattleData::Member enemy;
};

// The enemy answers the hero's blow with its own, and that answer is not answered again, though the hero counters too.
TEST_F(BattleNormalAttack, ACounterAnswersOnceAndIsNeverAnsweredItself) {
    AloneInTheParty();
    Enemy(0)->SetPassiveSkillID(0, kCounter);
    PartyMember(1, 0)->SetPassiveSkillID(0, kCounter);
    const std::string log = Attack(hero);
    EXPECT_EQ(Count(log, "@CinemaInit   6\n"), 2) << log;
    EXPECT_EQ(Count(log, "@ActionMember0," + std::to_string(enemy->UniqueID()) + "\n"), 1) << log;
}

// A reflection sends back half of the blow, cut to a whole number, and at least 1; an attacker that takes only one
// damage takes 1.
TEST_F(BattleNormalAttack, AReflectionSendsBackItsShareOrOneToAnAttackerThatTakesOnlyOne) {
    Enemy(0)->SetPassiveSkillID(0, kReflect);
    for (const bool oneDamage : {false, true}) {
        SCOPED_TRACE(oneDamage ? "one damage" : "plain");
        PartyMember(1, 0)->SetHP(500);
        PartyMember(1, 0)->SetPassiveSkillID(0, oneDamage ? kOneDamage : 0);
        const std::string log = Attack(hero);
        const int blow = Value(log, "@Damage0");
        ASSERT_GT(blow, 2);
        EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tReflect\n"), 1);
        EXPECT_EQ(PartyMember(1, 0)->HP(), 500 - (oneDamage ? 1 : blow / 2));
    }
}

// With a dex of 0 against a dodge of 100 the hero misses, unless it acts under an action ban, whose blows always land.
TEST_F(BattleNormalAttack, AnAttackerUnderAnActionBanAlwaysHits) {
    Enemy(0)->SetStats(100, 0, 60, 60, 100, 100, 0, 10);
    PartyMember(1, 0)->SetDex(0);
    for (const bool banned : {false, true}) {
        SCOPED_TRACE(banned ? "banned" : "free");
        hero->SetState(2101, banned ? 3 : 0);
        const int result = Value(Attack(hero), "@Result0");
        if (banned)
            EXPECT_NE(result, 2);
        else
            EXPECT_EQ(result, 2) << "a miss";
    }
}

// Before the first quest is handed in, a blow that would fell a party member leaves it one HP.
TEST_F(BattleNormalAttack, BeforeTheFirstQuestIsHandedInALethalBlowLeavesOneHP) {
    AloneInTheParty();
    Enemy(0)->SetStats(2000, 0, 60, 60, 100, 0, 0, 10);
    for (const bool handedIn : {false, true}) {
        SCOPED_TRACE(handedIn ? "handed in" : "before");
        TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, handedIn);
        PartyMember(1, 0)->SetHP(10);
        Attack(enemy);
        if (handedIn)
            EXPECT_LE(PartyMember(1, 0)->HP(), 0);
        else
            EXPECT_EQ(PartyMember(1, 0)->HP(), 1);
    }
}

// Of two members whose pursuit fires, the later in the member list follows the hero's blow.
TEST_F(BattleNormalAttack, TheLastMemberWhosePursuitFiresFollowsUp) {
    PartyMember(1, 1)->SetPassiveSkillID(0, kPursuit);
    PartyMember(1, 2)->SetPassiveSkillID(0, kPursuit);
    const std::string log = Attack(hero);
    EXPECT_EQ(Value(log, "@ActionMember1"), Member(0, 1, 2)->UniqueID());
    EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tPursuit_01_1\n"), 1) << log;
}

// Another player's copy of the same character does not step in; another character does.
TEST_F(BattleNormalAttack, AnAllyCoversOnlyAnotherCharacter) {
    AloneInTheParty();
    AddPlayer(2, 2);
    StartBattle({1});
    hero = Member(0, 1, 0);
    enemy = Member(1, 1, 0);
    Enemy(0)->SetStats(100, 0, 60, 60, 100, 0, 0, 10);
    PartyMember(1, 1)->SetHP(0);
    PartyMember(1, 2)->SetHP(0);
    // The enemy strikes the weakest party member: the hero, at a tenth of its life.
    PartyMember(1, 0)->SetHP(50);
    for (const auto [coverer, covers] : {std::pair{0, false}, {1, true}}) {
        SCOPED_TRACE(coverer);
        PartyMember(2, 0)->SetPassiveSkillID(0, coverer == 0 ? kCover : 0);
        PartyMember(2, 1)->SetPassiveSkillID(0, coverer == 1 ? kCover : 0);
        PartyMember(1, 0)->SetHP(50);
        const std::string log = Attack(enemy);
        EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tCover"), covers ? 1 : 0) << log;
        EXPECT_EQ(PartyMember(1, 0)->HP() < 50, !covers);
    }
}

// A hit wakes a sleeper that has slept through one of its turn ends, not one put to sleep this turn.
TEST_F(BattleNormalAttack, AHitWakesOnlyASleeperThatHasSleptThroughATurnEnd) {
    for (const auto [counter, wakes] : {std::pair{3, false}, {2, true}}) {
        SCOPED_TRACE(counter);
        enemy->SetState(1, counter);
        const std::string log = Attack(hero);
        EXPECT_EQ(enemy->IsState(1), !wakes);
        EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tStateIconTelop\n"), wakes ? 1 : 0);
    }
}

}  // namespace
