// What the master writes and changes around each action: the states counted down at the start of a turn, a change of
// tactics, the passives staged before the action, the battle lesson's talks and the end of the turn.
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/records.h"

namespace {

using K = EBattleScoreKind;
using TU = eTutorial;

bool Has(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

// One player's two members, the first the leader, against one enemy.
class BattleTurnPhases : public BattleTest {
protected:
    BattleTurnPhases() {
        AddPlayer(1, 2);
        StartBattle({1});
        hero = Member(0, 1, 0);
        ally = Member(0, 1, 1);
        enemy = Member(1, 1, 0);
        SetTable(MasterData::AbnormalEffect, R"([
            {id: 1041, group: 1, value: 0.1}, {id: 61, group: 1, trarget: eSPD, value: 0.5}])");
        SetTable(MasterData::AbnormalState, R"([
            {id: 4, turn: 3, naturalheal: true, effectlist: [1041], telop: "{0}の氷がとけた"},
            {id: 3, turn: 3}, {id: 3040, turn: 3, effectlist: [61]}])");
    }

    // The log of one fresh builder after `write`.
    template <typename F>
    std::string Log(F write) {
        BattleTurnBuilder log{3};
        log.SetBattleData(m_battle);
        write(log);
        return log.BattleLog();
    }

    MultiPlay_BattleData::Member hero, ally, enemy;
};

// A freeze thaws on its last turn with a tenth of the frozen one's HP, which the advent score counts for an enemy; a
// freeze with turns left only loses one, and a state that does not wear off by itself is not counted down.
TEST_F(BattleTurnPhases, AFreezeThawsWithItsDamageOnItsLastTurnOnly) {
    m_battle->IsAdventBattle = true;
    m_battle->AdventBattleInit();
    Enemy(0)->SetHPMax(1000);
    Enemy(0)->SetHP(800);
    enemy->SetState(4, 2);
    enemy->SetState(3, 2);
    std::string log = Log([&](BattleTurnBuilder& b) { b.StartTurn(enemy); });
    EXPECT_EQ(Enemy(0)->HP(), 800);
    EXPECT_FALSE(Has(log, "HealDamage_Frozen")) << log;
    EXPECT_FALSE(Has(log, "StateIconTelop")) << "a state with turns left shows nothing";
    EXPECT_EQ(enemy->GetState(4), 1);
    EXPECT_EQ(enemy->GetState(3), 2);

    log = Log([&](BattleTurnBuilder& b) { b.StartTurn(enemy); });
    EXPECT_EQ(Enemy(0)->HP(), 700) << "a tenth of its whole HP";
    EXPECT_TRUE(Has(log, "@CinemaInit\n@CinemaSetRegister\t@ActionCount, 1\n@CinemaSetRegister\t@TargetCount, 1\n"));
    EXPECT_TRUE(Has(log, "@CinemaSetRegister\t@ElementID0, 0\n@CinemaPlay\t\t\tHealDamage_Frozen\n")) << log;
    EXPECT_TRUE(Has(log, "@CinemaSetRegister\t@Damage0, 100\n@CinemaSetRegister\t@Result0, 0\n"))
        << "the thaw's damage is shown as a plain hit, not a critical one: " << log;
    EXPECT_EQ(m_battle->AdventBattleCounter(K::eSLIP_FROZEN), 100);
    EXPECT_EQ(enemy->GetState(4), 0);
    EXPECT_TRUE(Has(log, std::string(Enemy(0)->Name()) + "の氷がとけた")) << log;
    EXPECT_TRUE(Has(log, "@CinemaSetRegister\t@TargetMember0," + std::to_string(enemy->UniqueID()) +
                             "\n@CinemaSetRegister\t@TargetCount, 1\n@CinemaPlay\t\t\tStateIcon\n"));
    EXPECT_EQ(enemy->GetState(3), 2);
}

// A change of tactics is staged once, naming the leader even when it is down and counting the standing members.
TEST_F(BattleTurnPhases, ATacticsChangeIsStagedOnceWithTheLeaderAndTheStanding) {
    const Ref<MultiPlay_BattleCharaData> chara = m_battle->CharaList.At(1);
    chara->SetBeforeStrategy(7);
    EXPECT_EQ(Log([&](BattleTurnBuilder& b) { b.StrategyUpdate(); }), "") << "no change";
    chara->SetNowStrategy(3);
    PartyMember(1, 0)->SetHP(0);
    const std::string log = Log([&](BattleTurnBuilder& b) { b.StrategyUpdate(); });
    EXPECT_EQ(log, "@CinemaWait\n@CinemaInit\n@CinemaSetRegister\t@LeaderMember, " + std::to_string(hero->UniqueID()) +
                       "\n@CinemaSetRegister\t@TargetMember0, " + std::to_string(ally->UniqueID()) +
                       "\n@CinemaSetRegister\t@TargetCount, 1\n@CinemaPlay\t\t\tStrategyUpdate\n");
    EXPECT_EQ(chara->BeforeStrategy(), 3);
    EXPECT_EQ(Log([&](BattleTurnBuilder& b) { b.StrategyUpdate(); }), "") << "staged once";
}

// An ordinary turn adds the speed rate to the member's wait, halved once by the first quick-turn passive that draws
// its chance, counts the turn and lowers the cool times; a reserved or opening turn leaves them all alone.
TEST_F(BattleTurnPhases, TheEndOfAnOrdinaryTurnMovesTheWaitAndTheCoolTimes) {
    SetTable(MasterData::Skill, R"([
        {id: 1001, effect: eDAMAGE, effectValue: 1, targetScope: eONE}, {id: 1002, effect: eDAMAGE, targetScope: eONE},
        {id: 9001, effect: eACTIONTURN, trigger: eANYTIME, effectValue: 1},
        {id: 9002, effect: eACTIONTURN, trigger: eHP_MAX, effectValue: 1},
        {id: 9003, effect: eACTIONTURN, trigger: eDAMAGED, effectValue: 1}])");
    PartyMember(1, 0)->SetActiveSkillID(1, 1002);
    const struct {
        const char* what;
        std::initializer_list<int> passives;
        int hp;  // of 500
        float wait;
    } cases[] = {
        {"slowed by half again", {}, 500, 1.5f},
        {"two quick passives halve it once", {9001, 9001}, 500, 0.75f},
        {"a quick passive at full health", {9002}, 500, 0.75f},
        {"not below it", {9002}, 499, 1.5f},
        {"not on another trigger", {9003}, 500, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int slot = 0;
        for (const int id : c.passives) PartyMember(1, 0)->SetPassiveSkillID(slot++, id);
        PartyMember(1, 0)->SetPassiveSkillID(slot, 0);
        PartyMember(1, 0)->SetHP(c.hp);
        hero->SetState(3040, 5);
        hero->GetStateList();
        hero->SetActionTime(10);
        hero->SetActionTurn(2);
        hero->SetCoolTime(0, 3);
        hero->SetCoolTime(1, 0);
        const int turns = m_battle->AdventBattleTurn();
        Log([&](BattleTurnBuilder& b) { b.EndTurn(hero); });
        EXPECT_FLOAT_EQ(hero->ActionTime(), 10 + c.wait);
        EXPECT_EQ(hero->ActionTurn(), 3);
        EXPECT_EQ(hero->GetCoolTime(0), 2);
        EXPECT_EQ(hero->GetCoolTime(1), 0);
        EXPECT_EQ(m_battle->AdventBattleTurn(), turns + 1);
        EXPECT_EQ(m_battle->LastAttackID(), hero->UniqueID());
    }

    const auto untouched = [&](const char* what) {
        SCOPED_TRACE(what);
        hero->SetActionTime(10);
        hero->SetCoolTime(0, 3);
        const int turns = m_battle->AdventBattleTurn();
        Log([&](BattleTurnBuilder& b) { b.EndTurn(hero); });
        EXPECT_FLOAT_EQ(hero->ActionTime(), 10);
        EXPECT_EQ(hero->GetCoolTime(0), 3);
        EXPECT_EQ(m_battle->AdventBattleTurn(), turns);
    };
    m_battle->SetStartSkillFlag(true);
    untouched("an opening skill");
    EXPECT_FALSE(m_battle->StartSkillFlag());
    m_battle->InterruptSkillList[0] = {0, hero->UniqueID(), 0, false};
    m_battle->SetSkillCount(0);
    untouched("a reserved skill");
    EXPECT_EQ(m_battle->SkillCount(), 1);
    m_battle->InterruptItemList[0] = {1, 0, 0};
    m_battle->SetItemCount(0);
    untouched("a reserved item");
    EXPECT_EQ(m_battle->ItemCount(), 1);
}

// The battle lesson's talks, each between its step and the next, for its kind of actor; a row for another actor is
// passed over. The rescue comes only once the leader is near death, and the last talk only when the party is whole.
TEST_F(BattleTurnPhases, TheLessonsTalksComeInTheirStepsAndForTheirActors) {
    constexpr TU kSteps[] = {TU::Main04_Battle002, TU::Main04_Battle003,   TU::Main04_Battle004,
                             TU::Main04_Battle006, TU::Main04_Battle007,   TU::Main04_Battle008,
                             TU::Main04_Battle009, TU::Main04_Battle009_2, TU::Main04_Battle010};
    const struct {
        std::initializer_list<TU> done;
        bool byEnemy;
        int leaderHp;      // of 500
        const char* talk;  // nullptr: none
    } cases[] = {
        {{TU::Main04_Battle002}, false, 500, "Main04_Battle003"},
        {{TU::Main04_Battle002}, true, 500, "Main04_Battle003"},
        {{TU::Main04_Battle004}, true, 500, "Main04_Battle006"},
        {{TU::Main04_Battle004}, false, 500, nullptr},
        {{TU::Main04_Battle004, TU::Main04_Battle009}, false, 500, "Main04_Battle009_2"},
        {{TU::Main04_Battle006}, false, 500, "Main04_Battle007"},
        {{TU::Main04_Battle006}, true, 500, nullptr},
        {{TU::Main04_Battle007}, true, 500, "Main04_Battle008"},
        {{TU::Main04_Battle008}, false, 125, "Main04_Battle009"},
        {{TU::Main04_Battle008}, false, 126, nullptr},
        {{TU::Main04_Battle008}, true, 125, nullptr},
        {{TU::Main04_Battle009}, true, 500, "Main04_Battle009_2"},
        {{TU::Main04_Battle009_2}, false, 500, "Main04_Battle010"},
        {{TU::Main04_Battle009_2}, false, 499, nullptr},
        {{}, false, 500, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.talk ? c.talk : "none") << (c.byEnemy ? " by the enemy" : "") << " at "
                                        << c.leaderHp);
        for (const TU step : kSteps) TutorialManager::Instance()->SetFlag(step, false);
        for (const TU step : c.done) TutorialManager::Instance()->SetFlag(step, true);
        PartyMember(1, 0)->SetHP(c.leaderHp);
        bool talked = false;
        const std::string log = Log([&](BattleTurnBuilder& b) { talked = b.BattleLog_ADV(c.byEnemy ? enemy : hero); });
        EXPECT_EQ(talked, c.talk != nullptr);
        if (c.talk)
            EXPECT_TRUE(Has(log, std::string("@CinemaWait\n@ADVTalk      ") + c.talk + "\n")) << log;
        else
            EXPECT_EQ(log, "");
    }

    // The rescue brings in every party member not yet on the stage.
    for (const TU step : kSteps) TutorialManager::Instance()->SetFlag(step, false);
    TutorialManager::Instance()->SetFlag(TU::Main04_Battle008, true);
    PartyMember(1, 0)->SetHP(100);
    const std::string log = Log([&](BattleTurnBuilder& b) { b.BattleLog_ADV(hero); });
    EXPECT_TRUE(Has(log, "@JoinNPCCreate\t    " + std::to_string(hero->UniqueID()) + ", 100\n"));
    EXPECT_TRUE(Has(log, "@CinemaSetRegister\t@TargetMember1, " + std::to_string(ally->UniqueID()) + "\n"));
    EXPECT_TRUE(Has(log, "@CinemaSetRegister\t@TargetCount, 2\n@CinemaPlay\t\t\tJoinMember\n")) << log;
}

// Before the action the passives that newly hold are staged: one of full health on the turn the member reaches it, or
// on the first turns of the battle; one of half health or near death on the turn it falls so low; one of the battle's
// start only on the first turns. Nothing is staged, and no health is remembered, before the quest-clear lesson.
TEST_F(BattleTurnPhases, ThePassivesThatNewlyHoldAreStagedBeforeTheAction) {
    using T = EBattleEffectTrigger;
    SetTable(MasterData::Skill, R"([
        {id: 1001, effect: eDAMAGE, effectValue: 1, targetScope: eONE},
        {id: 9001, name: 心得, type: ePASSIVESKILL, effect: eSTATUS_RATE}])");
    SetTable(MasterData::Chara, "[{DF: 1, NAME: 主人公, SKILL: [{DF: 9001}]}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9001);
    const Ref<ActiveSkill> passive = FindSkill(9001);
    const struct {
        T trigger;
        int hp, hpBefore;  // of 500
        int turn;
        bool staged;
    } cases[] = {
        {T::eHP_MAX, 500, 499, 5, true},           {T::eHP_MAX, 500, 500, 3, false},
        {T::eHP_MAX, 500, 500, 2, true},           {T::eHP_MAX, 499, 400, 1, false},
        {T::eATTACK_HPHALF, 250, 251, 5, true},    {T::eATTACK_HPHALF, 250, 250, 5, false},
        {T::eDAMAGED_HPHALF, 250, 250, 2, true},   {T::eATTACK_HPDYING, 125, 126, 5, true},
        {T::eDAMAGED_HPDYING, 125, 125, 5, false}, {T::eATTACK_HPDYING, 126, 500, 5, false},
        {T::eBATTLE_START, 500, 500, 2, true},     {T::eBATTLE_START, 500, 500, 3, false},
        {T::eDAMAGED, 500, 500, 1, false},
    };
    TutorialManager::Instance()->SetFlag(TU::Main12_QuestClear, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << static_cast<int>(c.trigger) << " at " << c.hp << " from "
                                        << c.hpBefore << " on turn " << c.turn);
        passive->trigger = c.trigger;
        PartyMember(1, 0)->SetHP(c.hp);
        PartyMember(1, 0)->SetHPBefore(c.hpBefore);
        m_battle->SetBattleLogTurn(c.turn);
        const std::string log = Log([&](BattleTurnBuilder& b) {
            b.EffectCinemaFirstHalf(hero);
            b.EffectCinemaSecondHalf(hero);
        });
        EXPECT_EQ(Has(log, "@SkillName00, 心得\n"), c.staged) << log;
        EXPECT_EQ(PartyMember(1, 0)->HPBefore(), c.hp) << "the health before the action";
    }

    TutorialManager::Instance()->SetFlag(TU::Main12_QuestClear, false);
    passive->trigger = T::eBATTLE_START;
    PartyMember(1, 0)->SetHP(300);
    PartyMember(1, 0)->SetHPBefore(400);
    EXPECT_EQ(Log([&](BattleTurnBuilder& b) { b.EffectCinemaFirstHalf(hero); }), "");
    EXPECT_EQ(PartyMember(1, 0)->HPBefore(), 400);
}

// After the action, what took effect is staged in one block in place of the first half's marker: a member block for
// each member with its shown skills, each written once, then the count and the play line.
TEST_F(BattleTurnPhases, TheSecondHalfStagesWhatTookEffectOneBlockPerMemberInPlaceOfTheMarker) {
    SetTable(MasterData::Skill, R"([
        {id: 9001, name: 全力 の構え, type: ePASSIVESKILL, effect: eDAMAGE_RATE, trigger: eATTACK_HPMAX},
        {id: 9004, name: 技の冴え, type: ePASSIVESKILL, effect: eDAMAGE_RATE, trigger: eATTACK_SKILL},
        {id: 9002, name: 反骨, type: ePASSIVESKILL, effect: eDAMAGE_RATE, trigger: eDAMAGED_STRONG},
        {id: 9003, name: 不屈, type: ePASSIVESKILL, effect: eDAMAGE_RATE, trigger: eDAMAGED_STRONG},
        {id: 9100, name: 闘志, type: ePASSIVESKILL, effect: eSTATUS_RATE, combSkillList: [{id: 9002}, {id: 9003}]}])");
    SetTable(MasterData::Chara, R"([{DF: 1, NAME: 主人公, SKILL: [{DF: 9001}, {DF: 9004}]},
                                    {DF: 2, NAME: 仲間, SKILL: [{DF: 9100}]}])");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9001);
    PartyMember(1, 0)->SetPassiveSkillID(1, 9004);
    PartyMember(1, 1)->SetPassiveSkillID(0, 9002);
    PartyMember(1, 1)->SetPassiveSkillID(1, 9003);
    TutorialManager::Instance()->SetFlag(TU::Main12_QuestClear, true);
    m_battle->SetBattleLogTurn(5);
    const std::string hero0 = "@CinemaSetRegister  @SkillName00, 全力\u3000の構え\n";
    const std::string hero1 = "@CinemaSetRegister  @SkillName01, 技の冴え\n";
    const std::string heroEnd = "@CinemaSetRegister\t@TargetMember0, " + std::to_string(hero->UniqueID()) +
                                "\n@CinemaSetRegister\t@SkillCount0, 2\n";
    const std::string ally0 = "@CinemaSetRegister  @SkillName10, 闘志\n@CinemaSetRegister\t@TargetMember1, " +
                              std::to_string(ally->UniqueID()) + "\n@CinemaSetRegister\t@SkillCount1, 1\n";
    const std::string play = "@CinemaPlay\t\t\tBattleEffectStart\n";
    // The hero acts at full health with a skill; the ally, hit by a stronger enemy, holds two passives of one skill.
    const auto turn = [&](int heroHP, bool skill, int allyHP) {
        PartyMember(1, 0)->SetHP(heroHP);
        return Log([&](BattleTurnBuilder& b) {
            b.EffectCinemaFirstHalf(hero);
            m_battle->m_isSkillFlag = skill;
            m_battle->m_isLevelDamagedFlag = true;
            PartyMember(1, 1)->SetHP(allyHP);
            b.EffectCinemaSecondHalf(hero);
        });
    };
    EXPECT_EQ(turn(500, true, 400), "@CinemaWait\n@CinemaInit\n" + hero0 + hero1 + heroEnd + ally0 +
                                        "@CinemaSetRegister\t@TargetCount, 2\n" + play);
    EXPECT_EQ(turn(499, true, 500),
              std::string("@CinemaWait\n@CinemaInit\n@CinemaSetRegister  @SkillName00, 技の冴え\n") +
                  "@CinemaSetRegister\t@TargetMember0, " + std::to_string(hero->UniqueID()) +
                  "\n@CinemaSetRegister\t@SkillCount0, 1\n@CinemaSetRegister\t@TargetCount, 1\n" + play)
        << "below full health, and an ally that lost nothing";
    EXPECT_EQ(turn(499, false, 500), "") << "nothing took effect: the marker goes and nothing comes in its place";
}

}  // namespace
