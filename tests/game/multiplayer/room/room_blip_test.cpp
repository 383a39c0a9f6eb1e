#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "support/game_ui_fixture.h"
#include "support/room_fixture.h"
#include "support/udp_blip.h"

namespace {

using namespace RoomWire;

class RoomBlipTest : public InRoom<GameUiTest> {};

// The room as the game makes it, a dropped player held for a second, and a connection that loses every packet for a
// few seconds: the client comes back into its place before the server has let it go, nobody is told of a drop, no
// question is asked, and the repair is armed again for the next loss.
TEST_F(RoomBlipTest, AShortLossOfPacketsRejoinsSilentlyAndTheRepairStaysArmed) {
    sandbox::RoomServer server{{}};
    UdpBlip blip(server.Address());
    RoomClient::SetAddress(blip.Address());
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, true);
    EnterRoom(false, true);
    WireClient bob(server.Address(), "User_800");
    const Message entry = bob.Enter(RoomClient::CurrentRoom()->name);
    ASSERT_EQ(entry.room.ttl, 1000) << "the game's own time-to-live";
    PhotonManager::SetIsTimeOut(true);
    int drops = 0, entries = 0;
    RoomClient::Events().disconnected.Add(Unowned([&](std::string) { ++drops; }));
    RoomClient::Events().joinedRoom.Add(Unowned([&] { ++entries; }));

    std::deque<Message> bobSaw;
    const auto collect = [&] {
        for (Message& seen : bob.Collect(0)) bobSaw.push_back(std::move(seen));
    };
    // Frames go on in real time, while Bob keeps answering, through the loss and until the client stands in its room
    // with the repair armed again, and a while longer for what Bob may yet be told.
    const auto lose = [&](int milliseconds, bool mustDrop) {
        const int dropsBefore = drops;
        blip.LoseFor(std::chrono::milliseconds(milliseconds));
        EXPECT_TRUE(StepUntilReal([&] {
            collect();
            return !blip.IsLosing() && (!mustDrop || (drops > dropsBefore && entries == drops)) &&
                   RoomClient::IsInRoom() && PhotonManager::IsTimeOut();
        }));
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        StepUntilReal([&] {
            collect();
            return std::chrono::steady_clock::now() >= end;
        });
    };
    const auto silentlyBack = [&](const char* what) {
        EXPECT_TRUE(RoomClient::IsInRoom()) << what;
        EXPECT_EQ(RoomClient::LocalActorNumber(), 1) << what;
        EXPECT_TRUE(PhotonManager::IsTimeOut()) << what << ": the repair is armed again";
        EXPECT_FALSE(PhotonManager::IsTimeOut_Log()) << what << ": no repair under way";
        EXPECT_EQ(SceneObject::FindAll<DialogCommon>().Count(), 0) << what << ": nothing asked";
        EXPECT_EQ(drops, entries) << what << ": each drop the client noticed, it came back from";
        for (const Message& seen : std::exchange(bobSaw, {})) {
            EXPECT_FALSE(seen.op == kPlayerLeft) << what << ": a leave was told";
            EXPECT_FALSE(seen.op == kPlayerActive && !seen.flag) << what << ": a drop was told";
        }
    };

    lose(2000, false);
    silentlyBack("two seconds");

    // Longer than the client waits for an answer, shorter than the server: the client surely notices, each time.
    for (const int loss : {1, 2}) {
        const int dropsBefore = drops;
        lose(5000, true);
        EXPECT_EQ(drops, dropsBefore + 1) << "loss " << loss;
        silentlyBack(loss == 1 ? "the first drop" : "the second drop");
    }
}

// What went out just before a drop may never have reached the room: a newcomer whose join its master has not served
// when its connection is lost asks for it again once back, so that the others do not go on without it while the server
// holds it in their room.
TEST_F(RoomBlipTest, AJoinNotServedBeforeADropIsAskedForAgainOnceBack) {
    // Bob says nothing, and keeps the master's role however long that lasts: the client, as master, would serve its
    // own join.
    sandbox::RoomServer server({.masterSilenceMilliseconds = 600'000});
    UdpBlip blip(server.Address());
    RoomClient::SetAddress(blip.Address());
    TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_MultiPlay, true);
    Game_MA_GateManager::s_bMultiMode = true;
    // Bob's room, with the room's object, whose master never serves a join.
    WireClient bob(server.Address(), "User_800");
    const Message entry = bob.Enter("bobs", 4, 1000);
    ASSERT_EQ(entry.actor, 1);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = PhotonView_MultiPlay::sc_strTemplate});
    bob.Send(made);
    bool entered = false;
    Manager().Connect(false, Unowned([&](bool ok, std::string) {
                          ASSERT_TRUE(ok);
                          Manager().JoinRoom("bobs", Unowned([&](bool ok, std::string message) {
                                                 ASSERT_TRUE(ok) << message;
                                                 SyncData_MultiPlay::Init();
                                                 entered = true;
                                             }));
                      }));
    ASSERT_TRUE(StepUntilReal([&] { return entered && PhotonView_MultiPlay::IsEnabled(); }));
    PhotonView_MultiPlay::Init(nullptr, false);
    PhotonManager::SetIsTimeOut(true);
    int joins = 0;
    const auto collect = [&] {
        for (const Message& seen : bob.Collect(0)) joins += seen.op == kCallArrived && seen.name == "Receive_JoinRoom";
    };
    ASSERT_TRUE(StepUntilReal([&] {
        collect();
        return joins == 1;
    }));
    int drops = 0, entries = 0;
    RoomClient::Events().disconnected.Add(Unowned([&](std::string) { ++drops; }));
    RoomClient::Events().joinedRoom.Add(Unowned([&] { ++entries; }));

    blip.LoseFor(std::chrono::milliseconds(5000));
    EXPECT_TRUE(StepUntilReal([&] {
        collect();
        return drops == 1 && entries == 1 && joins == 2;
    })) << drops
        << " drops, " << entries << " entries, " << joins << " joins";
    EXPECT_EQ(RoomClient::LocalActorNumber(), 2) << "back in its place";
}

}  // namespace
