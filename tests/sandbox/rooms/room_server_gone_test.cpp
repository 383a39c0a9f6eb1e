// Members that go without a word: a process that ends, as when it is killed, leaves a port that nobody listens on.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "support/silent_peer.h"

namespace {

using namespace RoomWire;
using Clock = std::chrono::steady_clock;

// The system answers what the server sends to a closed port as unreachable, and the server drops that member once a
// ping to it has gone unanswered for 300 ms, rather than after the silence that it allows a peer whose packets were
// only lost (half a minute and more). The room's time-to-live then runs as for any drop, and the others are told of the
// leave.
TEST(RoomServerGoneTest, AMemberWhoseProcessEndedIsDroppedAtOnceAndLeavesWhenItsTimeToLiveEnds) {
    sandbox::RoomServer server{{}};
    WireClient other(server.Address());
    other.Enter("room");
    auto vanishing = std::make_unique<SilentPeer>(server.Address(), "room");
    ASSERT_TRUE(other.Expect(kPlayerEntered));

    const auto gone = Clock::now();
    vanishing.reset();
    const std::optional<Message> inactive = other.Expect(kPlayerActive);
    ASSERT_TRUE(inactive);
    EXPECT_FALSE(inactive->flag);
    EXPECT_LT(Clock::now() - gone, std::chrono::seconds(3)) << "taken for gone only after its silence";
    const std::optional<Message> left = other.Expect(kPlayerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 2);
    EXPECT_LT(Clock::now() - gone, std::chrono::seconds(4));
    EXPECT_EQ(server.GetCounts().peers, 1);
}

}  // namespace
