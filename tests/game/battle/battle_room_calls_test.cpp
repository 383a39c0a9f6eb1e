#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/base/message_pack.h"
#include "engine/scene/scene_object.h"
#include "game/battle/engine/battle_room_calls.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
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

TEST_F(BattleRoomCalls, TacticsOutsideAnyBattleMakeNoBattle) {
    room->Func_BattleStrategy(Pack(RpcBattleStrategy{0, 2, 1, false}), 2);
    EXPECT_FALSE(SyncData_MultiPlay::m_battleList.Contains(0));
    room->Func_BattleStrategy(Pack(RpcBattleStrategy{1, 2, 2, true}), 2);
    EXPECT_EQ(m_battle->CharaList.At(2)->NowStrategy(), 2);
    EXPECT_EQ(m_battle->CharaList.At(2)->BeforeStrategy(), 2);
    room->Func_BattleStrategy(Pack(RpcBattleStrategy{3, 2, 1, false}), 2);
    ASSERT_TRUE(SyncData_MultiPlay::m_battleList.Contains(3)) << "the tactics may arrive before the battle";
}

TEST_F(BattleRoomCalls, DeltasCreateUnknownBattlesAndNeverTurnBack) {
    m_battle->SetBattleLogTurn(5);
    room->Receive_BattleData_Update(Pack(RpcBattleData{1, ValueMap{{"BLT", 4}, {"COL", 2}}}), 2);
    EXPECT_EQ(m_battle->BattleLogTurn(), 5);
    EXPECT_EQ(m_battle->ContinueLeft(), 2);
    room->Receive_BattleData_Update(Pack(RpcBattleData{2, m_battle->ToDictionary(false)}), 2);
    const auto copy = PhotonView_MultiPlay::GetBattleData(2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->MemberList.Count(), m_battle->MemberList.Count());
    EXPECT_EQ(copy->BattleLogTurn(), 5);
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

}  // namespace
