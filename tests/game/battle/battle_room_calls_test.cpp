#include <gtest/gtest.h>

#include <limits>
#include "battle_fixture.h"

#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "game/battle/engine/battle_room_calls.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"

namespace {

class BattleRoomCalls : public BattleTest {
protected:
    BattleRoomCalls() {
        AddPlayer(1, 2);
        AddPlayer(2, 1);
        StartBattle({1});
        room = SceneObject::Create("Room")->Add<PhotonView_MultiPlay>();
    }

    template <class T>
    static Bytes Pack(const T& record) {
        return MessagePack::Encode(record);
    }

    // The player who met the enemy, under whose chara id the battle stands.
    static constexpr int kOwner = 1;

    Handle<PhotonView_MultiPlay> room;
};

TEST_F(BattleRoomCalls, ATurnReportCountsOnlyForItsOwnSender) {
    room->Func_BattleTurn(Pack(RpcBattleTurn{1, 2, 5}), 2);
    EXPECT_EQ(m_battle->CharaList.At(2)->BattleLogTurn(), 5);
    room->Func_BattleTurn(Pack(RpcBattleTurn{1, 2, 9}), 1);
    EXPECT_EQ(m_battle->CharaList.At(2)->BattleLogTurn(), 5) << "nobody reports for another player";
    room->Func_BattleTurn(Pack(RpcBattleTurn{7, 2, 9}), 2);
    room->Func_BattleTurn("\xc1", 2);
    EXPECT_EQ(m_battle->CharaList.At(2)->BattleLogTurn(), 5);
}

TEST_F(BattleRoomCalls, SkillReservationsNameTheSendersOwnMembersAndSkills) {
    const int own = Member(0, 1, 1)->UniqueID();
    room->Func_BattleInterruptSkill(Pack(RpcBattleInterruptSkill{1, own, 0}), 1);
    room->Func_BattleInterruptSkill(Pack(RpcBattleInterruptSkill{1, own, 0}), 1);
    room->Func_BattleInterruptSkill(Pack(RpcBattleInterruptSkill{2, own, 0}), 2);
    room->Func_BattleInterruptSkill(Pack(RpcBattleInterruptSkill{1, own, 4}), 1);
    ASSERT_EQ(m_battle->InterruptSkillList.Count(), 2);
    EXPECT_EQ(m_battle->InterruptSkillList.At(0).member, own);
    room->Func_BattleInterruptSkillCancel(Pack(RpcBattleInterruptSkillCancel{1, own}), 1);
    room->Func_BattleInterruptSkillCancel(Pack(RpcBattleInterruptSkillCancel{1, own}), 1);
    EXPECT_TRUE(m_battle->InterruptSkillList.At(0).cancel);
    EXPECT_TRUE(m_battle->InterruptSkillList.At(1).cancel);
}

TEST_F(BattleRoomCalls, EachItemCancelTakesBackTheNextStandingReservation) {
    room->Func_BattleInterruptItem(Pack(RpcBattleInterruptItem{2, 0, 10490001}), 2);
    room->Func_BattleInterruptItem(Pack(RpcBattleInterruptItem{2, 1, 10200001}), 2);
    room->Func_BattleInterruptItemCancel(Pack(RpcBattleInterruptItemCancel{2}), 2);
    EXPECT_TRUE(m_battle->InterruptItemList.At(0).cancel);
    EXPECT_FALSE(m_battle->InterruptItemList.At(1).cancel);
    room->Func_BattleInterruptItemCancel(Pack(RpcBattleInterruptItemCancel{2}), 2);
    EXPECT_TRUE(m_battle->InterruptItemList.At(1).cancel);
}

// Tactics count only for a player of the battle they name: they make no battle, and no player of one.
TEST_F(BattleRoomCalls, TacticsOutsideAnyBattleMakeNoBattle) {
    room->Func_BattleStrategy(Pack(RpcBattleStrategy{0, 2, 1, false}), 2);
    EXPECT_FALSE(SyncData_MultiPlay::m_battleList.Contains(0));
    room->Func_BattleStrategy(Pack(RpcBattleStrategy{1, 2, 2, true}), 2);
    EXPECT_EQ(m_battle->CharaList.At(2)->NowStrategy(), 2);
    EXPECT_EQ(m_battle->CharaList.At(2)->BeforeStrategy(), 2);
    room->Func_BattleStrategy(Pack(RpcBattleStrategy{3, 2, 1, false}), 2);
    EXPECT_FALSE(SyncData_MultiPlay::m_battleList.Contains(3)) << "a battle this client does not hold";
    AddPlayer(3, 1);
    room->Func_BattleStrategy(Pack(RpcBattleStrategy{1, 3, 1, true}), 3);
    EXPECT_FALSE(m_battle->CharaList.Contains(3)) << "a player who is not in the battle";
}

TEST_F(BattleRoomCalls, DeltasCreateUnknownBattlesAndNeverTurnBack) {
    m_battle->SetBattleLogTurn(5);
    room->Receive_BattleData_Update(Pack(RpcBattleData{1, ValueMap{{"BLT", 4}, {"COL", 2}}}), kOwner);
    EXPECT_EQ(m_battle->BattleLogTurn(), 5);
    EXPECT_EQ(m_battle->ContinueLeft(), 2);
    const ValueMap whole = m_battle->ToDictionary(false);
    SyncData_MultiPlay::m_battleList.Remove(1);
    room->Receive_BattleData_Update(Pack(RpcBattleData{1, whole}), kOwner);
    const auto copy = PhotonView_MultiPlay::GetBattleData(1);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->BattleLogTurn(), 5);
    EXPECT_EQ(copy->EnemyMemberList.Count(), m_battle->EnemyMemberList.Count());
    // The guest's members are its own to tell of, or the master's.
    int owners = 0;
    for (const auto& [id, member] : m_battle->MemberList) owners += member->IsChara() && member->ID() != kOwner ? 0 : 1;
    EXPECT_EQ(copy->MemberList.Count(), owners);
}

// The owner forgets its battle once it has left it, while the master's copy may still change, as its players' reports
// of the last turn come in: what the master sends of it then does not bring it back as a battle that lists the player,
// or the next field enemy would lead into it half-way through. The owner's next battle takes the master's changes.
TEST_F(BattleRoomCalls, AnOwnBattleThatWasLeftDoesNotComeBackWithTheMastersLastChanges) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    const int master = RoomClient::MasterActorNumber();
    SyncData_MultiPlay::m_playerID = kOwner;
    m_battle->CharaList[kOwner]->SetIsOwner(true);
    m_battle->SetBattleLogTurn(3);
    const ValueMap copy = m_battle->ToDictionary(false);
    SyncData_MultiPlay::m_battleList.Remove(kOwner);
    SyncData_MultiPlay::m_leftBattle = kOwner;

    room->Receive_BattleData_Update(Pack(RpcBattleData{kOwner, copy}), master);
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleData(kOwner));
    EXPECT_FALSE(PhotonView_MultiPlay::GetBattleDataFromChara(PhotonView_MultiPlay::CurrentCharaData()));
    room->Receive_BattleData_Update(Pack(RpcBattleData{2, ValueMap{{"BLT", 2}}}), master);
    EXPECT_TRUE(PhotonView_MultiPlay::GetBattleData(2)) << "another player's battle still comes";

    PhotonView_MultiPlay::Send_BattleEncountLocal(PhotonView_MultiPlay::CurrentCharaData(), 4001, 7, false, true);
    const Ref<MultiPlay_BattleData> next = PhotonView_MultiPlay::GetBattleData(kOwner);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->BattleLogTurn(), 1);
    room->Receive_BattleData_Update(Pack(RpcBattleData{kOwner, ValueMap{{"BLT", 2}}}), master);
    EXPECT_EQ(next->BattleLogTurn(), 2);
}

TEST_F(BattleRoomCalls, AGuestsRemovalIsLeftToAMasterThatTakesNoPart) {
    const int guest = Member(0, 2, 0)->UniqueID();
    SyncData_MultiPlay::m_playerID = 1;
    room->Func_BattleEscapeRemove(Pack(RpcBattleEscapeRemove{2, guest}), 2);
    EXPECT_TRUE(m_battle->GetMemberDataFromUniqueID(guest));
    SyncData_MultiPlay::m_playerID = 3;
    room->Func_BattleEscapeRemove(Pack(RpcBattleEscapeRemove{2, Member(0, 1, 0)->UniqueID()}), 2);
    EXPECT_TRUE(m_battle->GetMemberDataFromUniqueID(Member(0, 1, 0)->UniqueID())) << "only the guest's own member";
    room->Func_BattleEscapeRemove(Pack(RpcBattleEscapeRemove{2, guest}), 2);
    EXPECT_FALSE(m_battle->GetMemberDataFromUniqueID(guest));
    EXPECT_FALSE(m_battle->GetBattleCharaDataFromID(2));
}

// A guest's copy carries its own participant, members and keys to the others; what it says of the battle itself, of
// the other players and of the enemies is the master's or the owner's to write, and is left out.
TEST_F(BattleRoomCalls, AGuestWritesOnlyItsOwnPartOfABattle) {
    const int host = Member(0, 1, 0)->UniqueID();
    const int guest = Member(0, 2, 0)->UniqueID();
    m_battle->CharaList[2] = MakeRef<MultiPlay_BattleCharaData>(2);
    const int left = m_battle->ContinueLeft();
    const float hostWait = Member(0, 1, 0)->ActionTime();
    const auto json = [](ValueMap map) { return Value(Json::Write(map)); };
    room->Receive_BattleData_Update(
        Pack(RpcBattleData{1, ValueMap{{"COL", left + 5},
                                       {"IL2", true},
                                       {"CL", Value(ValueMap{{"1", json({{"IE", true}})}, {"2", json({{"NST", 3}})}})},
                                       {"ML", Value(ValueMap{{std::to_string(host), json({{"AT", 7.0f}})},
                                                             {std::to_string(guest), json({{"AT", 5.0f}})}})},
                                       {"EL", Value(ValueMap{{"1", json({{"HP", 0}})}})}}}),
        2);
    EXPECT_EQ(m_battle->ContinueLeft(), left);
    EXPECT_TRUE(m_battle->GetLoaded(2));
    EXPECT_FALSE(m_battle->CharaList.At(1)->IsEscape()) << "another player's participant";
    EXPECT_EQ(m_battle->CharaList.At(2)->NowStrategy(), 3);
    EXPECT_EQ(Member(0, 1, 0)->ActionTime(), hostWait) << "another player's member";
    EXPECT_EQ(Member(0, 2, 0)->ActionTime(), 5.0f);
    EXPECT_GT(m_battle->EnemyMemberList.Values().front()->HP(), 0) << "the enemies are the master's";

    // A damaged delta is dropped whole, and a new battle comes only from its owner.
    room->Receive_BattleData_Update(
        Pack(RpcBattleData{1, ValueMap{{"IL2", false}, {"SCC", std::numeric_limits<float>::quiet_NaN()}}}), 2);
    room->Receive_BattleData_Update(
        Pack(RpcBattleData{1, ValueMap{{"IL2", false}, {"CL", Value(ValueMap{{"2", Value("{")}})}}}), 2);
    EXPECT_TRUE(m_battle->GetLoaded(2));
    room->Receive_BattleData(Pack(RpcBattleData{1, ValueMap{{"COL", 9}}}), 2);
    EXPECT_EQ(PhotonView_MultiPlay::GetBattleData(1), m_battle);
}

// A cancel takes back the member's oldest reservation still to come, never one already served.
TEST_F(BattleRoomCalls, ASkillCancelTakesTheOldestReservationStillToCome) {
    const int own = Member(0, 1, 0)->UniqueID();
    for (int i = 0; i < 3; ++i) room->Func_BattleInterruptSkill(Pack(RpcBattleInterruptSkill{1, own, 0}), 1);
    m_battle->SetSkillCount(1);
    room->Func_BattleInterruptSkillCancel(Pack(RpcBattleInterruptSkillCancel{1, own}), 1);
    EXPECT_FALSE(m_battle->InterruptSkillList.At(0).cancel) << "served already";
    EXPECT_TRUE(m_battle->InterruptSkillList.At(1).cancel);
    EXPECT_FALSE(m_battle->InterruptSkillList.At(2).cancel);
}

// The master lets a player join a battle only while it runs, as one still bursting in; a start skill that the master
// fired is kept by every client, and from anyone else by none.
TEST_F(BattleRoomCalls, AJoinCountsOnlyWhileTheBattleRunsAndAStartSkillOnlyFromTheMaster) {
    RoomClient::SetOffline(true);
    RoomClient::JoinOrCreateRoom("solo", {});
    Step(2);
    ASSERT_TRUE(RoomClient::IsMasterClient());
    AddPlayer(3, 1);
    m_battle->SetIsFinish(true);
    room->Receive_BattleJoin(Pack(RpcBattleJoin{3, 1}), 3);
    EXPECT_FALSE(m_battle->CharaList.Contains(3)) << "a finished battle";
    m_battle->SetIsFinish(false);
    room->Receive_BattleJoin(Pack(RpcBattleJoin{3, 1}), 3);
    ASSERT_TRUE(m_battle->CharaList.Contains(3));
    EXPECT_TRUE(m_battle->CharaList.At(3)->IsBurst());

    const int master = RoomClient::MasterActorNumber();
    room->Func_BattleStartSkill(Pack(RpcBattleStartSkill{1, 1101}), master + 1);
    EXPECT_FALSE(m_battle->StartSkillList.Contains(1101));
    room->Func_BattleStartSkill(Pack(RpcBattleStartSkill{1, 1101}), master);
    EXPECT_TRUE(m_battle->StartSkillList.Contains(1101));
}

// The battle's speed-up is its owner's to set: another client reads the owner's choice and changes nothing. A battle
// keeps its players only while one of them stays in the room.
TEST_F(BattleRoomCalls, OnlyTheOwnerSetsTheSpeedUpAndLeavingPlayersLeaveNoBattle) {
    SyncData_MultiPlay::m_playerID = 2;
    m_battle->SetIsTimeScale(true);
    EXPECT_FALSE(m_battle->IsTimeScale());
    EXPECT_FALSE(GameStateManager::Instance()->TimeScale());
    SyncData_MultiPlay::m_playerID = 1;
    m_battle->SetIsTimeScale(true);
    EXPECT_TRUE(m_battle->IsTimeScale());
    SyncData_MultiPlay::m_playerID = 2;
    EXPECT_TRUE(m_battle->IsTimeScale()) << "the owner's choice";

    SyncData_MultiPlay::m_charaList.At(1)->SetIsLeaving(true);
    EXPECT_TRUE(m_battle->IsChara());
    SyncData_MultiPlay::m_charaList.At(2)->SetIsLeaving(true);
    EXPECT_FALSE(m_battle->IsChara());
    EXPECT_FALSE(m_battle->IsActive());
}

}  // namespace
