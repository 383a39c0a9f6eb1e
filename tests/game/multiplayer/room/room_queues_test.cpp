// The room's queues of joins and leaves: a word that arrives twice before it is served waits once.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/room_call_records.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/multiplayer/room/vorn_util.h"
#include "support/game_fixture.h"

namespace {

namespace Store = SyncData_MultiPlay;
using VORN::VornUtil::GetMsgPack;

class RoomQueues : public GameTest {
protected:
    RoomQueues() { Store::Clear(); }
    ~RoomQueues() override { Store::Clear(); }
};

TEST_F(RoomQueues, AJoinOrALeaveThatArrivesTwiceWaitsOnce) {
    const Handle<PhotonView_MultiPlay> room =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    const auto joins = [](int key) {
        return std::ranges::count_if(Store::m_joinCharaQue, [key](const auto& entry) { return entry.first == key; });
    };
    for (int i = 0; i < 2; ++i) {
        room->Receive_JoinRoom(GetMsgPack(RpcJoinRoom{.key = 2, .obj = {{"NM", "Bob"}}}), 2);
        room->Receive_JoinRoom(GetMsgPack(RpcJoinRoom{.key = 3, .obj = {{"NM", "Carl"}}}), 3);
        room->Receive_LeaveRoom(GetMsgPack(RpcLeaveRoom{.playerId = 4}), 4);
    }
    EXPECT_EQ(joins(2), 1);
    EXPECT_EQ(joins(3), 1);
    EXPECT_EQ(Store::m_joinCharaQue.size(), 2u);
    EXPECT_EQ(Store::m_leaveCharaQue, std::vector<int>{4});
}

// A room has one room object: a second copy goes on its first frame and the first runs on.
TEST_F(RoomQueues, ASecondRoomObjectGoesOnItsFirstFrame) {
    const Handle<PhotonView_MultiPlay> first =
        Spawn("{name: Room, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    const Handle<PhotonView_MultiPlay> second =
        Spawn("{name: Room2, PhotonView_MultiPlay: {}}")->Get<PhotonView_MultiPlay>();
    Step(2);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(PhotonView_MultiPlay::SharedInstance(), first);
}

// Until the own record exists the room runs only its queues and the heartbeat: the players' records wait.
TEST_F(RoomQueues, WithoutTheOwnRecordThePlayersRecordsWait) {
    Spawn("{name: Room, PhotonView_MultiPlay: {}}");
    Step();
    Store::m_playerID = 1;
    const auto away = MakeRef<MultiPlay_CharaData>(2, 0);
    away->SetDungeonID(5);
    away->WarpFlag = true;
    Store::m_charaList[2] = away;
    Step(3);
    EXPECT_TRUE(away->WarpFlag) << "no own record yet";
    Store::m_charaList[1] = MakeRef<MultiPlay_CharaData>(1, 0);
    Step(3);
    EXPECT_FALSE(away->WarpFlag) << "another floor's player, once the own record stands";
}

}  // namespace
