// The field menu's co-op alchemy as another player of the room hears it: a peer of the test's own listens to what the
// real client sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/message_pack.h"
#include "game/multiplayer/room/room_call_records.h"
#include "play/client_process.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/wire_client.h"

namespace {

using Clock = PlayClient::Clock;
constexpr auto kMostTime = std::chrono::seconds(240);

// The alchemy flag of each animation state that the actor sent, in the order it came.
std::vector<bool> PosesFrom(const std::deque<RoomWire::Message>& in, int actor) {
    // Calls from other actors or under other names are passed over, so a false here means that
    // this actor sent a state without the pose, not that it sent nothing.
    std::vector<bool> poses;
    for (const RoomWire::Message& m : in)
        if (m.op == RoomWire::kCallArrived && m.actor == actor && m.name == "Receive_CharaAnimation")
            poses.push_back(MessagePack::Decode<RpcCharaAnimation>(m.data).isAlchemy);
    return poses;
}

TEST(CoopPoseTest, TheMenusCoopAlchemyTellsTheOthersOfThePoseAndThenOfItsEnd) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    // One deadline for all waits on the player: they share the 240 seconds rather than getting
    // them each.
    const auto until = Clock::now() + kMostTime;
    PlayClient player("coop_pose.script", folder.Path() / "player", sandbox.ClientSettings());
    const std::optional<RoomWire::Room> room = ListedRoom(sandbox.RoomAddress(), player, until);
    ASSERT_TRUE(room) << player.Log();
    ASSERT_TRUE(player.WaitForLine("together listening", until)) << player.Log();

    constexpr int64_t kPeersMember = 730'999;
    sandbox.LinkMember(kPeersMember, 999);
    WireClient peer(sandbox.RoomAddress(), "User_999", kPeersMember);
    peer.Send({.op = RoomWire::kJoin, .name = room->name});
    const std::optional<RoomWire::Message> joined = peer.Expect(RoomWire::kJoined);
    ASSERT_TRUE(joined);
    // The player is whichever member is not the peer itself; the 0 stays if the peer is alone, and
    // the check below catches that.
    int actor = 0;
    for (const RoomWire::Player& member : joined->players)
        if (member.actor != joined->actor) actor = member.actor;
    ASSERT_GT(actor, 0) << "the player is in the room";
    // The script holds at this moment until the file is there, so the peer is already in the room
    // when the menu's first pose goes out.
    ASSERT_FALSE(Files::Write(folder.Path() / "listening", ""));

    const std::deque<RoomWire::Message> in = peer.CollectUntil(
        [&](const std::deque<RoomWire::Message>& arrived) {
            const std::vector<bool> poses = PosesFrom(arrived, actor);
            // A lone true keeps the wait going, and so does false, false; true, false ends it.
            return poses.size() >= 2 && poses.back() == false && std::ranges::count(poses, true) > 0;
        },
        2000);
    EXPECT_EQ(player.Wait(until), 0) << player.Log();
    // The wait would also end on false, true, false or true, true, false; comparing the whole list
    // rejects a stray or repeated state.
    EXPECT_EQ(PosesFrom(in, actor), (std::vector<bool>{true, false}))
        << "the pose when the button is pressed, and its end once no screen is open";
}

}  // namespace
