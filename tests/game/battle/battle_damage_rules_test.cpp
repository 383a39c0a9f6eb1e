// The amounts of blows, skills and items, and the states over turns, against values worked by hand from the rules.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "support/records.h"

namespace {

using Skills = BattleTurnBuilder::Skills;

// One player's two members against one enemy, whose stats each case sets.
class BattleAmounts : public BattleTest {
protected:
    BattleAmounts() {
        AddPlayer(1, 2);
        StartBattle({1});
        hero = Member(0, 1, 0);
        ally = Member(0, 1, 1);
        enemy = Member(1, 1, 0);
        SetTable(MasterData::Skill, R"([
            {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
            {id: 9101, name: ふんばり, type: ePASSIVESKILL, effect: eONE_ENDURE, effectValue: 1},
            {id: 9102, name: 鉄壁, type: ePASSIVESKILL, effect: eSIDE_PHYSICS_INVALID},
            {id: 9103, name: 怪力投げ, type: ePASSIVESKILL, effect: eITEM_PHYSICS_ADD}])");
        SetTable(MasterData::AbnormalEffect, R"([
            {id: 1004, group: 1, value: 1}, {id: 1021, group: 1, trarget: eHP, value: 0.1},
            {id: 1031, group: 1, trarget: eHP, value: 0.05}, {id: 31, group: 2, trarget: eWIND, value: 50},
            {id: 32, group: 1, trarget: eBARRIER, value: 0.5}])");
        SetTable(MasterData::AbnormalState, R"([
            {id: 2, turn: 3, naturalheal: true, effectlist: [1021], telop: "{0}の毒が消えた"},
            {id: 3, turn: 3, effectlist: [1031]}, {id: 12, turn: 3}, {id: 2021, turn: 3, effectlist: [31]},
            {id: 3023, turn: 3}, {id: 3030, turn: 3, effectlist: [1004]}, {id: 4001, turn: 3, effectlist: [32]}])");
    }

    void Attacker(int atk, int magicAtk) {
        PartyMember(1, 0)->SetAtk(atk);
        PartyMember(1, 0)->SetAtkOrigin(atk);
        PartyMember(1, 0)->SetMagicAtk(magicAtk);
    }
    void Target(int def, int magicDef, int windResistance = 0) {
        Enemy(0)->SetStats(100, 0, def, magicDef, 100, 0, 0, 10);
        for (int element = 0; element <= 6; ++element) Enemy(0)->SetElement(element, element == 3 ? windResistance : 0);
    }
    static Ref<ActiveSkill> Skill(const std::string& fields) {
        return Record<ActiveSkill>("{id: 9500, name: 技, targetScope: eONE, " + fields + "}");
    }
    // The spread that the next amount draws first, from a copy of the builder's source.
    float NextSpread() {
        RandomSource copy = builder.Random();
        return copy.Range(0.95f, 1.05f);
    }

    BattleTurnBuilder builder{7};
    MultiPlay_BattleData::Member hero, ally, enemy;
};

// Attack × 0.25 − defence × 0.125, times the resistance factor (100 − resistance) / 100, the spread and 1.2 for a
// critical blow, truncated, and at least 1. The bases are worked by hand in the third column.
TEST_F(BattleAmounts, ABlowFollowsEachTermOfTheFormula) {
    builder.SetBattleData(m_battle);
    const struct {
        int atk, def, wind;
        float base;  // before the spread, worked by hand
        bool critical;
        bool windBlow;
        bool windState = false;  // a state on the target that adds 50 to its resistance against wind
    } cases[] = {
        {100, 0, 0, 25.0f, false, false},         {400, 120, 0, 85.0f, false, false},
        {400, 120, 0, 102.0f, true, false},       {400, 0, 0, 100.0f, false, false},
        {400, 120, -50, 127.5f, false, true},     {400, 120, 50, 42.5f, false, true},
        {400, 120, 50, 85.0f, false, false},  // a resistance to wind does not meet a blow without element
        {100, 200, 0, -1.0f, false, false},   // the defence outweighs the attack: 1
        {400, 120, 0, 42.5f, false, true, true},  {400, 120, -50, 85.0f, false, true, true},
        {400, 120, 0, 85.0f, false, false, true},  // the state's wind does not meet a blow without element
    };
    SetTable(MasterData::Skill, R"([{id: 9104, name: 風の刃, type: ePASSIVESKILL, effect: eELEMENT_CHANGE,
        effectValue: 3}])");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.atk << " " << c.def << " " << c.wind << (c.critical ? " critical" : ""));
        Attacker(c.atk, 0);
        Target(c.def, 0, c.wind);
        PartyMember(1, 0)->SetPassiveSkillID(0, c.windBlow ? 9104 : 0);
        enemy->SetState(2021, c.windState ? 3 : 0);
        enemy->GetStateList();
        const float spread = NextSpread();
        const int damage = builder.DamageCalculateNormalAttack(hero, enemy, c.critical, false);
        EXPECT_EQ(damage, c.base < 0 ? 1 : Math::ToInt(c.base * spread)) << spread;
    }
}

// A skill scales the base by its value, reads the magic stats for a magic skill, and computes nothing for an attribute
// that is neither; a wind state on the target adds to its resistance against wind only.
TEST_F(BattleAmounts, ASkillReadsTheStatsOfItsAttributeAndTheStatesOfItsElement) {
    builder.SetBattleData(m_battle);
    Attacker(100, 400);
    Target(0, 120);
    const struct {
        const char* what;
        std::string fields;
        bool windState;
        float base;
    } cases[] = {
        {"physical: attack 100, defence 0", "effect: eDAMAGE, effectValue: 1.5, attribute: eSLASH_DAMAGED", false,
         37.5f},
        {"blow: the physical stats", "effect: eDAMAGE, effectValue: 1, attribute: eBLOW_DAMAGED", false, 25.0f},
        {"magic: 400 against 120", "effect: eDAMAGE, effectValue: 1.5, attribute: eMAGIC_DAMAGED", false, 127.5f},
        {"no attribute: the least", "effect: eDAMAGE, effectValue: 1.5", false, 0.0f},
        {"wind against a wind state of 50", "effect: eDAMAGE, effectValue: 1, attribute: eMAGIC_DAMAGED, element: 3",
         true, 42.5f},
        {"earth against a wind state", "effect: eDAMAGE, effectValue: 1, attribute: eMAGIC_DAMAGED, element: 4", true,
         85.0f},
        {"recoil skills hit as others", "effect: eDAMAGE_REACT, effectValue: 1, attribute: eMAGIC_DAMAGED", false,
         85.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        enemy->SetState(2021, c.windState ? 3 : 0);
        enemy->GetStateList();
        const float spread = NextSpread();
        const int amount = builder.DamageCalculateSkill(hero, enemy, *Skill(c.fields));
        EXPECT_EQ(amount, c.base == 0 ? 1 : Math::ToInt(c.base * spread)) << spread;
    }
}

// Each of the six elements, fire, water, wind, earth, light and dark, meets the resistance states of its own element
// and of no other.
TEST_F(BattleAmounts, EachElementMeetsTheResistanceStatesOfItsOwnElementOnly) {
    builder.SetBattleData(m_battle);
    Attacker(100, 400);
    Target(0, 120);
    SetTable(MasterData::AbnormalEffect, R"([
        {id: 41, group: 2, trarget: eFIRE, value: 50}, {id: 42, group: 2, trarget: eWATER, value: 50},
        {id: 43, group: 2, trarget: eWIND, value: 50}, {id: 44, group: 2, trarget: eEARTH, value: 50},
        {id: 45, group: 2, trarget: eLIGHT, value: 50}, {id: 46, group: 2, trarget: eDARK, value: 50}])");
    SetTable(MasterData::AbnormalState, R"([
        {id: 2041, turn: 3, effectlist: [41]}, {id: 2042, turn: 3, effectlist: [42]},
        {id: 2043, turn: 3, effectlist: [43]}, {id: 2044, turn: 3, effectlist: [44]},
        {id: 2045, turn: 3, effectlist: [45]}, {id: 2046, turn: 3, effectlist: [46]}])");
    for (int state = 1; state <= 6; ++state)
        for (int element = 1; element <= 6; ++element) {
            SCOPED_TRACE(fmt::format("element {} against the state of element {}", element, state));
            for (int other = 1; other <= 6; ++other) enemy->SetState(2040 + other, other == state ? 3 : 0);
            enemy->GetStateList();
            const float spread = NextSpread();
            const int amount = builder.DamageCalculateSkill(
                hero, enemy,
                *Skill(
                    fmt::format("effect: eDAMAGE, effectValue: 1, attribute: eMAGIC_DAMAGED, element: {}", element)));
            EXPECT_EQ(amount, Math::ToInt((element == state ? 42.5f : 85.0f) * spread)) << spread;
        }
}

// A blow to 1 HP leaves the target 1 HP, whatever else guards it: it computes no damage, so a barrier stays and an
// endure that never fails stays unspent. On 1 HP it does nothing.
TEST_F(BattleAmounts, ABlowToOneHPComputesNothingAndSpendsNoGuard) {
    builder.SetBattleData(m_battle);
    const Ref<ActiveSkill> hp1 = Skill("effect: eHP1_DAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED");
    PartyMember(1, 1)->SetPassiveSkillID(0, 9101);
    PartyMember(1, 1)->SetHP(500);
    ally->SetState(4001, 3);
    ally->GetStateList();
    RandomSource copy = builder.Random();
    EXPECT_EQ(builder.DamageCalculateSkill(enemy, ally, *hp1), 499);
    EXPECT_TRUE(ally->IsState(4001)) << "the barrier is kept";
    EXPECT_FALSE(ally->Endured());
    copy.Value();  // the endure's roll, and no spread
    EXPECT_EQ(builder.Random().Bits(), copy.Bits());
    PartyMember(1, 1)->SetHP(1);
    EXPECT_EQ(builder.DamageCalculateSkill(enemy, ally, *hp1), 0);
}

// Heals by a share of the target's most HP, revives alike; an HP ban stops skill and item heals but no damage.
TEST_F(BattleAmounts, HealsRevivesAndTheBanOnHealing) {
    builder.SetBattleData(m_battle);
    PartyMember(1, 1)->SetHPMax(300);
    PartyMember(1, 1)->SetHP(30);
    const Ref<ActiveSkill> heal = Skill("effect: eHP_RECOVERY, effectValue: 0.5");
    const Ref<ActiveSkill> revive = Skill("effect: eDEAD_REVIVE, effectValue: 0.3");
    const Skills potion{Skill("effect: eHP_RECOVERY, effectValue: 0.2")};
    EXPECT_EQ(builder.DamageCalculateSkill(hero, ally, *heal), 150);
    EXPECT_EQ(builder.DamageCalculateSkill(hero, ally, *revive), 90);
    EXPECT_EQ(builder.DamageCalculateItem(hero, ally, potion, 12, false), 60);
    ally->SetState(3030, 3);
    ally->GetStateList();
    EXPECT_EQ(builder.DamageCalculateSkill(hero, ally, *heal), 0);
    EXPECT_EQ(builder.DamageCalculateItem(hero, ally, potion, 12, false), 0);
    EXPECT_EQ(builder.DamageCalculateSkill(hero, ally, *revive), 90) << "the ban is on healing, not on reviving";
}

// A bomb's base is its own value, plus the thrower's attack only with a passive that adds it; it meets the target's
// physical or magic defence by its attribute. Without an attribute it does the least; a later heal effect wins.
TEST_F(BattleAmounts, ABombsDamageComesFromItsOwnValueAndTheTargetsDefence) {
    builder.SetBattleData(m_battle);
    Attacker(200, 0);
    Target(120, 40);
    const struct {
        const char* what;
        Skills item;
        bool adds;
        float base;
    } cases[] = {
        {"slash: 400 × 0.25 − 120 × 0.125",
         {Skill("effect: eDAMAGE, effectValue: 400, attribute: eSLASH_DAMAGED")},
         false,
         85.0f},
        {"magic: against the magic defence",
         {Skill("effect: eDAMAGE, effectValue: 400, attribute: eMAGIC_DAMAGED")},
         false,
         95.0f},
        {"the thrower's attack added",
         {Skill("effect: eDAMAGE, effectValue: 400, attribute: eSLASH_DAMAGED")},
         true,
         135.0f},
        {"a blow to 1 HP is a bomb like others",
         {Skill("effect: eHP1_DAMAGE, effectValue: 400, attribute: eSLASH_DAMAGED")},
         false,
         85.0f},
        {"no attribute", {Skill("effect: eDAMAGE, effectValue: 400")}, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PartyMember(1, 0)->SetPassiveSkillID(0, c.adds ? 9103 : 0);
        const float spread = NextSpread();
        EXPECT_EQ(builder.DamageCalculateItem(hero, enemy, c.item, 13, false),
                  c.base == 0 ? 1 : Math::ToInt(c.base * spread));
    }
    PartyMember(1, 0)->SetPassiveSkillID(0, 0);
    Enemy(0)->SetHPMax(1000);
    const Skills mixed{Skill("effect: eDAMAGE, effectValue: 400, attribute: eSLASH_DAMAGED"),
                       Skill("effect: eHP_RECOVERY, effectValue: 0.1")};
    EXPECT_EQ(builder.DamageCalculateItem(hero, enemy, mixed, 13, false), 100) << "the later effect's amount";
}

// A teammate's invalid passive brings physical blows on the others to 1; not on itself, not magic, not once it had
// fallen before the action. An endure saves only from a killing blow, once.
TEST_F(BattleAmounts, TheTeamsInvalidAndTheEndureJudges) {
    builder.SetBattleData(m_battle);
    PartyMember(1, 1)->SetPassiveSkillID(0, 9102);
    for (int i = 0; i < 2; ++i) {
        PartyMember(1, i)->SetDef(0);
        PartyMember(1, i)->SetMagicDef(0);
        PartyMember(1, i)->SetHPBefore(500);
    }
    // 800 × 0.25 is 200 before the spread.
    const Ref<ActiveSkill> magic = Skill("effect: eDAMAGE, effectValue: 1, attribute: eMAGIC_DAMAGED");
    Enemy(0)->SetStats(800, 800, 0, 0, 100, 0, 0, 10);
    ASSERT_TRUE(enemy->IsPhysicalAttack());
    EXPECT_EQ(builder.DamageCalculateNormalAttack(enemy, hero, false, false), 1) << "guarded";
    EXPECT_GE(builder.DamageCalculateNormalAttack(enemy, ally, false, false), 190) << "the holder itself is not";
    EXPECT_EQ(builder.DamageCalculateSkill(enemy, hero, *magic), 1) << "the attacker's way of fighting decides";
    Enemy(0)->SetStats(0, 800, 0, 0, 100, 0, 0, 10);
    ASSERT_FALSE(enemy->IsPhysicalAttack());
    EXPECT_GE(builder.DamageCalculateNormalAttack(enemy, hero, false, false), 190) << "magic is not guarded";
    Enemy(0)->SetStats(800, 0, 0, 0, 100, 0, 0, 10);
    PartyMember(1, 1)->SetHPBefore(0);
    EXPECT_GE(builder.DamageCalculateNormalAttack(enemy, hero, false, false), 190) << "a fallen holder guards nobody";

    PartyMember(1, 0)->SetPassiveSkillID(0, 9101);
    PartyMember(1, 0)->SetHP(30);
    EXPECT_EQ(builder.EndureJudge(hero, 29), 29) << "not a killing blow";
    EXPECT_FALSE(hero->Endured());
    EXPECT_EQ(builder.EndureJudge(hero, 30), 29);
    EXPECT_TRUE(hero->Endured());
    EXPECT_EQ(builder.EndureJudge(hero, 30), 30) << "once a battle";
}

// --- States over turns

class BattleStateLog : public BattleAmounts {
protected:
    // The log of one fresh builder after `write`.
    template <typename F>
    std::string Log(F write) {
        BattleTurnBuilder log{3};
        log.SetBattleData(m_battle);
        write(log);
        return log.BattleLog();
    }
};

// What a gain of a state plays: an ailment by its number in two digits, raising and lowering states by their kind,
// anything else as a barrier; two members gaining one state play it once for both.
TEST_F(BattleStateLog, AGainedStatePlaysTheCinemaOfItsKind) {
    const struct {
        int state;
        const char* cinema;
    } cases[] = {{2, "StateAdd_02"},
                 {12, "StateAdd_12"},
                 {2021, "StateAdd_Buff"},
                 {3023, "StateAdd_Debuff"},
                 {4001, "StateAdd_Barrier"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const std::string log = Log([&](BattleTurnBuilder& b) {
            b.StateAddMemberRegister(c.state, hero);
            b.StateAddMemberRegister(c.state, ally);
            b.StateUpdateAdd();
        });
        const std::string play = std::string("@CinemaPlay\t\t\t") + c.cinema + "\n";
        ASSERT_NE(log.find(play), std::string::npos) << log;
        EXPECT_EQ(log.find(play), log.rfind(play)) << "once for both";
        const std::string block = log.substr(0, log.find(play));
        EXPECT_NE(block.find(fmt::format("@TargetMember0,{}\n", hero->UniqueID())), std::string::npos);
        EXPECT_NE(block.find(fmt::format("@TargetMember1,{}\n", ally->UniqueID())), std::string::npos);
        EXPECT_NE(block.find("@TargetCount, 2\n"), std::string::npos);
        EXPECT_NE(block.find(fmt::format("@ActionMember0, {}\n", enemy->UniqueID())), std::string::npos)
            << "the other side reacts";
    }
}

// Poison and burn each take their own share of the most HP at the end of the member's turn, truncated: 0.1 and 0.05
// of 99 are 9 and 4.
TEST_F(BattleStateLog, PoisonAndBurnEachTakeTheirOwnShare) {
    Enemy(0)->SetHPMax(99);
    Enemy(0)->SetHP(99);
    enemy->SetState(2, 3);
    enemy->SetState(3, 3);
    const std::string log = Log([&](BattleTurnBuilder& b) { b.StateUpdate(enemy); });
    const size_t poison = log.find("SlipDamage_Poison");
    const size_t burn = log.find("SlipDamage_Burn");
    ASSERT_NE(poison, std::string::npos);
    ASSERT_NE(burn, std::string::npos);
    const std::string first = log.substr(0, std::min(poison, burn));
    const std::string second = log.substr(std::min(poison, burn), std::max(poison, burn) - std::min(poison, burn));
    // A plain result block: no critical mark and nothing absorbed.
    const auto result = [](int damage) {
        return fmt::format("@Damage0, {}\n@CinemaSetRegister\t@Result0, 0\n@CinemaSetRegister\t@HpAbsorb, 0\n", damage);
    };
    EXPECT_NE((poison < burn ? first : second).find(result(9)), std::string::npos) << log;
    EXPECT_NE((poison < burn ? second : first).find(result(4)), std::string::npos) << log;
    EXPECT_EQ(Enemy(0)->HP(), 86);
}

// Regeneration at the end of the acting member's turn, unless healing is banned; the every-turn kind for any member
// whose own condition holds, whoever acted.
TEST_F(BattleStateLog, RegenerationFollowsItsTriggerAndTheBan) {
    SetTable(MasterData::Skill, R"([
        {id: 9201, name: 再生, type: ePASSIVESKILL, effect: eHP_REGENE, trigger: eANYTIME, effectValue: 0.1},
        {id: 9202, name: 気力, type: ePASSIVESKILL, effect: eSP_REGENE, trigger: eANYTIME, effectValue: 0.25},
        {id: 9203, name: 根性, type: ePASSIVESKILL, effect: eHP_REGENE_EVERY, trigger: eDAMAGED_HPHALF,
         effectValue: 0.2}])");
    PartyMember(1, 0)->SetHPMax(200);
    PartyMember(1, 0)->SetHP(100);
    PartyMember(1, 0)->SetPassiveSkillID(0, 9201);
    PartyMember(1, 0)->SetPassiveSkillID(1, 9202);
    PartyMember(1, 1)->SetHPMax(100);
    PartyMember(1, 1)->SetPassiveSkillID(0, 9203);

    PartyMember(1, 1)->SetHP(60);
    std::string log = Log([&](BattleTurnBuilder& b) { b.RegeneLog(hero); });
    EXPECT_EQ(PartyMember(1, 0)->HP(), 120);
    EXPECT_NE(log.find("@Damage0, 20\n"), std::string::npos);
    EXPECT_NE(log.find("@SPRecover, 25\n@CinemaSetRegister\t@TargetCount, 1\n@CinemaPlay\t\t\tTurnEnd_SPRegene"),
              std::string::npos);
    const size_t spEnd = log.find("TurnEnd_SPRegene"), spStart = log.rfind("@CinemaInit", spEnd);
    ASSERT_NE(spStart, std::string::npos);
    EXPECT_NE(log.substr(spStart, spEnd - spStart).find("@TargetMember0"), std::string::npos)
        << "the gauge fills on the member's own: " << log.substr(spStart, spEnd - spStart);
    EXPECT_EQ(PartyMember(1, 1)->HP(), 60) << "above half: no every-turn regeneration";

    PartyMember(1, 1)->SetHP(50);
    hero->SetState(3030, 3);
    hero->GetStateList();
    log = Log([&](BattleTurnBuilder& b) { b.RegeneLog(hero); });
    EXPECT_EQ(PartyMember(1, 0)->HP(), 120) << "banned";
    EXPECT_NE(log.find("TurnEnd_SPRegene"), std::string::npos) << "the ban leaves the gauges";
    EXPECT_EQ(PartyMember(1, 1)->HP(), 70) << "at half, on another's turn";
}

// A state that heals by itself counts down at the start of its member's turns and says so when it ends; one that does
// not stays.
TEST_F(BattleStateLog, AStateCountsDownOnItsMembersTurnsAndEndsWithItsNotice) {
    hero->SetState(2, 2);
    hero->SetState(3, 2);
    Log([&](BattleTurnBuilder& b) { b.StartTurn(hero); });
    EXPECT_EQ(hero->GetState(2), 1);
    EXPECT_EQ(hero->GetState(3), 2);
    const std::string log = Log([&](BattleTurnBuilder& b) { b.StartTurn(hero); });
    EXPECT_EQ(hero->GetState(2), 0);
    EXPECT_NE(log.find("の毒が消えた"), std::string::npos) << log;
    EXPECT_NE(log.find("StateIconTelop"), std::string::npos);
    EXPECT_EQ(hero->GetState(3), 2);
}

}  // namespace
