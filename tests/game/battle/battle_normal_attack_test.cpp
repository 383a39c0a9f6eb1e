#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_enemy.h"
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
        SetTable(MasterData::AbnormalEffect, R"([
            {id: 1001, group: 2, value: 1}, {id: 1004, group: 2, value: 1},
            {id: 11, group: 2, trarget: eSDA, value: 200}, {id: 12, group: 2, trarget: eDDG, value: 100}])");
        SetTable(MasterData::AbnormalState, R"([
            {id: 1, turn: 3, telop: "{0}は目を覚ました"}, {id: 2101, turn: 3, effectlist: [1001]},
            {id: 2102, turn: 3, effectlist: [1004]}, {id: 2103, turn: 3, effectlist: [11]},
            {id: 2104, turn: 3, effectlist: [12]}, {id: 2005, turn: 3}, {id: 3005, turn: 3}])");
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

    // The amount of the last register `name` in the log.
    static int Last(const std::string& log, const std::string& name) {
        const std::size_t at = log.rfind("@CinemaSetRegister\t" + name + ",");
        EXPECT_NE(at, std::string::npos) << name << " in\n" << log;
        return at == std::string::npos ? -1 : std::stoi(log.substr(log.find(',', at) + 1));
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

// An ally that covered and took the blow shows its cover after the enemy's action, though the enemy was the actor.
TEST_F(BattleNormalAttack, ACoverThatTookTheBlowIsStagedAfterTheEnemysAction) {
    AddPlayer(2, 2);
    StartBattle({1});
    enemy = Member(1, 1, 0);
    Enemy(0)->SetStats(100, 0, 60, 60, 100, 0, 0, 10);
    PartyMember(1, 1)->SetHP(0);
    PartyMember(1, 2)->SetHP(0);
    PartyMember(2, 0)->SetHP(0);
    PartyMember(1, 0)->SetHP(50);
    PartyMember(2, 1)->SetPassiveSkillID(0, kCover);
    SetTable(MasterData::Chara, "[{DF: 2, NAME: 仲間, SKILL: [{DF: 9005}]}]");
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, true);
    BattleTurnBuilder builder{3};
    builder.SetBattleData(m_battle);
    builder.EffectCinemaFirstHalf(enemy);
    builder.NormalAttackLog(enemy, nullptr);
    builder.EffectCinemaSecondHalf(enemy);
    const std::string& log = builder.BattleLog();
    ASSERT_EQ(Count(log, "@CinemaPlay\t\t\tCover"), 1) << log;
    EXPECT_EQ(Count(log, "@CinemaSetRegister  @SkillName00, かばう\n@CinemaSetRegister\t@TargetMember0, " +
                             std::to_string(Member(0, 2, 1)->UniqueID()) + "\n"),
              1)
        << log;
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

// A blow lands by the striker's hit against the target's dodge, each with the adds of its states and its passives.
TEST_F(BattleNormalAttack, ABlowLandsByHitAndDodgeWithTheirStatesAndPassives) {
    AloneInTheParty();
    SetTable(MasterData::Skill, R"([
        {id: 9101, type: ePASSIVESKILL, effect: eSTATUS_RATE, effectTarget: eHIT, trigger: eANYTIME, effectValue: 200},
        {id: 9102, type: ePASSIVESKILL, effect: eSTATUS_RATE, effectTarget: eAVOID, trigger: eANYTIME,
         effectValue: 100}])");
    // The chance is dex + its states' adds + the hit passives (1 without any) − dodge − its states' adds − the dodge
    // passives (1 without any); a roll from 0 to 99 below it lands.
    const struct {
        bool heroStrikes;
        int dex, eva;
        int strikerState, targetState, strikerPassive, targetPassive;
        bool lands;
    } cases[] = {
        {true, 0, 100, 0, 0, 0, 0, false},      // 0 + 1 − 100 − 1
        {true, 0, 100, 0, 0, 9101, 0, true},    // 0 + 201 − 100 − 1
        {true, 0, 100, 2103, 0, 0, 0, true},    // 0 + 200 + 1 − 100 − 1
        {false, 100, 0, 0, 0, 0, 0, true},      // 100 + 1 − 0 − 1
        {false, 100, 0, 0, 2104, 0, 0, false},  // 100 + 1 − 100 − 1
        {false, 100, 0, 0, 0, 0, 9102, false},  // 100 + 1 − 0 − 101
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.heroStrikes ? "hero" : "enemy") << " strikes with " << c.dex
                                        << " against " << c.eva << ", states " << c.strikerState << "/" << c.targetState
                                        << ", passives " << c.strikerPassive << "/" << c.targetPassive);
        const auto& striker = c.heroStrikes ? hero : enemy;
        const auto& target = c.heroStrikes ? enemy : hero;
        hero->SetState(2103, 0);
        hero->SetState(2104, 0);
        enemy->SetState(2103, 0);
        PartyMember(1, 0)->SetHP(500);
        if (c.heroStrikes) {
            PartyMember(1, 0)->SetDex(c.dex);
            Enemy(0)->SetStats(100, 0, 60, 60, 100, c.eva, 0, 10);
            PartyMember(1, 0)->SetPassiveSkillID(0, c.strikerPassive);
        } else {
            Enemy(0)->SetStats(100, 0, 60, 60, c.dex, 0, 0, 10);
            PartyMember(1, 0)->SetEva(c.eva);
            PartyMember(1, 0)->SetPassiveSkillID(0, c.targetPassive);
        }
        if (c.strikerState) striker->SetState(c.strikerState, 3);
        if (c.targetState) target->SetState(c.targetState, 3);
        striker->GetStateList();
        target->GetStateList();
        const int result = Value(Attack(striker), "@Result0");
        EXPECT_EQ(result != 2, c.lands) << result;
    }
}

// A blow that misses wakes nobody and is not reflected; a striker under an HP ban drains nothing, and a drain of less
// than a point still drains one.
TEST_F(BattleNormalAttack, AMissWakesAndReflectsNothingAndADrainTakesAtLeastOnePoint) {
    SetTable(MasterData::Skill, R"([
        {id: 9002, type: ePASSIVESKILL, effect: eDAMAGE_REFLECT, effectValue: 1, effectValue2: 0.5},
        {id: 9201, type: ePASSIVESKILL, effect: eHP_ABSORB, effectValue: 0.0001},
        {id: 9202, type: ePASSIVESKILL, effect: eHP_ABSORB, effectValue: 0.5}])");
    Enemy(0)->SetPassiveSkillID(0, kReflect);
    enemy->SetState(1, 2);
    Enemy(0)->SetStats(100, 0, 60, 60, 100, 100, 0, 10);
    PartyMember(1, 0)->SetDex(0);
    std::string log = Attack(hero);
    ASSERT_EQ(Value(log, "@Result0"), 2);
    EXPECT_TRUE(enemy->IsState(1)) << "still asleep";
    EXPECT_EQ(Count(log, "Reflect"), 0) << log;

    Enemy(0)->SetStats(100, 0, 60, 60, 100, 0, 0, 10);
    PartyMember(1, 0)->SetDex(100);
    for (const auto [passive, banned] : {std::pair{9201, false}, {9202, false}, {9202, true}}) {
        SCOPED_TRACE(testing::Message() << passive << (banned ? " banned" : ""));
        PartyMember(1, 0)->SetPassiveSkillID(0, passive);
        hero->SetState(2102, banned ? 3 : 0);
        hero->GetStateList();
        PartyMember(1, 0)->SetHPMax(5000);
        PartyMember(1, 0)->SetHP(1000);
        log = Attack(hero);
        const int blow = Value(log, "@Damage0");
        ASSERT_GT(blow, 3);
        const int drained = banned ? 0 : passive == 9201 ? 1 : blow / 2;
        EXPECT_EQ(Value(log, "@HpAbsorb"), drained);
        // The reflection afterwards takes half of the blow back.
        EXPECT_EQ(PartyMember(1, 0)->HP(), 1000 + drained - blow / 2);
    }
}

// A blow that strips buffs takes the target's buffs and leaves its ailments, only on its chance.
TEST_F(BattleNormalAttack, AStrippingBlowTakesBuffsOnlyAndOnlyOnItsChance) {
    SetTable(MasterData::Skill, R"([
        {id: 9301, type: ePASSIVESKILL, effect: eBUFF_DELETE, trigger: eATTACK_NONSKILL, effectValue: 1},
        {id: 9302, type: ePASSIVESKILL, effect: eBUFF_DELETE, trigger: eATTACK_NONSKILL, effectValue: 0}])");
    for (const auto [passive, strips] : {std::pair{9301, true}, {9302, false}}) {
        SCOPED_TRACE(passive);
        PartyMember(1, 0)->SetPassiveSkillID(0, passive);
        enemy->SetState(2005, 3);
        enemy->SetState(3005, 3);
        enemy->GetStateList();
        Attack(hero);
        EXPECT_EQ(enemy->IsState(2005), !strips);
        EXPECT_TRUE(enemy->IsState(3005)) << "an ailment stays";
    }
}

// A counter strikes back at the striker even where its own choice would have fallen on another, and a member under
// an action ban does not counter.
TEST_F(BattleNormalAttack, ACounterStrikesTheStrikerAndNotUnderAnActionBan) {
    Enemy(0)->SetPassiveSkillID(0, kCounter);
    // The enemy's own choice would all but surely be the third member, drawn by its hate.
    SetTable(MasterData::Skill, R"([
        {id: 9001, type: ePASSIVESKILL, effect: eCOUNTER, effectValue: 1},
        {id: 9006, type: ePASSIVESKILL, effect: eHATE, effectValue: 1000000}])");
    PartyMember(1, 2)->SetPassiveSkillID(0, 9006);
    for (const bool banned : {false, true}) {
        SCOPED_TRACE(banned ? "banned" : "free");
        enemy->SetState(2101, banned ? 3 : 0);
        enemy->GetStateList();
        const std::string log = Attack(hero);
        EXPECT_EQ(Count(log, "@CinemaInit   6\n"), banned ? 1 : 2) << log;
        if (!banned) EXPECT_EQ(Last(log, "@TargetMember0"), hero->UniqueID());
    }
}

// A member under an action ban does not follow up, and the follow-up's cinema is the striker's weapon's.
TEST_F(BattleNormalAttack, AFollowUpNeedsAFreeMemberAndPlaysTheStrikersWeapon) {
    PartyMember(1, 1)->SetPassiveSkillID(0, kPursuit);
    PartyMember(1, 1)->SetWeaponKind(3);
    PartyMember(1, 0)->SetWeaponKind(1);
    for (const bool banned : {false, true}) {
        SCOPED_TRACE(banned ? "banned" : "free");
        Member(0, 1, 1)->SetState(2101, banned ? 3 : 0);
        Member(0, 1, 1)->GetStateList();
        const std::string log = Attack(hero);
        EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tPursuit_01_1\n"), banned ? 0 : 1) << log;
        EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tNormalAttack_01\n"), banned ? 1 : 0) << log;
    }
}

// An enemy plays its own attack cinema, or the common one without; so does the cover it is met with.
TEST_F(BattleNormalAttack, AnEnemyPlaysItsOwnAttackCinemaOrTheCommonOne) {
    AloneInTheParty();
    const Ref<EnemyInfo> info = MasterData::Enemy->Find(Enemy(0)->DF());
    ASSERT_TRUE(info);
    for (const std::string file : {"NormalAttack_Jelly", ""}) {
        info->sNormalAttackFile = file;
        EXPECT_EQ(Count(Attack(enemy), "@CinemaPlay\t\t\t" + (file.empty() ? "NormalAttack_Enemy" : file) + "\n"), 1);
    }
}

// An ally steps in by the kind of its passive and the target's life: always, at half or less, or near death; never
// under an action ban. The cover is a cover blow against the coverer, the registers name both, and the cover is named
// as the skill of the coverer's own that holds it.
TEST_F(BattleNormalAttack, AnAllyStepsInByItsPassivesConditionAndTakesACoverBlow) {
    SetTable(MasterData::Skill, R"([
        {id: 9401, name: かばう, type: ePASSIVESKILL, effect: eCOVER, effectValue: 1},
        {id: 9402, name: かばう, type: ePASSIVESKILL, effect: eCOVER_HPHALF, effectValue: 1},
        {id: 9403, name: かばう, type: ePASSIVESKILL, effect: eCOVER_DYING, effectValue: 1},
        {id: 9404, type: ePASSIVESKILL, effect: eDAMAGE_RATE, trigger: eDAMAGED_COVER, effectValue: 1},
        {id: 3101, name: 守りの誓い, type: ePASSIVESKILL, combSkillList: [{id: 9401}]}])");
    PartyMember(1, 2)->SetHP(0);
    PartyMember(1, 1)->SetPassiveSkillID(1, 9404);
    const auto ally = Member(0, 1, 1);
    // Of 500: the hero is the weakest, so the enemy strikes it.
    const struct {
        int passive, hp;
        bool banned, covers;
    } cases[] = {
        {9401, 400, false, true},  {9401, 400, true, false}, {9402, 250, false, true},
        {9402, 255, false, false}, {9403, 125, false, true}, {9403, 130, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.passive << " at " << c.hp << (c.banned ? " banned" : ""));
        PartyMember(1, 1)->SetPassiveSkillID(0, c.passive);
        ally->SetState(2101, c.banned ? 3 : 0);
        ally->GetStateList();
        PartyMember(1, 0)->SetHP(c.hp);
        PartyMember(1, 1)->SetHP(500);
        const std::string log = Attack(enemy);
        EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tCover\n"), c.covers ? 1 : 0) << log;
        EXPECT_EQ(PartyMember(1, 0)->HP() < c.hp, !c.covers);
        if (!c.covers) continue;
        EXPECT_EQ(PartyMember(1, 1)->HP(), 499) << "a cover blow, which the coverer's passive takes to 1";
        EXPECT_EQ(Value(log, "@CoverMember0"), ally->UniqueID());
        EXPECT_EQ(Last(log, "@TargetMember0"), hero->UniqueID()) << "the covered member";
        EXPECT_EQ(Count(log, "@CinemaSetRegister\t@IncludeCinema, NormalAttack_Enemy\n"), 1);
        EXPECT_EQ(Count(log, "@CoveredMemberNum"), 0) << "a blow at one";
        // The ally's character knows the first cover as part of a skill of its own, and is heard by that name.
        EXPECT_EQ(Count(log, std::string("@CinemaSetRegister\t@SkillName,") +
                                 (c.passive == 9401 ? "守りの誓い" : "かばう") + "\n"),
                  1);
    }
}

// Against a blow at the whole party only the first target is covered, and the cinema covers all.
TEST_F(BattleNormalAttack, ACoverAgainstABlowAtAllCoversTheFirstTarget) {
    PartyMember(1, 2)->SetHP(0);
    PartyMember(1, 1)->SetPassiveSkillID(0, kCover);
    PartyMember(1, 0)->SetHP(400);
    const Ref<EnemyInfo> info = MasterData::Enemy->Find(Enemy(0)->DF());
    ASSERT_TRUE(info);
    info->eAttackTargetKind = eAttackTargetKind::All;
    const std::string log = Attack(enemy);
    EXPECT_EQ(Count(log, "@CinemaPlay\t\t\tCoverAll\n"), 1) << log;
    EXPECT_EQ(Count(log, "@CinemaSetRegister\t@CoveredMemberNum, 0\n"), 1) << log;
    EXPECT_EQ(PartyMember(1, 0)->HP(), 400) << "the first target is covered";
    EXPECT_EQ(Count(log, "@TargetMember1," + std::to_string(Member(0, 1, 1)->UniqueID()) + "\n"), 1)
        << "the coverer stands in its place as well";
}

// Between the battle lesson and its second part, an enemy is left one HP by a blow that would fell it; before and
// after, it falls.
TEST_F(BattleNormalAttack, InTheBattleLessonALethalBlowLeavesAnEnemyOneHP) {
    AloneInTheParty();
    PartyMember(1, 0)->SetAtk(5000);
    const struct {
        bool lesson, secondPart, spared;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lesson << c.secondPart);
        TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
        TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle005, c.lesson);
        TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle010_2, c.secondPart);
        Enemy(0)->SetHP(10);
        Attack(hero);
        if (c.spared)
            EXPECT_EQ(Enemy(0)->HP(), 1);
        else
            EXPECT_LE(Enemy(0)->HP(), 0);
    }
}

}  // namespace
