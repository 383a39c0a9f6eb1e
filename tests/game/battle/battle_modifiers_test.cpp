/*
 * Runs the turn builder on a small battle, at first one party member against one enemy, and checks
 * the rates, states, gauges and log text that come out. A test writes small master tables, puts
 * passives, states or items on the members, calls the builder and compares the result. Several
 * tests rewrite one shared passive row between calls, so the life, weapon, level and action marks
 * that a case depends on are set again before its call. A derived group adds item tables and a
 * helper that plays one automatic item turn with a fresh builder and reads the thrown copy out of
 * its log.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "battle_fixture.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/records.h"

namespace {

using ST = EAbnormalStateTarget;
using BT = EBattleEffectTarget;
using K = EBattleEffectKind;
using T = EBattleEffectTrigger;
using Skills = BattleTurnBuilder::Skills;

// One party member and one enemy, with states and skills written in each test.
class BattleModifiers : public BattleTest {
protected:
    // The order matters: the player must exist before the battle starts, and the battle must have
    // started before its members can be fetched and handed to the builder. The tables come last
    // and are the defaults of the group; a test that needs other rows replaces a whole table with
    // SetTable, which also drops the rows written here.
    BattleModifiers() {
        AddPlayer(1, 1);
        StartBattle({1});
        hero = Member(0, 1, 0);
        enemy = Member(1, 1, 0);
        builder.SetBattleData(m_battle);
        // The same effect target appears under several groups because the group decides the
        // direction. For eSATK groups 1 and 3 lower the stat and group 4 does nothing; for eSPD
        // groups 1 and 3 raise it and group 2 lowers it; for eSDA groups 1 and 3 subtract and
        // group 2 adds. Row 1005 has no target of its own.
        SetTable(MasterData::AbnormalEffect, R"([
            {id: 1005, group: 1, value: 1},
            {id: 11, group: 1, trarget: eSATK, value: 0.2}, {id: 12, group: 1, trarget: eSATK, value: 0.1},
            {id: 13, group: 2, trarget: eSDEF, value: 0.5}, {id: 14, group: 1, trarget: eSPD, value: 0.3},
            {id: 15, group: 2, trarget: eSPD, value: 0.3}, {id: 16, group: 2, trarget: eSDA, value: 2.7},
            {id: 17, group: 1, trarget: eSDA, value: 2.7}, {id: 18, group: 1, trarget: eBARRIER, value: 0.5},
            {id: 19, group: 3, trarget: eSATK, value: 0.2}, {id: 20, group: 3, trarget: eSPD, value: 0.3},
            {id: 21, group: 3, trarget: eSDA, value: 2.7}, {id: 22, group: 4, trarget: eSATK, value: 0.5}])");
        // Most rows wrap a single effect of the table above, so that a test can switch that effect
        // on by the id of its state. Rows 2, 10 and 2011 carry no effect and serve the tests that
        // look at the state itself, its turns or its mere presence.
        SetTable(MasterData::AbnormalState, R"([
            {id: 2, turn: 5}, {id: 10, turn: 3}, {id: 3011, turn: 3, effectlist: [11]},
            {id: 3012, turn: 3, effectlist: [12]}, {id: 3013, turn: 3, effectlist: [1005]},
            {id: 2013, turn: 3, effectlist: [13]}, {id: 3014, turn: 3, effectlist: [14]},
            {id: 2015, turn: 3, effectlist: [15]}, {id: 2016, turn: 3, effectlist: [16]},
            {id: 3017, turn: 3, effectlist: [17]}, {id: 4001, turn: 3, effectlist: [18]}, {id: 2011, turn: 4},
            {id: 3019, turn: 3, effectlist: [19]}, {id: 3020, turn: 3, effectlist: [20]},
            {id: 3021, turn: 3, effectlist: [21]}, {id: 3022, turn: 3, effectlist: [22]}])");
    }

    // The hero's passives, written as skill rows of ids 9001 on.
    void GivePassives(const std::string& rows) {
        // The table is replaced by exactly the given rows, so the passives of an earlier call are
        // gone from it. The text must hold the rows separated by commas and without the outer
        // brackets, which are added here.
        SetTable(MasterData::Skill, "[" + rows + "]");
        // Row i goes into passive slot i, so the order in the text is the order of the slots.
        // Slots past the last row keep whatever id they had.
        for (int i = 0; i < MasterData::Skill->List().Count(); ++i)
            PartyMember(1, 0)->SetPassiveSkillID(i, MasterData::Skill->List()[i]->id);
    }

    // Leaves the hero with just the given states, each for three turns. Every state of the current
    // table is first set to 0 turns, so a state whose row is not in the table would survive. The
    // list is read again after the last change, before a caller asks for rates through
    // StateList().
    void Only(std::initializer_list<int> states) {
        for (const Ref<AbnormalState>& row : MasterData::AbnormalState->List()) hero->SetState(row->id, 0);
        for (const int id : states) hero->SetState(id, 3);
        hero->GetStateList();
    }

    // The number fixes the draws: two builders made with the same number give the same first draw,
    // which the automatic item tests rely on. The builder also gathers its log over all calls, so
    // a test that counts log lines makes a fresh one.
    BattleTurnBuilder builder{5};
    // Shares its values with PartyMember(1, 0): what a test writes through the record, such as HP,
    // level or a passive id, is what the builder reads through this member. The first argument of
    // Member is the side, 0 for the party and 1 for the enemies.
    MultiPlay_BattleData::Member hero;
    // Shares its values with Enemy(0) in the same way; tests use whichever of the two has the
    // setter they need.
    MultiPlay_BattleData::Member enemy;
};

// Rates of several states multiply: 3011 and 3012 lower eSATK by 0.2 and 0.1, which gives 0.8 *
// 0.9 = 0.72 and not the 0.7 of a sum. Amounts that are added to a stat lose their fraction
// instead.
TEST_F(BattleModifiers, StateRatesMultiplyAndAddsTruncate) {
    // With 3013 and 2013 together eSDEF is 0.75: the raise of 0.5 gives 1.5, and the effect
    // without a target halves that. The same pair leaves eSATK at 1, so that effect is no general
    // factor. An empty list of states gives exactly 1.
    const struct {
        std::initializer_list<int> states;
        ST target;
        float rate;
    } cases[] = {
        {{}, ST::eSATK, 1.0f},
        {{3011, 3012}, ST::eSATK, 0.72f},
        {{3013, 2013}, ST::eSDEF, 0.75f},
        {{3013, 2013}, ST::eSATK, 1.0f},
        {{3014}, ST::eSPD, 1.3f},
        {{2015}, ST::eSPD, 0.7f},
        // A third group lowers as the first does; any other group leaves the stat alone.
        {{3019}, ST::eSATK, 0.8f},
        {{3020}, ST::eSPD, 1.3f},
        {{3022}, ST::eSATK, 1.0f},
    };
    // Only clears the states of the previous case, so the cases do not build on each other and may
    // be put in any order.
    for (const auto& c : cases) {
        Only(c.states);
        EXPECT_FLOAT_EQ(BattleTurnBuilder::GetStateRate(c.target, *hero), c.rate) << static_cast<int>(c.target);
    }
    // The amount 2.7 becomes 2 when added and -2 when subtracted: the fraction is cut towards
    // zero. Rounding down would give -3 in the two lowering cases, and rounding to nearest would
    // give 3 in this one.
    Only({2016});
    EXPECT_EQ(BattleTurnBuilder::GetStateAdd(ST::eSDA, hero->StateList()), 2);
    Only({3017});
    EXPECT_EQ(BattleTurnBuilder::GetStateAdd(ST::eSDA, hero->StateList()), -2);
    Only({3021});
    EXPECT_EQ(BattleTurnBuilder::GetStateAdd(ST::eSDA, hero->StateList()), -2);
}

// Two ways of combining passives, chosen by the stat. For eHIT the values are added to 1, so 5 and
// 3 give 9; for eSKILL each value is a share, so 0.2 and 0.5 give 1.2 * 1.5 = 1.8.
TEST_F(BattleModifiers, PassiveParamsAddForChancesAndMultiplyOtherwise) {
    GivePassives(R"({id: 9001, effect: eSTATUS_RATE, effectTarget: eHIT, trigger: eANYTIME, effectValue: 5},
                    {id: 9002, effect: eSTATUS_RATE, effectTarget: eHIT, trigger: eANYTIME, effectValue: 3},
                    {id: 9003, effect: eSTATUS_RATE, effectTarget: eSKILL, trigger: eANYTIME, effectValue: 0.2},
                    {id: 9004, effect: eSTATUS_RATE, effectTarget: eSKILL, trigger: eANYTIME, effectValue: 0.5},
                    {id: 9005, effect: eSTATUS_RATE, effectTarget: eSKILL, trigger: eHP_MAX, effectValue: 1})");
    // Keeps the hero below full life, so that row 9005, which waits for eHP_MAX, stays out. Were
    // it counted, the eSKILL rate would double from 1.8 to 3.6.
    PartyMember(1, 0)->SetHP(400);
    EXPECT_FLOAT_EQ(BattleTurnBuilder::ParamChange(*hero, K::eSTATUS_RATE, BT::eHIT), 9.0f);
    EXPECT_FLOAT_EQ(BattleTurnBuilder::ParamChange(*hero, K::eSTATUS_RATE, BT::eSKILL), 1.8f);
}

// A passive of a stat counts only for its effect and stat, and only while its trigger holds for the member itself.
TEST_F(BattleModifiers, AStatPassiveCountsOnlyWhileItsTriggerHolds) {
    using W = EWeaponKind;
    // The limits are part of the condition: 50 of 100 is still half and 51 is not, 25 is near
    // death and 26 is not, and 99 is no longer full. For a stat the attack and damage variants of
    // the life triggers are judged by life alone, without any blow. The weapon triggers compare
    // the weapon in hand, and eATTACK fails because no attack is being made.
    const struct {
        T trigger;
        int hp;  // of 100
        W weapon;
        bool holds;
    } cases[] = {
        {T::eANYTIME, 10, W::eSWORD, true},
        {T::eHP_MAX, 100, W::eSWORD, true},
        {T::eHP_MAX, 99, W::eSWORD, false},
        {T::eATTACK_HPHALF, 50, W::eSWORD, true},
        {T::eDAMAGED_HPHALF, 51, W::eSWORD, false},
        {T::eATTACK_HPDYING, 25, W::eSWORD, true},
        {T::eDAMAGED_HPDYING, 26, W::eSWORD, false},
        {T::eSWORD, 100, W::eSWORD, true},
        {T::eSWORD, 100, W::eLANCE, false},
        {T::eGUN, 100, W::eGUN, true},
        {T::eBOOK, 100, W::eROD, false},
        {T::eKNUCKLE, 100, W::eKNUCKLE, true},
        {T::eATTACK, 100, W::eSWORD, false},
    };
    // The row names no trigger because each case writes its own into it.
    SetTable(MasterData::Skill, "[{id: 9301, effect: eSTATUS_RATE, effectTarget: eSATK, effectValue: 0.5}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9301);
    PartyMember(1, 0)->SetHPMax(100);
    // The list hands out the very row the builder reads, so changing its trigger below changes the
    // hero's passive without a new table. The slot must be filled before this line, or there is no
    // first entry to take.
    const Ref<ActiveSkill> passive = hero->PassiveSkillList()[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << static_cast<int>(c.trigger) << " at " << c.hp);
        passive->trigger = c.trigger;
        PartyMember(1, 0)->SetHP(c.hp);
        PartyMember(1, 0)->SetWeaponKind(static_cast<int>(c.weapon));
        EXPECT_FLOAT_EQ(BattleTurnBuilder::ParamChange(*hero, K::eSTATUS_RATE, BT::eSATK), c.holds ? 1.5f : 1);
    }
    // With a trigger that holds at any life, a rate of 1 can only come from the mismatch of stat
    // or of effect, not from the trigger of the last case.
    passive->trigger = T::eANYTIME;
    EXPECT_FLOAT_EQ(BattleTurnBuilder::ParamChange(*hero, K::eSTATUS_RATE, BT::eSDEF), 1) << "another stat";
    EXPECT_FLOAT_EQ(BattleTurnBuilder::ParamChange(*hero, K::eSTATUS_FIX, BT::eSATK), 1) << "another effect";
}

// The member's own attack, as its record gives it, takes a stat passive only while the passive's life trigger holds:
// at half life or less, at full life, near death; a trigger of anything else never holds there.
TEST_F(BattleModifiers, TheRecordsAttackTakesAPassiveOnlyWhileItsLifeTriggerHolds) {
    // The plain attack has to be read before the passive is given, since it is the measure for the
    // cases below. Life is set to full here and again in each case.
    PartyMember(1, 0)->SetHPMax(100);
    PartyMember(1, 0)->SetHP(100);
    const int plain = hero->Atk();
    // An attack of 0 would be the same with and without the passive, and the cases would pass
    // without proving anything.
    ASSERT_GT(plain, 0);
    SetTable(MasterData::Skill, "[{id: 9301, effect: eSTATUS_RATE, effectTarget: eSATK, effectValue: 0.2}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9301);
    const Ref<ActiveSkill> passive = hero->PassiveSkillList()[0];
    // Unlike the rates of ParamChange, the record's own attack ignores eANYTIME at any life. The
    // half and near-death limits are the same as there: 50 and 25 of 100 count, 51 and 26 do not,
    // and only the full 100 satisfies eHP_MAX.
    const struct {
        T trigger;
        int hp;  // of 100
        bool holds;
    } cases[] = {
        {T::eDAMAGED_HPHALF, 50, true},   {T::eDAMAGED_HPHALF, 51, false}, {T::eATTACK_HPHALF, 49, true},
        {T::eHP_MAX, 100, true},          {T::eHP_MAX, 99, false},         {T::eATTACK_HPDYING, 25, true},
        {T::eDAMAGED_HPDYING, 26, false}, {T::eANYTIME, 100, false},       {T::eANYTIME, 10, false},
    };
    for (const auto& c : cases) {
        passive->trigger = c.trigger;
        PartyMember(1, 0)->SetHP(c.hp);
        // The expected value goes through the same float product and the same conversion to int as
        // a stat would, so that a lost fraction does not look like a failure.
        EXPECT_EQ(hero->Atk(), c.holds ? Math::ToInt(plain * 1.2f) : plain)
            << "trigger " << static_cast<int>(c.trigger) << " at " << c.hp;
    }
}

// Damage passives multiply, 1.1 * 1.2 = 1.32, and the growth passive 9003 adds nothing to that
// rate. It acts through AttackPassiveSkillStatus instead, which writes a new attack into the
// member from the unchanged origin value.
TEST_F(BattleModifiers, AttackPassivesMultiplyAndTurnGrowthIsCapped) {
    GivePassives(R"({id: 9001, effect: eDAMAGE_RATE, trigger: eATTACK, effectValue: 0.1},
                    {id: 9002, effect: eDAMAGE_RATE, trigger: eATTACK, effectValue: 0.2},
                    {id: 9003, effect: ePHYSICS_ATTACK_TURN_3, effectValue: 0.2})");
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, false, false, false), 1.32f);
    PartyMember(1, 0)->SetAtkOrigin(250);
    // The action under way counts too: with 3 actions behind it the growth is 4 * 0.03 = 0.12 and
    // 250 becomes 280; with none it is 0.03 and 257.5 is cut to 257. After 7 actions 8 * 0.03 =
    // 0.24 passes the passive's 0.2, so the result stays at 300. The counts are out of order on
    // purpose: a result built on the previous attack would show.
    for (const auto [actions, atk] : {std::pair{3.0f, 280}, {0.0f, 257}, {7.0f, 300}}) {
        hero->SetActionTurn(actions);
        builder.AttackPassiveSkillStatus(hero);
        EXPECT_EQ(PartyMember(1, 0)->Atk(), atk) << actions;
    }
}

// One passive of the hero at a time, worth a quarter more, against the enemy of level 10: each trigger of a blow or a
// skill holds only on its own condition.
TEST_F(BattleModifiers, EachAttackTriggerHoldsOnlyOnItsOwnCondition) {
    using W = EWeaponKind;
    // Equal level satisfies the strong triggers, and one level above the enemy's 10 does not. The
    // design triggers look the enemy up in the passive's enemyList of 101: eATTACK_DESIGN compares
    // the value given to SetDF, eATTACK_DESIGN_RACE the one given to SetEnemyKind, so swapping 7
    // and 101 turns the result around. Elements run 1 fire, 2 water, 3 wind, 4 earth, 5 light, 6
    // dark. An empty hand fails eATTACK_NOT_MACE just as a mace does.
    const struct {
        T trigger;
        int hp;  // of the hero's 100
        W weapon;
        int heroLevel;
        int enemyKind, enemyDF;
        bool ailing;  // the enemy is poisoned
        int element;
        bool critical, skill;
        float rate;
    } cases[] = {
        {T::eATTACK, 10, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_HPMAX, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_HPMAX, 99, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_HPHALF, 50, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_HPHALF, 51, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_HPDYING, 25, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_HPDYING, 26, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_STRONG, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_STRONG, 100, W::eSWORD, 11, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_ABNORMALSTATE, 100, W::eSWORD, 10, 1, 101, true, 0, false, false, 1.25f},
        {T::eATTACK_ABNORMALSTATE, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_JELLY, 100, W::eSWORD, 10, 31, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_JELLY, 100, W::eSWORD, 10, 30, 101, false, 0, false, false, 1},
        {T::eATTACK_CRITICAL, 100, W::eSWORD, 10, 1, 101, false, 0, true, false, 1.25f},
        {T::eATTACK_CRITICAL, 100, W::eSWORD, 10, 1, 101, false, 0, false, true, 1},
        {T::eATTACK_SKILL, 100, W::eSWORD, 10, 1, 101, false, 0, false, true, 1.25f},
        {T::eATTACK_SKILL, 100, W::eSWORD, 10, 1, 101, false, 0, true, false, 1},
        {T::eATTACK_NOT_MACE, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_NOT_MACE, 100, W::eMACE, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_NOT_MACE, 100, W::eNONE, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_DESIGN, 100, W::eSWORD, 10, 7, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_DESIGN, 100, W::eSWORD, 10, 101, 7, false, 0, false, false, 1},
        {T::eATTACK_DESIGN_RACE, 100, W::eSWORD, 10, 101, 7, false, 0, false, false, 1.25f},
        {T::eATTACK_DESIGN_RACE, 100, W::eSWORD, 10, 7, 101, false, 0, false, false, 1},
        {T::eATTACK_FIRE, 100, W::eSWORD, 10, 1, 101, false, 1, false, false, 1.25f},
        {T::eATTACK_WATER, 100, W::eSWORD, 10, 1, 101, false, 2, false, false, 1.25f},
        {T::eATTACK_EARTH, 100, W::eSWORD, 10, 1, 101, false, 4, false, false, 1.25f},
        {T::eATTACK_EARTH, 100, W::eSWORD, 10, 1, 101, false, 3, false, false, 1},
        {T::eATTACK_WIND, 100, W::eSWORD, 10, 1, 101, false, 3, false, false, 1.25f},
        {T::eATTACK_LIGHT, 100, W::eSWORD, 10, 1, 101, false, 5, false, false, 1.25f},
        {T::eATTACK_DARK, 100, W::eSWORD, 10, 1, 101, false, 6, false, false, 1.25f},
        {T::eATTACK_DARK, 100, W::eSWORD, 10, 1, 101, false, 5, false, false, 1},
        {T::eATTACK_NONSKILL, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        // The shared triggers, which items reach too; the last holds for skills alone.
        {T::eATTACK_ITEM_ATTACK_HPMAX, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_ITEM_ATTACK_HPMAX, 99, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_ITEM_ATTACK_HPHALF, 50, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_ITEM_ATTACK_HPHALF, 51, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_ITEM_ATTACK_HPDYING, 25, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_ITEM_ATTACK_HPDYING, 26, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_ITEM_ATTACK_STRONG, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1.25f},
        {T::eATTACK_ITEM_ATTACK_STRONG, 100, W::eSWORD, 11, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_ITEM_ATTACK_ABNORMALSTATE, 100, W::eSWORD, 10, 1, 101, true, 0, false, false, 1.25f},
        {T::eATTACK_ITEM_ATTACK_ABNORMALSTATE, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eATTACK_ITEM_ATTACK_DESIGN_RACE, 100, W::eSWORD, 10, 101, 7, false, 0, false, false, 1.25f},
        {T::eATTACK_ITEM_ATTACK_DESIGN_RACE, 100, W::eSWORD, 10, 7, 101, false, 0, false, false, 1},
        {T::eATTACK_ITEM_ATTACK_NONSKILL, 100, W::eSWORD, 10, 1, 101, false, 0, false, true, 1.25f},
        {T::eATTACK_ITEM_ATTACK_NONSKILL, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
        {T::eITEM_ATTACK, 100, W::eSWORD, 10, 1, 101, false, 0, false, false, 1},
    };
    // The list of 101 belongs to the design triggers alone; the other triggers hold or fail
    // without regard to it. The row has a value but no trigger, which each case supplies.
    SetTable(MasterData::Skill, "[{id: 9301, effect: eDAMAGE_RATE, effectValue: 0.25, enemyList: [101]}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9301);
    PartyMember(1, 0)->SetHPMax(100);
    // The enemy's level stays fixed and the hero's moves around it, so a case reads directly as
    // equal or one above.
    Enemy(0)->SetLevel(10);
    const Ref<ActiveSkill> passive = hero->PassiveSkillList()[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << static_cast<int>(c.trigger) << " at " << c.hp << " HP");
        // A trigger that held in an earlier case may have marked the action, and a mark makes the
        // trigger hold again without its condition. Without this line the failing case after a
        // holding one would return 1.25.
        m_battle->ClearActionFlags();
        passive->trigger = c.trigger;
        PartyMember(1, 0)->SetHP(c.hp);
        PartyMember(1, 0)->SetWeaponKind(static_cast<int>(c.weapon));
        PartyMember(1, 0)->SetLevel(c.heroLevel);
        Enemy(0)->SetEnemyKind(c.enemyKind);
        Enemy(0)->SetDF(c.enemyDF);
        // Both outcomes are written, since an enemy poisoned in one case would otherwise still be
        // ailing in the next.
        enemy->SetState(2, c.ailing ? 3 : 0);
        enemy->GetStateList();
        EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, c.element, c.critical, c.skill, false), c.rate);
    }
    // The trigger now holds for any blow, so the rate of 1 shows that the passive is turned away
    // for its effect.
    passive->trigger = T::eATTACK;
    passive->effect = K::eSTATUS_RATE;
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, false, false, false), 1) << "another effect kind";
}

// A trigger that marks the action holds for every later target of the same action, and no longer once the next
// action clears the marks; the shared level trigger marks nothing and asks each target again.
TEST_F(BattleModifiers, AMarkedAttackTriggerHoldsForTheRestOfItsAction) {
    SetTable(MasterData::Skill, "[{id: 9301, effect: eDAMAGE_RATE, effectValue: 0.25, enemyList: [101]}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9301);
    PartyMember(1, 0)->SetLevel(10);
    const Ref<ActiveSkill> passive = hero->PassiveSkillList()[0];
    // The mark is a pointer to the battle's flag that the trigger sets, so one loop can check
    // different flags. A null pointer stands for a trigger that sets none, and those are the rows
    // whose second target gets the plain rate of 1.
    const struct {
        T trigger;
        bool skill;
        bool MultiPlay_BattleData::* mark;
        float secondRate;  // against a target for which the trigger does not hold
    } cases[] = {
        {T::eATTACK_STRONG, false, &MultiPlay_BattleData::m_isLevelAttackFlag, 1.25f},
        {T::eATTACK_ABNORMALSTATE, false, &MultiPlay_BattleData::m_isTargetAbnormalStateFlag, 1.25f},
        {T::eATTACK_DESIGN, false, &MultiPlay_BattleData::m_isDesignUpFlag, 1.25f},
        {T::eATTACK_SKILL, true, &MultiPlay_BattleData::m_isSkillFlag, 1.25f},
        {T::eATTACK_ITEM_ATTACK_STRONG, false, nullptr, 1},
        {T::eATTACK_ITEM_ATTACK_ABNORMALSTATE, false, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << static_cast<int>(c.trigger));
        // Starts the case as a new action; otherwise marks set by the previous case could still be
        // up.
        m_battle->ClearActionFlags();
        passive->trigger = c.trigger;
        // The first target is stronger, poisoned and of the listed design.
        Enemy(0)->SetLevel(12);
        Enemy(0)->SetDF(101);
        enemy->SetState(2, 3);
        enemy->GetStateList();
        // Level 12 against the hero's 10, state 2 and the listed 101 satisfy every condition of
        // the table at once. One setup therefore serves all cases, and only the skill argument
        // differs between them.
        EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, false, c.skill, false), 1.25f);
        if (c.mark) EXPECT_TRUE((*m_battle).*c.mark);
        // The second is weaker, well and of another design, and the hit is no skill's.
        Enemy(0)->SetLevel(8);
        Enemy(0)->SetDF(102);
        enemy->SetState(2, 0);
        enemy->GetStateList();
        // Nothing about this call satisfies a trigger: level 8 is below the hero's 10, the state
        // is gone, 102 is not listed and the hit is passed as no skill. A rate of 1.25 can come
        // from nowhere but the mark left by the first call.
        EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, false, false, false), c.secondRate);
        // The same target is asked again with the marks cleared, and nothing else changes, so the
        // drop to 1 is due to the clearing alone.
        m_battle->ClearActionFlags();
        EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, false, false, false), 1) << "the next action";
    }
}

// The zone raises an attack of its element by its first effect for that element only, and leaves healing alone.
TEST_F(BattleModifiers, TheZoneRaisesItsElementOnceAndNeverHealing) {
    // The order of the effect list matters. For fire the water row 70 is skipped, row 71 has the
    // element but another effect, and row 72 gives 1.3; row 73 is fire too but comes later and is
    // not added. For water row 70 gives 1.4.
    MasterData::Zone = Record<MasterZone>("{List: [{id: 7, effectlist: [70, 71, 72, 73]}]}");
    MasterData::ZoneEffect = Record<MasterZoneEffect>(R"({List: [
        {id: 70, effect: eELEMENT, element: 2, value: 0.4}, {id: 71, effect: eSLIPDAMAGE, element: 1, value: 0.9},
        {id: 72, effect: eELEMENT, element: 1, value: 0.3}, {id: 73, effect: eELEMENT, element: 1, value: 0.5}]})");
    // Without skill rows no passive can add to the rate, so every number below comes from the
    // zone.
    SetTable(MasterData::Skill, "[]");
    m_battle->SetZone(7);
    const Skills none;
    // An item row without an effect contributes nothing itself. The category passed with it, 13
    // for a bomb and 12 for a potion, decides whether the use counts as an attack or as healing.
    const Skills bomb{Record<ActiveSkill>("{id: 9400}")};
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 1, false, false, false), 1.3f) << "fire";
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 2, false, true, false), 1.4f) << "a water skill";
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 4, false, false, false), 1) << "earth";
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 1, false, true, true), 1) << "a healing skill";
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 1, bomb, 13, false), 1.3f) << "a fire bomb";
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 1, bomb, 12, false), 1) << "a fire potion";
    // A zone id that has no row raises nothing and is no error.
    m_battle->SetZone(8);
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 1, false, false, false), 1) << "a zone not in the table";
}

// One row worth a quarter more, either among the item's own effects or among the thrower's passives: each counts only
// for its kind of item, its condition, and for the doubling passives only on a follow-up use.
TEST_F(BattleModifiers, EachItemRowCountsOnlyForItsItemAndCondition) {
    // These categories stand in for a real item: the overload of AttackPassiveSkill for items
    // takes the category as an argument and does not look it up.
    constexpr int kPotion = 12, kBomb = 13;
    // The triggers for thrown attacks need the bomb and the recovery triggers the potion, while an
    // item's own eATTACK_ITEM_ATTACK row counts for a potion as well. A plain eATTACK row is
    // ignored for items wherever it stands. The eITEM_DOUBLE effects work as passives on a
    // follow-up use, but not as an effect of the item itself and not on a first use.
    const struct {
        bool own;  // among the item's effects; else a passive of the thrower
        K effect;
        T trigger;
        int category;
        int hp;  // of the hero's 100
        int heroLevel;
        bool followUp;
        float rate;
    } cases[] = {
        {true, K::eITEM_RATE, T::eITEM_ATTACK, kBomb, 100, 10, false, 1.25f},
        {true, K::eITEM_RATE, T::eITEM_ATTACK, kPotion, 100, 10, false, 1},
        {true, K::eITEM_RATE, T::eITEM_RECOVER, kPotion, 100, 10, false, 1.25f},
        {true, K::eITEM_RATE, T::eITEM_RECOVER, kBomb, 100, 10, false, 1},
        {true, K::eDAMAGE_RATE, T::eRECOVER, kPotion, 100, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eRECOVER, kBomb, 100, 10, false, 1},
        {true, K::eDAMAGE_RATE, T::eITEM_RECOVER, kPotion, 100, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK, kBomb, 100, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK, kPotion, 100, 10, false, 1},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPMAX, kBomb, 100, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPMAX, kBomb, 99, 10, false, 1},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPHALF, kBomb, 50, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPHALF, kBomb, 51, 10, false, 1},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPDYING, kBomb, 25, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPDYING, kBomb, 26, 10, false, 1},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_STRONG, kBomb, 100, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eITEM_ATTACK_STRONG, kBomb, 100, 11, false, 1},
        {true, K::eDAMAGE_RATE, T::eATTACK_ITEM_ATTACK, kPotion, 100, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eATTACK_ITEM_ATTACK_HPMAX, kBomb, 100, 10, false, 1.25f},
        {true, K::eDAMAGE_RATE, T::eATTACK_ITEM_ATTACK_NONSKILL, kBomb, 100, 10, false, 1},
        {true, K::eDAMAGE_RATE, T::eATTACK, kBomb, 100, 10, false, 1},
        {true, K::eITEM_DOUBLE_10, T::eNONE, kBomb, 100, 10, true, 1},
        {false, K::eITEM_DOUBLE_10, T::eNONE, kBomb, 100, 10, true, 1.25f},
        {false, K::eITEM_DOUBLE_100, T::eNONE, kPotion, 100, 10, true, 1.25f},
        {false, K::eITEM_DOUBLE_20, T::eNONE, kBomb, 100, 10, false, 1},
        {false, K::eDAMAGE_RATE, T::eRECOVER, kPotion, 100, 10, false, 1.25f},
        {false, K::eDAMAGE_RATE, T::eRECOVER, kBomb, 100, 10, false, 1},
        {false, K::eDAMAGE_RATE, T::eITEM_ATTACK, kBomb, 100, 10, false, 1.25f},
        {false, K::eDAMAGE_RATE, T::eITEM_ATTACK, kPotion, 100, 10, false, 1},
        {false, K::eDAMAGE_RATE, T::eITEM_RECOVER, kPotion, 100, 10, false, 1.25f},
        {false, K::eDAMAGE_RATE, T::eITEM_RECOVER, kBomb, 100, 10, false, 1},
        {false, K::eDAMAGE_RATE, T::eITEM_ATTACK_STRONG, kBomb, 100, 10, false, 1.25f},
        {false, K::eDAMAGE_RATE, T::eITEM_ATTACK_STRONG, kBomb, 100, 11, false, 1},
        {false, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPHALF, kBomb, 50, 10, false, 1.25f},
        {false, K::eDAMAGE_RATE, T::eITEM_ATTACK_HPHALF, kBomb, 51, 10, false, 1},
        {false, K::eDAMAGE_RATE, T::eATTACK_ITEM_ATTACK, kBomb, 100, 10, false, 1.25f},
        {false, K::eDAMAGE_RATE, T::eATTACK_ITEM_ATTACK_HPMAX, kBomb, 100, 10, false, 1.25f},
        {false, K::eDAMAGE_RATE, T::eATTACK, kBomb, 100, 10, false, 1},
    };
    // Row 9301 is the passive under test. Row 9302 has no effect or value and fills the slot when
    // the item's own row is tested, so that only one of the two sources can move the rate.
    SetTable(MasterData::Skill, "[{id: 9301, effectValue: 0.25}, {id: 9302}]");
    PartyMember(1, 0)->SetHPMax(100);
    Enemy(0)->SetLevel(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.own ? "item " : "passive ") << static_cast<int>(c.effect) << ", trigger "
                                        << static_cast<int>(c.trigger) << ", category " << c.category);
        // Clears what a shared or strong trigger of the last case may have marked, since marks
        // outlive the call that sets them.
        m_battle->ClearActionFlags();
        // A new row is made for each case because the item's effects are passed straight to the
        // builder and need not be in the table. The doubled braces are how fmt writes a single
        // one, and the enums go in as numbers.
        const Ref<ActiveSkill> row =
            Record<ActiveSkill>(fmt::format("{{id: 9500, effect: {}, trigger: {}, effectValue: 0.25}}",
                                            static_cast<int>(c.effect), static_cast<int>(c.trigger)));
        PartyMember(1, 0)->SetPassiveSkillID(0, c.own ? 9302 : 9301);
        // Has to be fetched inside the loop: the line before may have put another skill into the
        // slot, and a row taken earlier would belong to the other id.
        const Ref<ActiveSkill> passive = hero->PassiveSkillList()[0];
        if (!c.own) {
            passive->effect = c.effect;
            passive->trigger = c.trigger;
        }
        PartyMember(1, 0)->SetHP(c.hp);
        PartyMember(1, 0)->SetLevel(c.heroLevel);
        // When the passive is on trial the item still needs an effect list, so it gets one row
        // that has an id and nothing else.
        const Skills item = c.own ? Skills{row} : Skills{Record<ActiveSkill>("{id: 9400}")};
        EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, item, c.category, c.followUp), c.rate);
    }
}

// A composite effect of an item counts its parts that hold, and never itself.
TEST_F(BattleModifiers, AnItemsCompositeCountsItsPartsThatHold) {
    // The thrower's passive is an empty row, so the rate is made by the item alone.
    SetTable(MasterData::Skill, "[{id: 9302}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9302);
    // The composite's own trigger holds for a bomb and its value of 1 would double the rate, so
    // counting it beside its parts would give 3.6 instead of 1.5 * 1.2 = 1.8.
    const Skills item{Record<ActiveSkill>(R"({id: 9500, effect: eCOMPOSITE, trigger: eITEM_ATTACK, effectValue: 1,
        combSkillList: [{id: 9501, effect: eDAMAGE_RATE, trigger: eITEM_ATTACK, effectValue: 0.5},
                        {id: 9502, effect: eDAMAGE_RATE, trigger: eITEM_RECOVER, effectValue: 0.5},
                        {id: 9503, effect: eDAMAGE_RATE, trigger: eATTACK_ITEM_ATTACK_HPMAX, effectValue: 0.2}]})")};
    PartyMember(1, 0)->SetHPMax(100);
    PartyMember(1, 0)->SetHP(100);
    // The bomb part, and the full-health part, a shared trigger.
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, item, 13, false), 1.5f * 1.2f);
    PartyMember(1, 0)->SetHP(99);
    // As a potion the item exchanges one part for another: the recovery part gives 1.5, the attack
    // part drops out, and 99 of 100 HP keeps the full-health part away.
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkill(hero, enemy, 0, item, 12, false), 1.5f);
}

// An item's base attack adds the thrower's physical attack for each physical row and its magic attack for each magic
// row, of the item and of its passives; healing from skills rises only by the healing passives, which mark the action.
TEST_F(BattleModifiers, AnItemsBaseAndTheHealingRate) {
    // Only row 9002 is a healing passive. Row 9003 has the right effect with an attack trigger,
    // and row 9004 has the right trigger with another effect; both would push the rate above 1.25
    // if either test were left out.
    GivePassives(R"({id: 9001, effect: eITEM_PHYSICS_ADD}, {id: 9002, effect: eDAMAGE_RATE, trigger: eRECOVER,
                     effectValue: 0.25}, {id: 9003, effect: eDAMAGE_RATE, trigger: eATTACK, effectValue: 0.5},
                    {id: 9004, effect: eSTATUS_RATE, trigger: eRECOVER, effectValue: 0.5})");
    // Two different numbers, so that a sum shows which stat was added and how often.
    hero->SetAtk(300);
    hero->SetMagicAtk(120);
    const Skills item{Record<ActiveSkill>("{id: 9500, effect: eITEM_PHYSICS_ADD}"),
                      Record<ActiveSkill>("{id: 9501, effect: eITEM_MAGIC_ADD}")};
    // The physical row of the item and that of the passive add 300 each, and the magic row adds
    // 120, which makes 720. An item without such rows still gets the passive's 300, as the next
    // check shows.
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkillBase(hero, item), 720);
    EXPECT_FLOAT_EQ(builder.AttackPassiveSkillBase(hero, {Record<ActiveSkill>("{id: 9502}")}), 300);
    // The mark is checked as a result of RecoverPassiveSkill, so it must be down before the call.
    m_battle->ClearActionFlags();
    EXPECT_FLOAT_EQ(builder.RecoverPassiveSkill(hero), 1.25f);
    EXPECT_TRUE(m_battle->m_isRecoverUpFlag);
}

// Growth of the attack over a member's actions: a step of one to five hundredths for each action by the passive's
// level, on the stat of its own kind of attacker, capped by the passive's value, which clears the growth marks.
TEST_F(BattleModifiers, TurnGrowthStepsByLevelOnTheAttackersOwnStat) {
    // The origins end in 1 to expose the cut of the fraction: 1001 * 1.05 = 1051.05 becomes 1051.
    // They also differ between the two stats, so a growth taken from the wrong origin would be
    // seen.
    PartyMember(1, 0)->SetAtkOrigin(1001);
    PartyMember(1, 0)->SetMagicAtkOrigin(2001);
    // With 4 actions behind it the member is in its fifth, so the growth is five steps: 0.05 at
    // level 1, 0.10 at level 2 and 0.25 at level 5.
    hero->SetActionTurn(4);
    // Level 5 with a cap of 0.2 stops at 1.2 times the origin, and level 3 magic with a cap of 0.1
    // stops at 1.1 instead of 1.15; both lose their mark. In the last two rows the weapon is of
    // the other kind of attacker, and neither stat nor mark moves.
    const struct {
        K passive;
        EWeaponKind weapon;
        float cap;
        int atk, magicAtk;
        bool physicalMark, magicMark;
    } cases[] = {
        {K::ePHYSICS_ATTACK_TURN_1, EWeaponKind::eSWORD, 1, 1051, 1, true, false},
        {K::ePHYSICS_ATTACK_TURN_2, EWeaponKind::eSWORD, 1, 1101, 1, true, false},
        {K::ePHYSICS_ATTACK_TURN_4, EWeaponKind::eSWORD, 1, 1201, 1, true, false},
        {K::ePHYSICS_ATTACK_TURN_5, EWeaponKind::eSWORD, 1, 1251, 1, true, false},
        {K::ePHYSICS_ATTACK_TURN_5, EWeaponKind::eSWORD, 0.2f, 1201, 1, false, false},
        {K::eMAGIC_ATTACK_TURN_2, EWeaponKind::eROD, 1, 1, 2201, false, true},
        {K::eMAGIC_ATTACK_TURN_3, EWeaponKind::eBOOK, 0.1f, 1, 2201, false, false},
        {K::eMAGIC_ATTACK_TURN_2, EWeaponKind::eSWORD, 1, 1, 1, false, false},
        {K::ePHYSICS_ATTACK_TURN_2, EWeaponKind::eROD, 1, 1, 1, false, false},
    };
    SetTable(MasterData::Skill, "[{id: 9301}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9301);
    const Ref<ActiveSkill> passive = hero->PassiveSkillList()[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "passive " << static_cast<int>(c.passive) << " with weapon "
                                        << static_cast<int>(c.weapon));
        // The marks are compared with false as well as with true, so a mark left by the case
        // before would fail the next one.
        m_battle->ClearActionFlags();
        passive->effect = c.passive;
        passive->effectValue = c.cap;
        PartyMember(1, 0)->SetWeaponKind(static_cast<int>(c.weapon));
        // Both working values go down to 1 before the call. A stat that the passive does not touch
        // is then still 1, which cannot be confused with a growth from an origin of 1001 or 2001.
        hero->SetAtk(1);
        hero->SetMagicAtk(1);
        builder.AttackPassiveSkillStatus(hero);
        EXPECT_EQ(hero->Atk(), c.atk);
        EXPECT_EQ(hero->MagicAtk(), c.magicAtk);
        EXPECT_EQ(m_battle->m_isTurnPhysicalAttackUpFlag, c.physicalMark);
        EXPECT_EQ(m_battle->m_isTurnMagicAttackUpFlag, c.magicMark);
    }
}

// Defence rates multiply as well: a slash meets both damage passives, 0.8 * 0.7 = 0.56. Magic
// misses the physical one and gives 0.8, and element 3 makes the invalidating passive hold, which
// brings the whole product to 0.
TEST_F(BattleModifiers, DefencePassivesAndABarrierThatTakesOneHit) {
    SetTable(MasterData::Skill, R"([
        {id: 9101, effect: eDAMAGE_RATE, trigger: eDAMAGED, effectValue: 0.2},
        {id: 9102, effect: eDAMAGE_RATE, trigger: eDAMAGED_PHYSICS, effectValue: 0.3},
        {id: 9103, effect: eDAMAGE_INVALID, trigger: eDAMAGED_WIND, effectValue: 1}])");
    Enemy(0)->SetPassiveSkillID(0, 9101);
    Enemy(0)->SetPassiveSkillID(1, 9102);
    Enemy(0)->SetPassiveSkillID(2, 9103);
    EXPECT_FLOAT_EQ(builder.DefensePassiveSkill(hero, enemy, 0, EBattleAttribute::eSLASH_DAMAGED, false, false), 0.56f);
    EXPECT_FLOAT_EQ(builder.DefensePassiveSkill(hero, enemy, 3, EBattleAttribute::eMAGIC_DAMAGED, false, false), 0);
    EXPECT_FLOAT_EQ(builder.DefensePassiveSkill(hero, enemy, 4, EBattleAttribute::eMAGIC_DAMAGED, false, false), 0.8f);
    // The barrier's 0.5 halves the 0.8 to 0.4 and the state is removed by that very call.
    // DefensePassiveSkill thus changes the battle and must be called once for a hit: the same call
    // repeated below returns 0.8 again.
    enemy->SetState(4001, 3);
    enemy->GetStateList();
    EXPECT_FLOAT_EQ(builder.DefensePassiveSkill(hero, enemy, 4, EBattleAttribute::eMAGIC_DAMAGED, false, false), 0.4f);
    EXPECT_FALSE(enemy->IsState(4001));
    EXPECT_FLOAT_EQ(builder.DefensePassiveSkill(hero, enemy, 4, EBattleAttribute::eMAGIC_DAMAGED, false, false), 0.8f);
}

// One passive of the enemy at a time, against the hero's blow: each trigger takes a quarter off only when its own
// condition holds, a one-damage passive takes it all, and an invalidating one only against its element.
TEST_F(BattleModifiers, EachDefenceTriggerHoldsOnlyOnItsOwnCondition) {
    using A = EBattleAttribute;
    using W = EWeaponKind;
    // An attribute of eNONE falls back to the striker's weapon, so a sword is physical and a rod
    // is magic, while a given attribute wins over the weapon: a rod with eSLASH_DAMAGED is not
    // magic. An attacker of equal level counts as strong, one level less does not. The weapon
    // triggers fail when the hit comes from an item, whatever the hero holds. eONE_DAMAGE gives 0
    // although its magic trigger does not fit the slash.
    const struct {
        K effect;
        T trigger;
        int hp;  // of the enemy's 100
        W weapon;
        A attribute;
        int element;
        int heroLevel;  // against the enemy's 10
        bool cover, item;
        float rate;
    } cases[] = {
        {K::eONE_DAMAGE, T::eDAMAGED_MAGIC, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 0},
        {K::eDAMAGE_INVALID, T::eDAMAGED_FIRE, 100, W::eSWORD, A::eSLASH_DAMAGED, 1, 10, false, false, 0},
        {K::eDAMAGE_INVALID, T::eDAMAGED_FIRE, 100, W::eSWORD, A::eSLASH_DAMAGED, 2, 10, false, false, 1},
        {K::eDAMAGE_INVALID, T::eDAMAGED, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPHALF, 50, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPHALF, 51, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPDYING, 25, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPDYING, 26, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_PHYSICS, 100, W::eSWORD, A::eBLOW_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_PHYSICS, 100, W::eSWORD, A::eNONE, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_PHYSICS, 100, W::eROD, A::eNONE, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_MAGIC, 100, W::eROD, A::eNONE, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_MAGIC, 100, W::eSWORD, A::eNONE, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_MAGIC, 100, W::eROD, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_EARTH, 100, W::eSWORD, A::eSLASH_DAMAGED, 4, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_EARTH, 100, W::eSWORD, A::eSLASH_DAMAGED, 3, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_STRONG, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_STRONG, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 9, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPDYING_PHYSICS, 25, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPDYING_PHYSICS, 25, W::eSWORD, A::eMAGIC_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPDYING_MAGIC, 25, W::eSWORD, A::eMAGIC_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPDYING_MAGIC, 25, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPHALF_PHYSICS, 50, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPHALF_PHYSICS, 50, W::eSWORD, A::eMAGIC_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPHALF_MAGIC, 50, W::eSWORD, A::eMAGIC_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_HPHALF_MAGIC, 50, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eBOOK, 100, W::eBOOK, A::eMAGIC_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eBOOK, 100, W::eBOOK, A::eMAGIC_DAMAGED, 0, 10, false, true, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_SWORD, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_SWORD, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, true, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_SWORD, 100, W::eLANCE, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
        {K::eDAMAGE_RATE, T::eDAMAGED_COVER, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, true, false, 0.75f},
        {K::eDAMAGE_RATE, T::eDAMAGED_COVER, 100, W::eSWORD, A::eSLASH_DAMAGED, 0, 10, false, false, 1},
    };
    SetTable(MasterData::Skill, "[{id: 9301, effectValue: 0.25}]");
    Enemy(0)->SetPassiveSkillID(0, 9301);
    Enemy(0)->SetHPMax(100);
    Enemy(0)->SetLevel(10);
    // One row is used for all cases here too: writing the effect and trigger into it changes the
    // enemy's passive in place.
    const Ref<ActiveSkill> passive = enemy->PassiveSkillList()[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << static_cast<int>(c.effect) << ", trigger "
                                        << static_cast<int>(c.trigger) << " at " << c.hp << " HP");
        passive->effect = c.effect;
        passive->trigger = c.trigger;
        Enemy(0)->SetHP(c.hp);
        PartyMember(1, 0)->SetWeaponKind(static_cast<int>(c.weapon));
        PartyMember(1, 0)->SetLevel(c.heroLevel);
        // Only the level mark is checked after the call, so only this one is put down by hand. It
        // is expected exactly when the strong trigger held, and a mark left from before would fail
        // the cases after it.
        m_battle->m_isLevelDamagedFlag = false;
        EXPECT_FLOAT_EQ(builder.DefensePassiveSkill(hero, enemy, c.element, c.attribute, c.cover, c.item), c.rate);
        EXPECT_EQ(m_battle->m_isLevelDamagedFlag, c.trigger == T::eDAMAGED_STRONG && c.rate < 1) << "level mark";
    }
}

// EndureJudge returns the damage to deal. It lowers a killing blow to one less than the remaining
// HP and marks the member, and it gives any blow that leaves life back unchanged without using up
// the endure.
TEST_F(BattleModifiers, AnEndureSavesOnceAndOnlyFromAKillingBlow) {
    SetTable(MasterData::Skill, "[{id: 9201, effect: eONE_ENDURE, effectValue: 1}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9201);
    PartyMember(1, 0)->SetHP(30);
    EXPECT_EQ(builder.EndureJudge(hero, 29), 29) << "29 of 30 leaves 1 HP without the endure";
    EXPECT_FALSE(hero->Endured());
    // Equal damage and HP already count as killing: 30 against 30 is cut to 29 and leaves 1 HP.
    // The judging does not take the HP off itself, so the next call still sees 30 and shows that
    // the mark alone refuses a second rescue.
    EXPECT_EQ(builder.EndureJudge(hero, 30), 29);
    EXPECT_TRUE(hero->Endured());
    EXPECT_EQ(builder.EndureJudge(hero, 30), 30) << "once per battle";
}

// Of two endure passives the likelier decides, whichever comes first.
TEST_F(BattleModifiers, TheLikeliestEndureDecides) {
    // Row 9202 names no value and sits in the later slot, so an implementation that kept the last
    // passive it found would let the blow through.
    SetTable(MasterData::Skill, "[{id: 9201, effect: eONE_ENDURE, effectValue: 1}, {id: 9202, effect: eONE_ENDURE}]");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9201);
    PartyMember(1, 0)->SetPassiveSkillID(1, 9202);
    PartyMember(1, 0)->SetHP(30);
    // The result depends on the HP and not on the size of the blow: 40 is cut to 29, one below the
    // 30 HP, and not by a fixed amount.
    EXPECT_EQ(builder.EndureJudge(hero, 40), 29);
}

// SetState has two forms. With a number it writes the turns directly, without asking any rule;
// with a random source it applies the rules, takes the turns from the table and returns whether
// the state was added.
TEST_F(BattleModifiers, StatesAreAddedByTheirRules) {
    EXPECT_TRUE(hero->SetState(2, builder.Random()));
    // Sets the count to 2, below the 5 of the table, so a refresh would be visible as a change
    // back to 5.
    hero->SetState(2, 2);
    EXPECT_FALSE(hero->SetState(2, builder.Random())) << "an ailment is not refreshed";
    EXPECT_EQ(hero->GetState(2), 2);
    // The same trial for the other kind: one turn left goes back up to the 4 of its row.
    hero->SetState(2011, 1);
    EXPECT_TRUE(hero->SetState(2011, builder.Random())) << "a buff is";
    EXPECT_EQ(hero->GetState(2011), 4);
    // No row has the id 999. Given with 0 turns it clears the ailments together, so state 2 goes
    // while 2011 keeps the 4 turns it was just given.
    hero->SetState(999, 0);
    EXPECT_EQ(hero->GetState(2), 0);
    EXPECT_EQ(hero->GetState(2011), 4) << "clearing every ailment leaves buffs";
}

// The two passives form a ring: state 1 is answered with state 2, and state 2 with state 1.
// Registering state 1 must end with both states held and the call returned, instead of the answers
// calling each other without end.
TEST_F(BattleModifiers, AilmentsThatAnswerAilmentsStopAnsweringEachOther) {
    // State 1 is not among the default rows, so the table is replaced by one that has both halves
    // of the ring.
    SetTable(MasterData::AbnormalState, "[{id: 1, turn: 3}, {id: 2, turn: 5}]");
    SetTable(MasterData::Skill, R"([
        {id: 9501, effect: eSTATE_GRANT, trigger: eABNORMALSTATE_ADD, state: [{id: 2, rate: 1}]},
        {id: 9502, effect: eSTATE_GRANT, trigger: eABNORMALSTATE_ADD, state: [{id: 1, rate: 1}]}])");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9501);
    PartyMember(1, 0)->SetPassiveSkillID(1, 9502);
    builder.StateAddMemberRegister(1, hero);
    EXPECT_TRUE(hero->IsState(1));
    EXPECT_TRUE(hero->IsState(2));
}

// Two separate limits are read here: what a member answers when its side is neither 0 nor 1, and
// when a skill slot may be used.
TEST_F(BattleModifiers, MembersOfNeitherTeamReadTheirDefaults) {
    // Side 2 has no record behind it, so the getters must answer by themselves. Life and speed
    // come out as small positive numbers and not as 0.
    const MultiPlay_BattleMemberData odd(2, 1, 0);
    EXPECT_EQ(odd.Dex(), 100);
    EXPECT_EQ(odd.HPMax(), 1);
    EXPECT_FLOAT_EQ(odd.ActionSpeed(), 0.001f);
    for (int element = 1; element <= 6; ++element)
        EXPECT_EQ(odd.ElementValue(element), 0) << "a record of no side resists no element, " << element;
    // The gauge is a float and is not rounded for this question: 99.9 is not yet full and 100 is.
    // A slot without a skill is refused apart from its gauge.
    PartyMember(1, 0)->SetSP0(99.9f);
    EXPECT_FALSE(hero->IsUseSkill(0));
    PartyMember(1, 0)->SetSP0(100);
    EXPECT_TRUE(hero->IsUseSkill(0));
    EXPECT_FALSE(hero->IsUseSkill(1)) << "a slot without a skill";
}

// The weak element, whose mark the life gauge shows, is the one of the six with the lowest value below 0; a tie keeps
// the first, and none below 0 gives none.
TEST_F(BattleModifiers, TheWeakElementIsTheLowestBelowZeroOfAllSix) {
    // The values are in the order of the elements 1 to 6, and the expected answer is such a
    // number, with 0 for no weakness. The case with -10 and -30 shows that the lowest wins over
    // the first below 0, and the tie of -30 between 3 and 6 that only a strictly lower value
    // replaces the one found.
    struct Case {
        std::array<int, 6> values;
        int weak;
    };
    for (const Case& c :
         {Case{{-20, -20, 0, 0, 0, 0}, 1}, Case{{0, 0, 0, 0, 0, -5}, 6}, Case{{0, -10, 0, 0, 0, -30}, 6},
          Case{{0, 0, -30, 0, 0, -30}, 3}, Case{{5, 0, 10, 0, 0, 0}, 0}}) {
        // Elements count from 1 and the array from 0, hence the index less one. All six are
        // written in each case, so no value of the previous case remains.
        for (int element = 1; element <= 6; ++element) PartyMember(1, 0)->SetElement(element, c.values[element - 1]);
        EXPECT_EQ(hero->GetWeakElement(), c.weak) << "fire " << c.values[0] << ", dark " << c.values[5];
    }
}

// Four effects follow one another on the same battle, and the order carries state: the chain
// raised by the party's first skill is what the enemy's skill then breaks.
TEST_F(BattleModifiers, SkillEffectsOnGaugesReservationsAndRevivals) {
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9301, name: 癒しの風, effect: eSP_RECOVERY, effectValue: 10, targetScope: eALL},
        {id: 9302, name: ためる, effect: eSKILL_RESERVE, effectValue: 1234, targetScope: eUSER},
        {id: 9303, name: よみがえり, effect: eDEAD_REVIVE, effectValue: 0.5, targetScope: eONE}])");
    // The register depends on the chain: after two skills it reads 410, while the same skill
    // writes 10 in ASkillsLogFollowsItsTargetsAndItsGauge, where an enemy's skills come first. The
    // party's skill then lengthens the chain from 2 to 3.
    m_battle->SetSkillChainCount(2);
    builder.SkillAttackLog(hero, FindSkill(9301), 0, false);
    EXPECT_NE(builder.BattleLog().find("@CinemaSetRegister\t@SPRecover, 410\n"), std::string::npos);
    EXPECT_EQ(m_battle->SkillChainCount(), 3);

    Enemy(0)->SetSP(0, 100);
    builder.SkillAttackLog(enemy, FindSkill(9302), 0, false);
    // The value of a reserving skill is the id of the next skill, so 1234 is kept as it is and
    // need not be in the table here.
    EXPECT_EQ(Enemy(0)->NextSkill(), 1234);
    EXPECT_EQ(m_battle->SkillChainCount(), 0) << "an enemy's skill breaks the chain";

    // A player added after the start is not yet in the battle; the member has to be added by hand
    // before Member can fetch it.
    AddPlayer(2, 1);
    m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, 2, 0));
    const auto fallen = Member(0, 2, 0);
    // Life below zero tells two ways of reviving apart: with half of the maximum, 250, added to
    // -40 the result would be 210.
    PartyMember(2, 0)->SetHP(-40);
    PartyMember(2, 0)->SetActionSpeed(8000);
    // The expected time of 2.0 equals the reviver's 2.5 scaled by the two speeds, 8000 / 10000.
    // The enemy's 100 is set far away so that it would be noticed if it entered the result.
    hero->SetActionTime(2.5f);
    PartyMember(1, 0)->SetActionSpeed(10000);
    enemy->SetActionTime(100);
    builder.SkillAttackLog(hero, FindSkill(9303), 0, false);
    EXPECT_EQ(PartyMember(2, 0)->HP(), 250) << "a revival starts from nothing, not from below it";
    EXPECT_FLOAT_EQ(fallen->ActionTime(), 2.0f);
}

// A skill empties the gauge it was used from, unless it is an enemy's reserved one; it writes its element for each
// target and one SP register for each, marks the fallen member it brings back as revived, and an escape ends the
// battle.
TEST_F(BattleModifiers, ASkillsLogFollowsItsTargetsAndItsGauge) {
    AddPlayer(2, 1);
    m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, 2, 0));
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, element: 3,
         targetScope: eONE},
        {id: 9301, name: 癒しの風, effect: eSP_RECOVERY, effectValue: 10, targetScope: eALL},
        {id: 9303, name: にげる, effect: eESCAPE, targetScope: eUSER},
        {id: 9307, name: よみがえり, effect: eDEAD_REVIVE, effectValue: 0.5, targetScope: eONE}])");
    // The gauge is filled again in each pass, because the first use empties it. The second pass
    // passes the skill as a reserved one and finds the gauge still at 100.
    for (const bool reserved : {false, true}) {
        Enemy(0)->SetSP(0, 100);
        builder.SkillAttackLog(enemy, FindSkill(1001), 0, reserved);
        EXPECT_EQ(Enemy(0)->GetSP(0), reserved ? 100 : 0) << (reserved ? "reserved" : "from its gauge");
        EXPECT_NE(builder.BattleLog().find("@CinemaSetRegister\t@ElementID0, 3\n"), std::string::npos);
    }
    // Counts the places where a text occurs, moving on by one character after each find, so that a
    // register written twice is told from one written once.
    const auto count = [](const std::string& log, const std::string& what) {
        int n = 0;
        for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        return n;
    };
    // A log grows with each call on its builder. A new builder on the same battle starts with an
    // empty log, so the count of two belongs to this skill alone.
    BattleTurnBuilder fresh{7};
    fresh.SetBattleData(m_battle);
    fresh.SkillAttackLog(hero, FindSkill(9301), 0, false);
    EXPECT_EQ(count(fresh.BattleLog(), "@SPRecover, 10\n"), 2) << "one for each of the two standing";

    // At 0 HP the second member is fallen and becomes the target of the revival. This comes after
    // the recovery above, which needs both members standing for its two registers.
    PartyMember(2, 0)->SetHP(0);
    BattleTurnBuilder revives{7};
    revives.SetBattleData(m_battle);
    revives.SkillAttackLog(hero, FindSkill(9307), 0, false);
    EXPECT_EQ(count(revives.BattleLog(), "@CinemaSetRegister\t@Revive0, 1\n"), 1) << revives.BattleLog();

    // Must stay last, as the escape finishes the battle that the builders share.
    BattleTurnBuilder escapes{7};
    escapes.SetBattleData(m_battle);
    escapes.SkillAttackLog(hero, FindSkill(9303), 0, false);
    EXPECT_TRUE(m_battle->IsFinish());
    EXPECT_NE(escapes.BattleLog().find("@Result\n"), std::string::npos);
}

// In the battle lesson's first part a healing skill of the party heals 60 and fills the others' first gauges, not the
// healer's own; a damaging skill there leaves an enemy one HP, while the healer's drain counts the whole blow.
TEST_F(BattleModifiers, TheBattleLessonsSkillsHealSixtyAndSpareTheEnemy) {
    // The healing needs a second member, since the healer's gauge and the others' gauges are
    // treated differently.
    AddPlayer(2, 1);
    m_battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(0, 2, 0));
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9302, name: いやし, effect: eHP_RECOVERY, effectValue: 0.01, targetScope: eALL},
        {id: 9304, effect: eELEMENT_ATTACK_HP_ABSORB, effectValue: 0.5}])");
    // The four flags together put the battle into the first part. Main04_Battle010_2, switched in
    // the loop further down, is what leads on to the second.
    TutorialManager::Instance()->SetFlag(eTutorial::Main12_QuestClear, false);
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle005, true);
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle009_2, true);
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle010, false);
    // The skill's own value of 0.01 plays no part in the result: both members go from 100 to 160,
    // healer included.
    PartyMember(1, 0)->SetHP(100);
    PartyMember(2, 0)->SetHP(100);
    builder.SkillAttackLog(hero, FindSkill(9302), 0, false);
    EXPECT_EQ(PartyMember(1, 0)->HP(), 160);
    EXPECT_EQ(PartyMember(2, 0)->HP(), 160);
    EXPECT_FLOAT_EQ(PartyMember(2, 0)->SP0(), 100) << "the other's gauge";
    EXPECT_FLOAT_EQ(PartyMember(1, 0)->SP0(), 0) << "not the healer's own";

    // The passive comes after the healing so that it has no share in it. The attack of 5000 goes
    // far beyond the enemy's 120 HP, and the high maximum leaves room for the drained life to show
    // in full.
    PartyMember(1, 0)->SetPassiveSkillID(0, 9304);
    PartyMember(1, 0)->SetAtk(5000);
    PartyMember(1, 0)->SetHPMax(100000);
    for (const bool secondPart : {false, true}) {
        SCOPED_TRACE(secondPart ? "second part" : "first part");
        // The first part is tried first and the flag then moves on; enemy and hero get their HP
        // back in each pass, as the blow and the drain change both.
        TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle010_2, secondPart);
        Enemy(0)->SetHP(120);
        PartyMember(1, 0)->SetHP(1000);
        BattleTurnBuilder blow{7};
        blow.SetBattleData(m_battle);
        blow.SkillAttackLog(hero, FindSkill(1001), 0, false);
        // In the second part the protection is gone and the blow may kill, so the checks on the
        // spared enemy are left out.
        if (secondPart) {
            EXPECT_LE(Enemy(0)->HP(), 0);
            continue;
        }
        EXPECT_EQ(Enemy(0)->HP(), 1);
        // The spared enemy loses 119 of its 120 HP, half of which would be 59. A gain above 119
        // therefore has to come from the damage before it was held back.
        EXPECT_GT(PartyMember(1, 0)->HP() - 1000, 119) << "half of the whole blow, not of what it took";
    }
}

// A skill's reflection comes back to its user, and of two draining passives only the first drains.
TEST_F(BattleModifiers, ASkillIsReflectedAndDrainedOnce) {
    // Row 9304 goes into two slots below, and the reflecting row 9305 has a value of 1, so that
    // neither effect is left to a doubtful chance.
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9304, effect: eELEMENT_ATTACK_HP_ABSORB, effectValue: 0.1},
        {id: 9305, effect: eDAMAGE_REFLECT, effectValue: 1, effectValue2: 0.5}])");
    PartyMember(1, 0)->SetPassiveSkillID(0, 9304);
    PartyMember(1, 0)->SetPassiveSkillID(1, 9304);
    Enemy(0)->SetPassiveSkillID(0, 9305);
    // With this much life the enemy outlasts the blow, so that the reflection and the drain are
    // not mixed with a fall.
    Enemy(0)->SetHPMax(100000);
    Enemy(0)->SetHP(100000);
    builder.SkillAttackLog(hero, FindSkill(1001), 0, false);
    const std::string& log = builder.BattleLog();
    int regenes = 0;
    // Each drain writes this name into the log, so the number of finds is the number of drains;
    // two equal passives must still give one.
    for (std::size_t at = log.find("TurnEnd_HPRegene"); at != std::string::npos;
         at = log.find("TurnEnd_HPRegene", at + 1))
        ++regenes;
    EXPECT_EQ(regenes, 1) << log;
    EXPECT_NE(log.find("@CinemaPlay\t\t\tReflect\n"), std::string::npos) << log;
}

// A blow gains the striker a fifth to a half more of its skill addition than a blow taken gains the struck, both
// times the passives' rate for skills; a critical is decided once for the action, by the member's own chance.
TEST_F(BattleModifiers, SkillPointsByTheBlowAndOneCriticalAnAction) {
    // Row 9306 has a value of 1 on eSKILL, which makes the rate 1 + 1 = 2 and doubles what a blow
    // brings.
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 9306, effect: eSTATUS_RATE, effectTarget: eSKILL, trigger: eANYTIME, effectValue: 1}])");
    // A skill addition of 10: a blow struck gains 15 to 20, a blow taken 4 to 8.
    const struct {
        bool attack, doubled;
        int low, high;
    } cases[] = {{true, false, 15, 20}, {false, false, 4, 8}, {true, true, 30, 40}};
    for (const auto& c : cases) {
        PartyMember(1, 0)->SetPassiveSkillID(0, c.doubled ? 9306 : 0);
        // The gain is drawn anew each time, so several draws are held against the bounds. The
        // gauge is emptied first because setSP adds to it.
        for (int i = 0; i < 10; ++i) {
            PartyMember(1, 0)->SetSP0(0);
            builder.setSP(hero, c.attack);
            EXPECT_GE(PartyMember(1, 0)->SP0(), c.low) << c.attack << c.doubled;
            EXPECT_LE(PartyMember(1, 0)->SP0(), c.high) << c.attack << c.doubled;
        }
    }
    PartyMember(1, 0)->SetPassiveSkillID(0, 0);
    // 99 and 1 make 100, so the first answer is certain and does not hang on the draw. That answer
    // is then kept: with the chance lowered to 0 the next twenty calls still say yes.
    PartyMember(1, 0)->SetCritical(99);
    EXPECT_TRUE(builder.CriticalCheack(hero)) << "a chance of 99 and the passives' 1";
    PartyMember(1, 0)->SetCritical(0);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(builder.CriticalCheack(hero)) << "decided once for the action";
}

}  // namespace

namespace {

// An enemy takes the first slot whose gauge is full and whose cool time is over; a skill-barring state stops it, and a
// reserved next skill fires whatever the gauges say. A party member never chooses here.
TEST_F(BattleModifiers, AnEnemyUsesItsFirstReadySkillUnlessBarredAndItsReservedOneFirst) {
    // The cool time of 3 is on the first skill only. The second, in the next slot, has none and is
    // what the enemy falls back on.
    SetTable(MasterData::Skill, R"([
        {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE,
         coolTime: 3},
        {id: 9402, name: 大技, effect: eDAMAGE, effectValue: 2, attribute: eSLASH_DAMAGED, targetScope: eONE}])");
    // State 3020 is defined anew for this test. In the default tables it changes eSPD; here its
    // effect 1003 is the one that bars skills.
    SetTable(MasterData::AbnormalEffect, "[{id: 1003, group: 1, value: 1}]");
    SetTable(MasterData::AbnormalState, "[{id: 3020, turn: 3, effectlist: [1003]}]");
    Enemy(0)->SetActiveSkillID(0, 1001);
    Enemy(0)->SetActiveSkillID(1, 9402);
    // The enemy's skills really strike the hero, so it gets enough life to stand through all of
    // them.
    PartyMember(1, 0)->SetHP(100000);
    PartyMember(1, 0)->SetHPMax(100000);

    // Comes before the enemy's first skill, because the empty log is only meaningful while this
    // builder has written nothing.
    EXPECT_FALSE(builder.SkillAttack(hero));
    EXPECT_TRUE(builder.BattleLog().empty()) << "nothing written for a party member";

    const auto gauges = [&] { return std::pair{enemy->GetSP(0), enemy->GetSP(1)}; };
    // Slot 1 is ready in every case. Slot 0 fails first by a gauge of 99.9, then by one turn of
    // cool time, and wins in the last case, where both are ready, because it comes first.
    const struct {
        float sp0;
        int cool0;
        float usedSlot;
    } cases[] = {{99.9f, 0, 1}, {100, 1, 1}, {100, 0, 0}};
    for (const auto& c : cases) {
        enemy->SetSPFloat(0, c.sp0);
        enemy->SetSPFloat(1, 100);
        enemy->SetCoolTime(0, c.cool0);
        ASSERT_TRUE(builder.SkillAttack(enemy)) << c.sp0 << " " << c.cool0;
        EXPECT_EQ(enemy->GetSP(static_cast<int>(c.usedSlot)), 0) << "slot " << c.usedSlot << " was used";
        // The gauge that was not used keeps its value: slot 1 stays at 100 when slot 0 fires, and
        // slot 0 keeps what the case gave it otherwise.
        EXPECT_EQ(enemy->GetSP(1 - static_cast<int>(c.usedSlot)), c.usedSlot == 0 ? 100 : c.sp0);
    }
    // Reads what the last case left behind, which is the one that used slot 0. A new last case
    // that uses slot 1 would break this check.
    EXPECT_EQ(enemy->GetCoolTime(0), 2) << "a cool time of 3, this turn already over";

    // Slot 0 is ready again, so a refusal from here on comes from the state and not from the gauge
    // or the cool time.
    enemy->SetSPFloat(0, 100);
    enemy->SetCoolTime(0, 0);
    enemy->SetState(3020, 2);
    EXPECT_FALSE(builder.SkillAttack(enemy)) << "barred";
    // The reservation is refused but not lost: the enemy still has it once the state is lifted,
    // and the next use below fires it.
    Enemy(0)->SetNextSkill(9402);
    EXPECT_FALSE(builder.SkillAttack(enemy)) << "barred from its reserved skill too";
    enemy->SetState(3020, 0);

    // With both gauges at 0 no slot can be chosen, so a skill that goes off must be the reserved
    // one.
    enemy->SetSPFloat(0, 0);
    enemy->SetSPFloat(1, 0);
    ASSERT_TRUE(builder.SkillAttack(enemy)) << "the reserved skill needs no gauge";
    EXPECT_EQ(gauges(), std::pair(0.0f, 0.0f));
    EXPECT_EQ(enemy->GetCoolTime(1), 0) << "and sets no cool time";
    EXPECT_EQ(Enemy(0)->NextSkill(), 0) << "it is used once";
}

// An escape waits until its user has acted for as long as its value; a skill with no one to aim at is passed over for
// the next slot; and while a reserved skill waits to be served, the turn is the reserving member's.
TEST_F(BattleModifiers, AnEnemysEscapeWaitsAndAReservationTakesTheTurn) {
    // Row 505 is a skill that finds nobody to aim at, 504 an escape with a wait of 3, and 1001 a
    // plain blow. The enemy can be led to each by filling the matching gauge.
    SetTable(MasterData::Skill, R"([
        {id: 504, effect: eESCAPE, effectValue: 3, targetScope: eUSER},
        {id: 505, effect: eSTATUS_RATE, effectValue: 1, targetScope: eONE},
        {id: 1001, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE}])");
    PartyMember(1, 0)->SetHP(100000);
    PartyMember(1, 0)->SetHPMax(100000);
    // The enemy reads its slots once: 505, 504, 1001. Only the slots given are full.
    Enemy(0)->SetActiveSkillID(0, 505);
    Enemy(0)->SetActiveSkillID(1, 504);
    Enemy(0)->SetActiveSkillID(2, 1001);
    Enemy(0)->SetActiveSkillID(3, 0);
    // Fills the gauges of the named slots, empties the others and ends all cool times, so that a
    // try does not depend on the one before.
    const auto ready = [&](std::initializer_list<int> slots) {
        for (int slot = 0; slot < 3; ++slot) {
            enemy->SetSPFloat(slot, std::ranges::find(slots, slot) != slots.end() ? 100 : 0);
            enemy->SetCoolTime(slot, 0);
        }
    };

    ready({2});
    // An entry names the skill and the unique id of the member it belongs to. The skill count is
    // the place in this list that is served next, so 0 points at the entry just written.
    m_battle->InterruptSkillList[0] = {1001, enemy->UniqueID(), 0, false};
    m_battle->SetSkillCount(0);
    EXPECT_TRUE(builder.SkillAttack(hero)) << "the enemy's reservation takes the hero's turn";
    EXPECT_EQ(enemy->GetSP(2), 0);
    ready({2});
    // The unique id belongs to no member, so the turn is spent on nothing: the actor is ready, yet
    // its gauge stays at 100.
    m_battle->InterruptSkillList[0] = {1001, enemy->UniqueID() + 7, 0, false};
    m_battle->SetSkillCount(0);
    EXPECT_FALSE(builder.SkillAttack(enemy)) << "a reservation of nobody in the battle";
    EXPECT_EQ(enemy->GetSP(2), 100);
    // A count of 1 lies past the only entry. The list still holds it, but nothing waits any more,
    // and the enemy is free to use slot 2.
    m_battle->SetSkillCount(1);
    EXPECT_TRUE(builder.SkillAttack(enemy)) << "once it is served, the actor's own turn";
    EXPECT_EQ(enemy->GetSP(2), 0);

    // Both are reset together, since a count without its entries, or entries with an old count,
    // would decide the tries that follow.
    m_battle->InterruptSkillList.Clear();
    m_battle->SetSkillCount(0);
    hero->SetSPFloat(0, 100);
    EXPECT_FALSE(builder.SkillAttack(hero)) << "a party member's full gauge waits for its player";
    EXPECT_EQ(hero->GetSP(0), 100);
    // The wait ends at exactly 3.0. This pair has to come last, as the escape that then succeeds
    // ends the battle.
    for (const auto [time, used] : {std::pair{2.9f, false}, {3.0f, true}}) {
        ready({0, 1});
        enemy->SetActionTime(time);
        EXPECT_EQ(builder.SkillAttack(enemy), used) << "after " << time;
        EXPECT_EQ(enemy->GetSP(0), 100) << "a skill without targets is passed over";
        EXPECT_EQ(enemy->GetSP(1), used ? 0 : 100);
    }
}

// A zone change is used only towards another zone that the zone in force is not strong against (any zone when none is
// in force), and not while the zone in force is one the table does not hold.
TEST_F(BattleModifiers, AnEnemysZoneChangeWaitsForItsZone) {
    SetTable(MasterData::Skill, R"([
        {id: 501, effect: eZONE_CHANGE, effectValue: 2, attribute: eSLASH_DAMAGED, targetScope: eONE}])");
    // Zone 2 is the one the skill brings. Its strongZonelist names 1, so the change is refused
    // from zone 1, while zone 3, which is not listed, lets it through.
    MasterData::Zone = Record<MasterZone>("{List: [{id: 1}, {id: 2, strongZonelist: [1]}, {id: 3}]}");
    PartyMember(1, 0)->SetHP(100000);
    PartyMember(1, 0)->SetHPMax(100000);
    // Gives the enemy one ready skill and nothing else, and returns whether it was used. The other
    // slots must be empty, or a refusal would be hidden by the next slot.
    const auto uses = [&](int skill) {
        Enemy(0)->SetActiveSkillID(0, skill);
        for (int slot = 1; slot < 4; ++slot) Enemy(0)->SetActiveSkillID(slot, 0);
        enemy->SetSPFloat(0, 100);
        enemy->SetCoolTime(0, 0);
        // A call-in queues the skills of those it calls; each try starts without them.
        m_battle->InterruptSkillList.Clear();
        m_battle->SetSkillCount(0);
        return builder.SkillAttack(enemy);
    };

    for (const auto& [zone, used] : {std::pair{0, true}, {2, false}, {1, false}, {3, true}, {9, false}}) {
        // A successful change alters the zone, so the zone is written before each try rather than
        // once.
        m_battle->SetZone(zone);
        EXPECT_EQ(uses(501), used) << "in zone " << zone;
    }
}

// A call-in is used only while the enemy side holds at most five records of which at most four count, standing or
// fallen with a drop, and then only by its chance. The slots are set before the enemy first acts: it reads them once.
TEST_F(BattleModifiers, AnEnemysCallInNeedsRoomOnItsSideAndItsChance) {
    // The value is the chance. Skill 503 with 0 stands in the first slot and must be passed over
    // each time, so that 502 with 1 in the second slot is the one that answers to the room on the
    // side.
    SetTable(MasterData::Skill, R"([
        {id: 503, effect: eBURST, effectValue: 0, attribute: eSLASH_DAMAGED, targetScope: eONE},
        {id: 502, effect: eBURST, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE}])");
    Enemy(0)->SetActiveSkillID(0, 503);
    Enemy(0)->SetActiveSkillID(1, 502);
    for (int slot = 2; slot < 4; ++slot) Enemy(0)->SetActiveSkillID(slot, 0);
    PartyMember(1, 0)->SetHP(100000);
    PartyMember(1, 0)->SetHPMax(100000);

    // Besides the caller: others standing, fallen, and fallen leaving a drop.
    const struct {
        const char* what;
        int standing, fallen, dropped;
        bool used;
    } cases[] = {
        {"alone", 0, 0, 0, true},
        {"four that count", 3, 0, 0, true},
        {"five that count", 4, 0, 0, false},
        {"five records, four that count", 3, 1, 0, true},
        {"a fallen one's drop counts", 3, 0, 1, false},
        {"six records", 0, 5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Key 0 is the caller itself and stays; the others were added by the previous case.
        for (const int key : m_battle->EnemyMemberList.Keys())
            if (key != 0) m_battle->EnemyMemberList.Remove(key);
        // The running index is shared by the three calls of add below, so the standing, the fallen
        // and those with a drop get different keys and do not overwrite each other.
        int index = 1;
        const auto add = [&](int count, int hp, float drop) {
            for (int i = 0; i < count; ++i, ++index) {
                const auto other = MakeRef<MultiPlay_EnemyMemberData>(1, index, 10);
                other->SetHP(hp);
                other->SetDropItem(drop);
                m_battle->EnemyMemberList[index] = other;
            }
        };
        add(c.standing, 100, 0);
        add(c.fallen, 0, 0);
        add(c.dropped, 0, 1);
        // Both gauges are filled again, as a successful call-in empties the second, and the queue
        // and its count are cleared because a call-in leaves reservations that would take the next
        // turn.
        for (int slot = 0; slot < 2; ++slot) {
            enemy->SetSPFloat(slot, 100);
            enemy->SetCoolTime(slot, 0);
        }
        m_battle->InterruptSkillList.Clear();
        m_battle->SetSkillCount(0);
        EXPECT_EQ(builder.SkillAttack(enemy), c.used);
        EXPECT_EQ(enemy->GetSP(0), 100) << "the call-in without a chance is never used";
        EXPECT_EQ(enemy->GetSP(1), c.used ? 0 : 100);
    }
}

// A party member whose automatic items are on throws a bomb of its player's list when its passive opens the bombs: not
// under tactics that forbid items, and always the free copy of the lowest quality not yet used up.
TEST_F(BattleModifiers, AnAutomaticItemIsTheLowestFreeCopyAndTacticsCanForbidIt) {
    constexpr int kBomb = 10200001;
    SetTable(MasterData::Skill, R"([
        {id: 2011, effect: eDAMAGE, effectValue: 30, attribute: eBLOW_DAMAGED, targetScope: eONE},
        {id: 9001, effect: eAUTO_BOMB, effectValue: 1}])");
    // Three things are needed together: the passive that opens bombs, with a chance of 1, the
    // member's switch, and the item in the player's list.
    PartyMember(1, 0)->SetPassiveSkillID(0, 9001);
    PartyMember(1, 0)->SetItemAuto(true);
    m_battle->SetItemDF(1, {MakeRef(AIItemInfo{.DF = kBomb})});
    // The rucksack, the used-up ids and the tactics belong to the player's record in the battle
    // and not to the member.
    const Ref<MultiPlay_BattleCharaData> chara = m_battle->CharaList.At(1);
    using S = eStrategyKind;

    // The copies have the qualities 60, 20 and 40, so 502 is the lowest; when it is locked or used
    // up the next lowest is 503, not the first in the list.
    const struct {
        const char* what;
        S tactics;
        int lockedId;    // 0: none locked
        int usedUpId;    // 0: none used up
        int expectedId;  // 0: no item
    } cases[] = {
        {"the lowest quality", S::eNone, 0, 0, 502},
        {"a locked copy is passed over", S::eNone, 502, 0, 503},
        {"a used-up copy is passed over", S::eNone, 0, 502, 503},
        {"items forbidden", S::eItemBan, 0, 0, 0},
        {"attacks only", S::eNormalAttack, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The copies are made anew for each case because the lock is part of the case, and a
        // thrown copy may have changed the record.
        chara->RckList.Clear();
        for (const auto [id, quality] : {std::pair{501, 60}, {502, 20}, {503, 40}}) {
            const auto item = MakeRef<MultiPlay_InventoryInfo>();
            item->SetID(id);
            item->SetDF(kBomb);
            item->SetQTY(quality);
            item->SetHLD(id == c.lockedId ? 1 : 0);
            chara->RckList[id] = item;
        }
        // Emptied before the case fills it: the ids stay in the list from one turn to the next,
        // and 502 would otherwise remain used up.
        chara->useItemList.Clear();
        if (c.usedUpId != 0) chara->useItemList.Add(c.usedUpId);
        chara->SetNowStrategy(static_cast<int>(c.tactics));
        // A new builder gives an empty log, so that a missing throw can be proved by the absence
        // of its line.
        BattleTurnBuilder fresh{5};
        fresh.SetBattleData(m_battle);
        EXPECT_EQ(fresh.ItemUse(hero), c.expectedId != 0);
        // The line holds the id of the copy and then the item's DF, after two spaces. The id is
        // what tells which of the three equal items was taken.
        const std::string thrown = fmt::format("@ItemUse  {} {}", c.expectedId, kBomb);
        if (c.expectedId != 0)
            EXPECT_NE(fresh.BattleLog().find(thrown), std::string::npos) << fresh.BattleLog();
        else
            EXPECT_EQ(fresh.BattleLog().find("@ItemUse"), std::string::npos) << fresh.BattleLog();
    }
}

// Automatic items of a party member: the passives open their families by their chances; recovery items come first,
// those that heal and then those that cure, then bombs and support items last, whatever the order of the player's
// list. A bomb ends the action unless a passive adds a blow after it; any other item is followed by the member's blow.
class AutomaticItems : public BattleModifiers {
protected:
    // These are the DF values of the items in the table below, not the ids of copies. Two of them
    // matter by their rows: kZoner brings a zone change and kShifty does so only at low quality.
    static constexpr int kPotion = 20001, kCure = 20002, kBomb = 20003, kCharm = 20004, kZoner = 20005, kBuffer = 20006,
                         kHexer = 20007, kShifty = 20008, kLessonBomb = 10200001;

    // Runs after the constructor of the base, so the battle and the member already exist and the
    // tables written there are replaced as a whole.
    AutomaticItems() {
        // Rows 2013 and 2014 grant the same state and differ in targetTeam, which decides whether
        // a state already held speaks against the item. Rows 9002 and 9004 open the same family
        // with chances of 1 and 0.
        SetTable(MasterData::Skill, R"([
            {id: 2011, effect: eDAMAGE, effectValue: 30, attribute: eBLOW_DAMAGED, targetScope: eONE},
            {id: 2012, effect: eZONE_CHANGE, effectValue: 2, targetScope: eONE},
            {id: 2013, effect: eSTATE_GRANT, targetTeam: 0, state: [{id: 2050, rate: 100}], targetScope: eONE},
            {id: 2014, effect: eSTATE_GRANT, targetTeam: 1, state: [{id: 2050, rate: 100}], targetScope: eONE},
            {id: 9001, effect: eAUTO_BOMB, effectValue: 1}, {id: 9002, effect: eAUTO_RECOVER, effectValue: 1},
            {id: 9003, effect: eAUTO_SUPPORT, effectValue: 1}, {id: 9004, effect: eAUTO_RECOVER, effectValue: 0},
            {id: 9005, effect: eITEM_AFTER_ATACK}])");
        // Every item has skill 2011 first, and any second skill is what the judgement of waste
        // looks at. Item 20008 has two steps: below 60 it carries the zone change 2012 as well,
        // and from the step with THR 60 on it has skill 2011 alone.
        SetTable(MasterData::Item, R"([
            {DF: 20001, CATEG: eRECOVERY, GEN: eRECOVERY, SPC: [{SKILL: [{DF: 2011}]}]},
            {DF: 20002, CATEG: eRECOVERY, GEN: eSTATE_ABNORMALITY_RECOVERY, SPC: [{SKILL: [{DF: 2011}]}]},
            {DF: 20003, CATEG: eBOMB, GEN: eBOMB_NORMAL, SPC: [{SKILL: [{DF: 2011}]}]},
            {DF: 20004, CATEG: eSUPPORT, GEN: eBUFF, SPC: [{SKILL: [{DF: 2011}]}]},
            {DF: 20005, CATEG: eBOMB, GEN: eBOMB_NORMAL, SPC: [{SKILL: [{DF: 2011}, {DF: 2012}]}]},
            {DF: 20006, CATEG: eBOMB, GEN: eBOMB_NORMAL, SPC: [{SKILL: [{DF: 2011}, {DF: 2013}]}]},
            {DF: 20007, CATEG: eBOMB, GEN: eBOMB_NORMAL, SPC: [{SKILL: [{DF: 2011}, {DF: 2014}]}]},
            {DF: 10200001, CATEG: eBOMB, GEN: eBOMB_NORMAL, SPC: [{SKILL: [{DF: 2011}]}]},
            {DF: 20008, CATEG: eBOMB, GEN: eBOMB_NORMAL,
             SPC: [{SKILL: [{DF: 2011}, {DF: 2012}]}, {THR: 60, SKILL: [{DF: 2011}]}]}])");
        // State 2050 names 2051 as stronger, so a target under either one gains nothing from being
        // given 2050.
        SetTable(MasterData::AbnormalState, "[{id: 2050, turn: 3, strongStatelist: [2051]}, {id: 2051, turn: 3}]");
        // Zone 2 is the one that skill 2012 brings. It is strong against 3, weak against 4 and has
        // no relation to 5, which gives one zone for each answer.
        MasterData::Zone = Record<MasterZone>(
            "{List: [{id: 1}, {id: 2, strongZonelist: [3], weakZonelist: [4]}, {id: 3}, {id: 4}, {id: 5}]}");
        PartyMember(1, 0)->SetItemAuto(true);
        chara = m_battle->CharaList.At(1);
    }

    // One item in the rucksack: id names this copy, df its kind. Left out, the lock is off.
    struct Copy {
        int id, df, quality;
        bool locked = false;
    };

    // The id of the copy thrown, or 0; and the text of the turn.
    std::pair<int, std::string> Use(std::initializer_list<int> passives, std::initializer_list<int> list,
                                    std::initializer_list<Copy> rucksack) {
        // The given passives fill the slots from the front and the rest are set to 0, so those of
        // an earlier call do not stay in force. The used-up ids, the zone, the states and the
        // tactics are left as they are; a test that changes them has to put them back.
        int slot = 0;
        for (const int id : passives) PartyMember(1, 0)->SetPassiveSkillID(slot++, id);
        for (; slot < 4; ++slot) PartyMember(1, 0)->SetPassiveSkillID(slot, 0);
        List<Ref<AIItemInfo>> slots;
        for (const int df : list) slots.Add(MakeRef(AIItemInfo{.DF = df}));
        m_battle->SetItemDF(1, slots);
        chara->RckList.Clear();
        // Keyed by the id of the copy, so two copies in one call need different ids.
        for (const Copy& copy : rucksack) {
            const auto item = MakeRef<MultiPlay_InventoryInfo>();
            item->SetID(copy.id);
            item->SetDF(copy.df);
            item->SetQTY(copy.quality);
            item->SetHLD(copy.locked ? 1 : 0);
            chara->RckList[copy.id] = item;
        }
        // Every throw and blow lands; the enemy stands again for the next.
        Enemy(0)->SetHPMax(100000);
        Enemy(0)->SetHP(100000);
        // Made with the same number each time, so every call begins with the same draw, which
        // makes calls comparable and lets a test set a chance equal to that draw.
        BattleTurnBuilder fresh{5};
        fresh.SetBattleData(m_battle);
        // No item used gives 0 together with the log, which a failing check can print.
        if (!fresh.ItemUse(hero)) return {0, fresh.BattleLog()};
        const std::string log = fresh.BattleLog();
        const size_t at = log.find("@ItemUse  ");
        // The mark is ten characters long with its two spaces, so the id starts right after it and
        // the conversion stops at the following space. A turn that reports a use without writing
        // the line gives -1, which matches no expected id.
        return {at == std::string::npos ? -1 : std::stoi(log.substr(at + 10)), log};
    }

    // A blow after the item opens a second scene, so the log has a wait followed at once by a new
    // start. A turn of one scene does not contain the two lines together.
    static bool BlowAfter(const std::string& log) {
        return log.find("@CinemaWait\n@CinemaInit   ") != std::string::npos;
    }

    // The same record the battle holds, so what a test changes in it is seen by the next ItemUse.
    Ref<MultiPlay_BattleCharaData> chara;
};

TEST_F(AutomaticItems, GoByFamilyAndABombEndsTheAction) {
    const std::initializer_list<Copy> all{{1, kPotion, 50}, {2, kCure, 50}, {3, kBomb, 50}, {4, kCharm, 50}};
    // The reverse of the order in which the families are tried, so that an item taken simply
    // because it stands first would show up.
    const auto list = {kCharm, kBomb, kCure, kPotion};
    // Several passives may open the same family, and each has its own roll: a chance of 0 neither
    // blocks a later success nor closes a family already open. Of the two bombs of quality 25 the
    // copy 6 wins because it comes before 7. When no copy of an open family is left, nothing is
    // thrown, though other families have items.
    const struct {
        const char* what;
        std::initializer_list<int> passives;
        std::initializer_list<Copy> rucksack;
        int thrown;  // 0: none
        bool blowAfter;
    } cases[] = {
        {"a potion before all else", {9001, 9003, 9002}, all, 1, true},
        {"then a cure", {9001, 9003, 9002}, {{2, kCure, 50}, {3, kBomb, 50}, {4, kCharm, 50}}, 2, true},
        {"then a bomb, which ends the action", {9001, 9003}, all, 3, false},
        {"a support item last", {9003}, all, 4, true},
        {"a bomb with a blow after it", {9001, 9005}, all, 3, true},
        {"no chance opens nothing", {9004}, all, 0, false},
        {"each passive rolls", {9004, 9002}, all, 1, true},
        {"a family once open stays open", {9002, 9004}, all, 1, true},
        {"every potion locked", {9002}, {{1, kPotion, 50, true}, {2, kCure, 50}}, 2, true},
        {"the first of the lowest quality", {9001}, {{5, kBomb, 40}, {6, kBomb, 25}, {7, kBomb, 25}}, 6, false},
        {"nothing of the open family", {9001}, {{1, kPotion, 50}, {4, kCharm, 50}}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [thrown, log] = Use(c.passives, list, c.rucksack);
        EXPECT_EQ(thrown, c.thrown) << log;
        EXPECT_EQ(BlowAfter(log), c.blowAfter) << log;
        // The throw line of a bomb carries the thrower's unique id and a closing letter when a
        // blow follows. The check runs both ways, so the mark must be absent for other items and
        // for a bomb that ends the action.
        EXPECT_EQ(log.find("@ItemUse  3 20003 " + std::to_string(hero->UniqueID()) + " A\n") != std::string::npos,
                  c.thrown == 3 && c.blowAfter)
            << "the mark of a blow after a bomb";
    }
    PartyMember(1, 0)->SetItemAuto(false);
    EXPECT_EQ(Use({9001, 9002, 9003}, list, all).first, 0) << "automatic items switched off";

    // A roll succeeds when the draw is no more than the chance: a chance of exactly the first draw opens its family.
    PartyMember(1, 0)->SetItemAuto(true);
    // Built with the same number as the builder inside Use, so its first draw is the one the
    // family's roll will get. The source is copied here, and drawing from the copy leaves the
    // builder alone.
    BattleTurnBuilder same{5};
    RandomSource draws = same.Random();
    // Changes the row of the table itself, which Use leaves in place, so the new chance is in
    // force at the next call.
    const Ref<ActiveSkill> chance = FindSkill(9004);
    chance->effectValue = draws.Value();
    EXPECT_EQ(Use({9004}, list, all).first, 1) << "a chance of " << chance->effectValue;
    // The next smaller float is the closest chance that must fail, which pins the comparison at
    // equality without a tolerance.
    chance->effectValue = std::nextafter(chance->effectValue, 0.0f);
    EXPECT_EQ(Use({9004}, list, all).first, 0) << "a chance just below it";
    // Puts the row back to the 0 it had in the table.
    chance->effectValue = 0;
}

// An item is passed over for the next when its zone change would change nothing the zone in force allows, or when it
// grants its user's side a state every target has already or a stronger one; a state for the other side is no reason.
// In the battle lesson's bomb step the lesson's bomb is thrown whatever the switch and the tactics say.
TEST_F(AutomaticItems, AreNotWastedAndTheLessonsBombIsAlwaysThrown) {
    // The support item behind the one under test is always free, so an item passed over shows as
    // copy 4 and not as an empty turn. For the buffer, held states 2050 and 2051 both speak
    // against it; the hexer grants the same state with the other targetTeam and is thrown all the
    // same.
    const struct {
        const char* what;
        int item;
        int zone;
        int enemyState;  // 0: none
        bool used;       // else the support item after it
    } cases[] = {
        {"no zone in force", kZoner, 0, 0, true},
        {"the zone it brings", kZoner, 2, 0, false},
        {"a zone it is strong against", kZoner, 3, 0, false},
        {"a zone it is weak against", kZoner, 4, 0, false},
        {"another zone", kZoner, 5, 0, true},
        {"a state not yet held", kBuffer, 0, 0, true},
        {"a state held", kBuffer, 0, 2050, false},
        {"a stronger state held", kBuffer, 0, 2051, false},
        {"a state for the other side", kHexer, 0, 2050, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_battle->SetZone(c.zone);
        // Both states are written in each case, to 3 turns or to 0, because a state from the case
        // before, or one granted by the item thrown there, would change the judgement.
        enemy->SetState(2050, c.enemyState == 2050 ? 3 : 0);
        enemy->SetState(2051, c.enemyState == 2051 ? 3 : 0);
        enemy->GetStateList();
        EXPECT_EQ(Use({9001, 9003}, {c.item, kCharm}, {{1, c.item, 50}, {4, kCharm, 50}}).first, c.used ? 1 : 4);
    }

    // A used-up copy is judged by nothing: here its quality would bring no zone change, the free one's does.
    m_battle->SetZone(2);
    chara->useItemList.Add(1);
    EXPECT_EQ(Use({9001, 9003}, {kShifty, kCharm}, {{1, kShifty, 80}, {2, kShifty, 10}, {4, kCharm, 50}}).first, 4);
    // Use does not empty this list, and copy 1 is needed again further down.
    chara->useItemList.Clear();
    m_battle->SetZone(0);

    // Everything that could lead to an ordinary throw is taken away: the switch is off, items are
    // forbidden, and the call below gives neither passives nor a list. A throw can then only come
    // from the lesson.
    PartyMember(1, 0)->SetItemAuto(false);
    chara->SetNowStrategy(static_cast<int>(eStrategyKind::eItemBan));
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle007, true);
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle008, false);
    // Copy 14 is the last bomb of all but of another kind, and copy 11 is the free lesson bomb of
    // lower quality. The expected 13 shows that neither the place in the rucksack, the lock nor
    // the quality decides, only being the last of that one kind.
    const auto [thrown, log] =
        Use({}, {}, {{11, kLessonBomb, 10}, {12, kBomb, 10}, {13, kLessonBomb, 90, true}, {14, kBomb, 10}});
    EXPECT_EQ(thrown, 13) << "the last of the lesson's bombs, locked or not";
    EXPECT_FALSE(BlowAfter(log));
    // The lesson's flags are still set here. With no lesson bomb in the rucksack the usual path
    // applies again, and that path needs the switch and tactics that allow items.
    chara->SetNowStrategy(static_cast<int>(eStrategyKind::eNone));
    PartyMember(1, 0)->SetItemAuto(true);
    EXPECT_EQ(Use({9002}, {kPotion}, {{1, kPotion, 50}}).first, 1) << "without the lesson's bomb, as always";
    // Setting the second flag ends the step. The lesson's bomb is in the rucksack again and the
    // switch is off, so without the step nothing may be thrown.
    TutorialManager::Instance()->SetFlag(eTutorial::Main04_Battle008, true);
    PartyMember(1, 0)->SetItemAuto(false);
    EXPECT_EQ(Use({}, {}, {{11, kLessonBomb, 10}}).first, 0) << "once the step is done";
}

}  // namespace

namespace {

// A passive is shown by the character's own skill that is it or holds it among its parts; one the character does not
// own is shown as nothing.
TEST_F(BattleModifiers, APassiveIsNamedAsTheCharactersOwnSkillThatHoldsIt) {
    // Three ways for a passive to relate to the character: 9501 is a part of the composite 9500,
    // 9503 is owned directly, and 9502 exists in the table but is not the character's.
    SetTable(MasterData::Skill, R"([
        {id: 9500, name: 二刀の心得, effect: eCOMPOSITE, combSkillList: [{id: 9501}]},
        {id: 9501, name: 心得の一, effect: eCOVER},
        {id: 9502, name: 剣の加護, effect: eCOVER},
        {id: 9503, name: 見切り, effect: eCOVER}])");
    // The character lists only the composite and not its part, so the name of 9501 can be found
    // only by looking inside 9500.
    SetTable(MasterData::Chara, "[{DF: 1, NAME: 主人公, SKILL: [{DF: 9500}, {DF: 9503}]}]");
    // ParentCharaSkill gives an empty reference when the character has no such skill, so the name
    // is read only after a check.
    const auto shown = [&](int id) {
        const Ref<ActiveSkill> skill = BattleTurnBuilder::ParentCharaSkill(*hero, *FindSkill(id));
        return skill ? std::string(skill->name) : std::string("(none)");
    };
    EXPECT_EQ(shown(9501), "二刀の心得") << "a part is named as its composite";
    EXPECT_EQ(shown(9503), "見切り");
    EXPECT_EQ(shown(9502), "(none)") << "not the character's own";
}

}  // namespace
