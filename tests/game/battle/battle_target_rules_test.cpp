// Whom the actions of a battle aim at: the expected targets are worked by hand from the rules, in tables.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "support/records.h"

namespace {

using Area = EBattleTargetAreaDefine;

// Three party members of one player against three enemies; each test gives them their HP and stage slots.
class BattleTargets : public BattleTest {
protected:
    BattleTargets() {
        AddPlayer(1, 3);
        StartBattle({1, 1, 1});
        for (int i = 0; i < 3; ++i) {
            party[i] = Member(0, 1, i);
            enemies[i] = Member(1, 1, i);
        }
        SetTable(MasterData::Skill, R"([
            {id: 1001, name: 打撃, effect: eDAMAGE, effectValue: 1, attribute: eSLASH_DAMAGED, targetScope: eONE},
            {id: 9200, name: 挑発, type: ePASSIVESKILL, effect: eHATE, effectValue: 3}])");
    }

    static void Place(const MultiPlay_BattleData::Member& member, int slot) {
        member->BattleCharaData = MakeRef<BattleCharaData>();
        member->BattleCharaData->posId = slot;
    }

    // The index of the one member of `targets` among `side`, -1 for none, -2 for a wrong count.
    template <size_t N>
    static int Which(const MultiPlay_BattleData::Members& targets, const MultiPlay_BattleData::Member (&side)[N]) {
        if (targets.IsNull() || targets.Count() != 1) return targets.IsNull() ? -1 : -2;
        for (size_t i = 0; i < N; ++i)
            if (targets[0] == side[i]) return static_cast<int>(i);
        return -2;
    }

    MultiPlay_BattleData::Member party[3];
    MultiPlay_BattleData::Member enemies[3];
};

// A party member's single blow: its player's lock-on on a standing enemy, else the least HP, then the lowest stage
// slot, which differs from the list order once a called-in enemy took a fallen one's slot.
TEST_F(BattleTargets, APartyMembersBlowGoesToTheLockOnOrTheWeakestThenTheLowestSlot) {
    const struct {
        const char* what;
        int hp[3];
        int slot[3];
        int lockOn;  // enemy index, -1 for none
        bool stone0;
        int expected;
    } cases[] = {
        {"the least HP", {30, 10, 20}, {0, 1, 2}, -1, false, 1},
        {"the least HP, not the most", {10, 30, 20}, {0, 1, 2}, -1, false, 0},
        {"equal HP: the lowest slot", {20, 20, 20}, {2, 1, 0}, -1, false, 2},
        {"equal HP: the slot, not the list", {20, 20, 30}, {4, 0, 1}, -1, false, 1},
        {"a petrified enemy is passed over", {5, 40, 30}, {0, 1, 2}, -1, true, 2},
        {"the lock-on over a weaker one", {10, 20, 90}, {0, 1, 2}, 2, false, 2},
        {"a fallen lock-on falls back to the weakest", {10, 20, 0}, {0, 1, 2}, 2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            Enemy(i)->SetHP(c.hp[i]);
            Place(enemies[i], c.slot[i]);
            enemies[i]->SetState(10, 0);
        }
        if (c.stone0) enemies[0]->SetState(10, 3);
        m_battle->CharaList.At(1)->SetLockOnMember(c.lockOn < 0 ? 0 : enemies[c.lockOn]->UniqueID());
        RandomSource random(1);
        EXPECT_EQ(Which(m_battle->GetTargetListAttack(party[0], Area::eONE, random), enemies), c.expected);
        EXPECT_EQ(Which(m_battle->GetTargetListSkill(party[0], FindSkill(1001), true, random), enemies), c.expected);
    }
}

// An enemy's single blow is drawn by hate: each member weighs the product of its hate passives, and a member that
// weighs 3 against two of 1 is drawn three times in five. The draw walks the members in list order.
TEST_F(BattleTargets, AnEnemysBlowIsDrawnByHateWeight) {
    PartyMember(1, 1)->SetPassiveSkillID(0, 9200);
    int drawn[3] = {};
    RandomSource random(99);
    constexpr int kDraws = 5000;
    for (int i = 0; i < kDraws; ++i) {
        RandomSource copy = random;
        const int got = Which(m_battle->GetTargetListAttack(enemies[0], Area::eONE, random), party);
        ASSERT_GE(got, 0);
        ++drawn[got];
        // r in [0, 5]: the first member takes up to 1, the second up to 4, the third the rest.
        const float r = copy.Range(0.0f, 5.0f);
        ASSERT_EQ(got, r <= 1 ? 0 : r <= 4 ? 1 : 2) << r;
    }
    EXPECT_NEAR(drawn[1] / double(kDraws), 0.6, 0.03);
    EXPECT_NEAR(drawn[0] / double(kDraws), 0.2, 0.03);
    EXPECT_NEAR(drawn[2] / double(kDraws), 0.2, 0.03);
    // Nobody standing: nothing to draw.
    for (int i = 0; i < 3; ++i) PartyMember(1, i)->SetHP(0);
    EXPECT_TRUE(m_battle->GetTargetListAttack(enemies[0], Area::eONE, random).IsNull());
}

// Heals, cures and revives pick the least HP, then the lowest slot; a gauge refill the most gauge missing.
TEST_F(BattleTargets, SupportGoesToTheNeediestThenTheLowestSlot) {
    for (int i = 0; i < 3; ++i) PartyMember(1, i)->SetHPMax(100);
    const struct {
        const char* what;
        int hp[3];
        int slot[3];
        int expected;
    } heals[] = {
        {"the least HP", {50, 40, 45}, {0, 1, 2}, 1},
        {"equal HP: the lowest slot", {50, 40, 40}, {0, 2, 1}, 2},
        {"equal HP: the slot before the list", {40, 40, 90}, {3, 1, 0}, 1},
    };
    for (const auto& c : heals) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            PartyMember(1, i)->SetHP(c.hp[i]);
            Place(party[i], c.slot[i]);
        }
        EXPECT_EQ(Which(m_battle->GetTargetListRecoverHP(party[0], Area::eONE, false), party), c.expected);
        EXPECT_EQ(Which(m_battle->GetTargetListRecoverState(party[0], Area::eONE, {}, true), party), c.expected);
    }

    const struct {
        const char* what;
        float sp[3][2];
        int slot[3];
        int expected;
    } refills[] = {
        {"both gauges empty before one", {{0, 100}, {0, 0}, {100, 100}}, {0, 1, 2}, 1},
        {"the most missing", {{0, 90}, {30, 50}, {0, 60}}, {0, 1, 2}, 2},
        {"equal need: the lowest slot", {{0, 50}, {50, 0}, {100, 100}}, {1, 0, 2}, 1},
    };
    for (const auto& c : refills) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            PartyMember(1, i)->SetHP(100);
            party[i]->SetSP(0, static_cast<int>(c.sp[i][0]));
            party[i]->SetSP(1, static_cast<int>(c.sp[i][1]));
            Place(party[i], c.slot[i]);
        }
        EXPECT_EQ(Which(m_battle->GetTargetListRecoverSP(party[0], Area::eONE, false), party), c.expected);
    }

    // Revive: the fallen only, and among them the lowest slot.
    for (int i = 0; i < 3; ++i) PartyMember(1, i)->SetHP(i == 0 ? 50 : 0);
    Place(party[1], 5);
    Place(party[2], 4);
    EXPECT_EQ(Which(m_battle->GetTargetListRevive(party[0], Area::eONE, false), party), 2);
}

// A single-target state goes by the stat it changes: attack up to the strongest, defence up to the weakest guard;
// attack down on the strongest enemy. Ties go to the lowest slot.
TEST_F(BattleTargets, AStateForOneGoesByTheStatItChanges) {
    SetTable(MasterData::AbnormalEffect, R"([
        {id: 21, group: 1, trarget: eSATK, value: 0.2}, {id: 22, group: 1, trarget: eSDEF, value: 0.2},
        {id: 23, group: 2, trarget: eSATK, value: 0.2}])");
    SetTable(MasterData::AbnormalState, R"([
        {id: 2021, turn: 3, effectlist: [21]}, {id: 2022, turn: 3, effectlist: [22]},
        {id: 3023, turn: 3, effectlist: [23]}])");
    const auto skill = [](int state, int team) {
        return Record<ActiveSkill>("{id: 9300, name: 術, effect: eSTATE_GRANT, targetScope: eONE, targetTeam: " +
                                   std::to_string(team) + ", state: [{id: " + std::to_string(state) + ", rate: 1}]}");
    };
    const struct {
        const char* what;
        int state;
        int atk[3];
        int def[3];
        int slot[3];
        int expected;
    } buffs[] = {
        {"attack up: the highest attack", 2021, {100, 300, 200}, {50, 50, 50}, {0, 1, 2}, 1},
        {"defence up: the lowest defence", 2022, {100, 100, 100}, {60, 80, 40}, {0, 1, 2}, 2},
        {"equal attack: the lowest slot", 2021, {300, 300, 100}, {50, 50, 50}, {1, 0, 2}, 1},
    };
    for (const auto& c : buffs) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) {
            PartyMember(1, i)->SetAtk(c.atk[i]);
            PartyMember(1, i)->SetDef(c.def[i]);
            Place(party[i], c.slot[i]);
        }
        RandomSource random(1);
        EXPECT_EQ(Which(m_battle->GetTargetListSkill(party[0], skill(c.state, 0), true, random), party), c.expected);
    }
    for (int i = 0; i < 3; ++i) Enemy(i)->SetStats(100 + 100 * ((i + 1) % 3), 0, 50, 50, 100, 0, 0, 10);
    RandomSource random(1);
    // Enemy attacks 200, 300, 100.
    EXPECT_EQ(Which(m_battle->GetTargetListSkill(party[0], skill(3023, 1), true, random), enemies), 1);
}

// An item's damage hits one enemy, chosen as a blow is, or every standing one with an effect that widens it; an effect
// that finds nothing to do under a test passes the judgement to the next.
TEST_F(BattleTargets, AnItemHitsOneOrAllAndIsJudgedByItsFirstEffectThatActs) {
    for (int i = 0; i < 3; ++i) {
        Enemy(i)->SetHP(30 - 10 * i);
        Place(enemies[i], i);
    }
    enemies[0]->SetState(10, 3);
    const auto effect = [](const char* kind) {
        return Record<ActiveSkill>(std::string("{id: 9400, name: 効果, targetScope: eONE, effect: ") + kind +
                                   ", effectValue: 0.3, attribute: eSLASH_DAMAGED}");
    };
    RandomSource random(1);
    EXPECT_EQ(Which(m_battle->GetTargetListItem(party[0], {effect("eDAMAGE")}, true, random), enemies), 2);
    const auto all = m_battle->GetTargetListItem(party[0], {effect("eTARGET_ALL"), effect("eDAMAGE")}, true, random);
    ASSERT_EQ(all.Count(), 2) << "the petrified one is not hit";
    EXPECT_EQ(all[0], enemies[1]);
    EXPECT_EQ(all[1], enemies[2]);
    // Nobody of the party is hurt: the heal does nothing under a test, and the damage decides.
    EXPECT_EQ(Which(m_battle->GetTargetListItem(party[0], {effect("eHP_RECOVERY"), effect("eDAMAGE")}, false, random),
                    enemies),
              2);
}

// Under a test, a purge is worth its turn only while an enemy holds a buff, and then it takes every standing enemy; a
// debuff on an enemy is not one.
TEST_F(BattleTargets, APurgeUnderATestActsOnlyWhileAnEnemyHoldsABuff) {
    const auto purge = Record<ActiveSkill>("{id: 9401, name: 払い, targetScope: eALL, effect: eBUFF_DELETE}");
    SetTable(MasterData::AbnormalState, "[{id: 2021, turn: 3}, {id: 3023, turn: 3}]");
    const struct {
        const char* what;
        int enemy, state;
        bool acts;
    } cases[] = {
        {"no state", -1, 0, false},
        {"a debuff on an enemy", 1, 3023, false},
        {"a buff on an enemy", 2, 2021, true},
        {"a buff on the party", -1, 2021, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& member : {party[0], enemies[0], enemies[1], enemies[2]})
            for (const int state : {2021, 3023}) member->SetState(state, 0);
        if (c.state != 0) (c.enemy >= 0 ? enemies[c.enemy] : party[0])->SetState(c.state, 3);
        RandomSource random(1);
        const auto targets = m_battle->GetTargetListItem(party[0], {purge}, false, random);
        EXPECT_EQ(!targets.IsNull(), c.acts);
        if (c.acts) EXPECT_EQ(targets.Count(), 3);
        EXPECT_EQ(m_battle->GetTargetListItem(party[0], {purge}, true, random).Count(), 3) << "once chosen, it acts";
    }
}

}  // namespace
