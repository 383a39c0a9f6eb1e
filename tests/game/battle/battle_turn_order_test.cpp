#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_state.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "support/records.h"

namespace {

// Two party members against two enemies, every one at a speed of 1 and on a clock the test sets.
class BattleTurnOrder : public BattleTest {
protected:
    BattleTurnOrder() {
        AddPlayer(1, 2);
        StartBattle({1, 1});
        for (int i = 0; i < 2; ++i) {
            PartyMember(1, i)->SetActionSpeed(10000);
            Enemy(i)->SetActionSpeed(10000);
        }
        SetTable(MasterData::AbnormalEffect, "[{id: 14, group: 1, trarget: eSPD, value: 0.5}]");
        SetTable(MasterData::AbnormalState, "[{id: 10, turn: 3}, {id: 3014, turn: 3, effectlist: [14]}]");
    }

    MultiPlay_BattleData::Member Party(int i) const { return Member(0, 1, i); }
    MultiPlay_BattleData::Member Foe(int i) const { return Member(1, 1, i); }

    void Clocks(float party0, float party1, float foe0, float foe1) {
        Party(0)->SetActionTime(party0);
        Party(1)->SetActionTime(party1);
        Foe(0)->SetActionTime(foe0);
        Foe(1)->SetActionTime(foe1);
    }

    std::vector<MultiPlay_BattleData::Member> Order() {
        std::vector<MultiPlay_BattleData::Member> order;
        for (const auto& entry : m_battle->GetBattleActionTurnMemberList(false)) order.push_back(entry.BattleMember);
        return order;
    }
};

// Equal waits go to the party before the enemies, then to the lower index within a side; waits that agree to four
// decimals are equal.
TEST_F(BattleTurnOrder, EqualWaitsGoToThePartyFirstThenTheLowerIndex) {
    Clocks(1, 1, 1, 1);
    std::vector<MultiPlay_BattleData::Member> order = Order();
    ASSERT_EQ(order.size(), 32u);
    const std::vector<MultiPlay_BattleData::Member> first{Party(0), Party(1), Foe(0), Foe(1)};
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 4), first);
    EXPECT_EQ(std::vector(order.begin() + 4, order.begin() + 8), first) << "the next round in the same order";

    // 0.50004 and 0.50001 both read 5000: the enemy's smaller fifth decimal does not put it first.
    Clocks(0.50004f, 9, 0.50001f, 9);
    EXPECT_EQ(Order()[0], Party(0));
    // Of two enemies at one wait, the one of the lower index goes first.
    Clocks(9, 9, 0.3f, 0.3f);
    order = Order();
    EXPECT_EQ(order[0], Foe(0));
    EXPECT_EQ(order[1], Foe(1));
}

// A fallen or petrified combatant has no turn; a speed state spaces a combatant's turns by its rate: 0.2, 1.7, 3.2…
TEST_F(BattleTurnOrder, TheFallenAndThePetrifiedWaitAndASpeedStateSpacesTheTurns) {
    Clocks(0.2f, 50, 50, 50);
    Foe(1)->SetState(10, 3);
    Party(1)->SetHP(0);
    Party(0)->SetState(3014, 3);
    const std::vector<MultiPlay_BattleData::Member> order = Order();
    EXPECT_EQ(order.size(), 16u) << "eight turns each of the two left";
    std::vector<float> waits;
    for (const auto& entry : m_battle->GetBattleActionTurnMemberList(false))
        if (entry.BattleMember == Party(0)) waits.push_back(entry.ActionWait);
    ASSERT_EQ(waits.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(waits[i], 0.2f + 1.5f * i, 1e-4) << i;

    Party(0)->SetHP(0);
    Foe(0)->SetState(10, 3);
    EXPECT_TRUE(Order().empty());
    EXPECT_EQ(m_battle->GetNextActionMemberData(), nullptr);
}

// The next turn waits until every present player has played exactly the battle's turn; one ahead holds it back too.
TEST_F(BattleTurnOrder, TheNextTurnWaitsForEveryPlayerAtTheBattlesTurn) {
    m_battle->SetBattleLogTurn(3);
    for (const auto [played, next] : {std::pair{3, true}, {2, false}, {4, false}}) {
        m_battle->CharaList.At(1)->SetBattleLogTurn(played);
        EXPECT_EQ(m_battle->IsNextTurn(), next) << played;
    }
}

// A petrified side is beaten though its life is left.
TEST_F(BattleTurnOrder, APetrifiedSideIsBeaten) {
    EXPECT_FALSE(m_battle->IsResult());
    Foe(0)->SetState(10, 3);
    Foe(1)->SetHP(0);
    EXPECT_GT(Foe(0)->HP(), 0);
    EXPECT_TRUE(m_battle->IsResult());
    EXPECT_FALSE(m_battle->IsGameOver());
    Party(0)->SetState(10, 3);
    Party(1)->SetState(10, 3);
    EXPECT_TRUE(m_battle->IsGameOver());
}

// A wait shorter within its first four decimals goes first, whichever side it is on.
TEST_F(BattleTurnOrder, AWaitShorterWithinFourDecimalsGoesFirst) {
    Clocks(0.6f, 9, 0.5999f, 9);
    EXPECT_EQ(Order()[0], Foe(0));
}

// A player who is leaving the room or has escaped from the battle holds no turn back.
TEST_F(BattleTurnOrder, TheNextTurnWaitsOnlyForPlayersStillInTheBattle) {
    AddPlayer(2, 1);
    StartBattle({1, 1});
    m_battle->SetBattleLogTurn(3);
    m_battle->CharaList.At(1)->SetBattleLogTurn(3);
    m_battle->CharaList.At(2)->SetBattleLogTurn(2);
    EXPECT_FALSE(m_battle->IsNextTurn());
    SyncData_MultiPlay::m_charaList.At(2)->SetIsLeaving(true);
    EXPECT_TRUE(m_battle->IsNextTurn()) << "leaving";
    SyncData_MultiPlay::m_charaList.At(2)->SetIsLeaving(false);
    m_battle->CharaList.At(2)->SetIsEscape(true);
    EXPECT_TRUE(m_battle->IsNextTurn()) << "escaped";
}

// On the battle owner's client a combatant not yet on the stage has no turn and does not keep the party standing; on
// another client it counts. A party that gave up an advent battle has lost.
TEST_F(BattleTurnOrder, OnTheOwnersClientOnlyStagedCombatantsCount) {
    Clocks(1, 1, 1, 1);
    Party(0)->BattleObject = SceneObject::Create("Party0");
    Foe(0)->BattleObject = SceneObject::Create("Foe0");
    Party(0)->SetHP(0);
    for (const auto [player, owner] : {std::pair{1, true}, {2, false}}) {
        SCOPED_TRACE(owner ? "owner" : "another client");
        SyncData_MultiPlay::m_playerID = player;
        if (!owner) AddPlayer(2, 1);
        ASSERT_EQ(m_battle->IsOwner(), owner);
        const std::vector<MultiPlay_BattleData::Member> order = Order();
        EXPECT_EQ(order.size(), owner ? 8u : 24u);
        EXPECT_EQ(order.front(), owner ? Foe(0) : Party(1));
        EXPECT_EQ(m_battle->IsGameOver(), owner) << "the unstaged member stands";
    }
    SyncData_MultiPlay::m_playerID = 2;
    m_battle->IsAdventBattle = true;
    m_battle->IsAdventBattleGiveup = true;
    EXPECT_TRUE(m_battle->IsGameOver()) << "given up";
}

}  // namespace
