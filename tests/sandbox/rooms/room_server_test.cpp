#include "sandbox/rooms/room_server.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/encoding.h"
#include "engine/rooms/room_client.h"
#include "sandbox/rooms/wire_client.h"
#include "support/silent_peer.h"

namespace {

using namespace RoomWire;

constexpr int kQuietMilliseconds = 200;

bool Has(const std::deque<Message>& messages, int op) {
    return std::ranges::any_of(messages, [&](const Message& m) { return m.op == op; });
}

class RoomServerTest : public ::testing::Test {
protected:
    sandbox::RoomServer server{{}};
    std::string address = server.Address();

    static Message CallTo(int view, std::string name, RoomTarget target, Bytes data, int actor = 0) {
        return {.op = kCall,
                .actor = actor,
                .target = static_cast<int>(target),
                .view = view,
                .name = std::move(name),
                .data = std::move(data)};
    }

    static void MakeObject(WireClient& master, int view) {
        Message made{.op = kCreateObject};
        made.objects.Add(Object{.view = view, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
        master.Send(made);
    }
};

TEST_F(RoomServerTest, NumbersPlayersAndRelaysCallsStampedWithTheRealSender) {
    WireClient a(address, "User_10"), b(address, "User_20"), c(address, "User_30");
    const Message first = a.Enter("room");
    EXPECT_EQ(first.actor, 1);
    EXPECT_EQ(first.master, 1);
    EXPECT_TRUE(first.flag) << "made it";
    MakeObject(a, 1001);

    const Message second = b.Enter("room");
    EXPECT_EQ(second.actor, 2);
    EXPECT_FALSE(second.flag);
    EXPECT_EQ(second.master, 1);
    ASSERT_EQ(second.players.Count(), 2);
    EXPECT_EQ(second.players[0].nick, "User_10");
    ASSERT_EQ(second.objects.Count(), 1) << "a later joiner gets the room objects with its entry";
    EXPECT_EQ(second.objects[0].view, 1001);
    const std::optional<Message> entered = a.Expect(kPlayerEntered);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->players[0].actor, 2);
    EXPECT_EQ(c.Enter("room").actor, 3);

    // The payload claims actor 3; the server stamps the real one.
    b.Send(CallTo(1001, "Receive_Living", RoomTarget::AllViaServer, "\x91\x03", 3));
    for (WireClient* client : {&a, &b, &c}) {
        const std::optional<Message> call = client->Expect(kCallArrived);
        ASSERT_TRUE(call);
        EXPECT_EQ(call->actor, 2);
        EXPECT_EQ(call->name, "Receive_Living");
        EXPECT_EQ(call->data, "\x91\x03");
    }

    // Each sender's calls keep their order across targets; to the master only the master; absent players get
    // nothing.
    a.Send(CallTo(1001, "One", RoomTarget::Others, ""));
    a.Send(CallTo(1001, "Two", RoomTarget::Player, "", 2));
    a.Send(CallTo(1001, "Three", RoomTarget::AllViaServer, ""));
    c.Send(CallTo(1001, "ToMaster", RoomTarget::MasterClient, ""));
    c.Send(CallTo(1001, "ToNobody", RoomTarget::Player, "", 9));
    // Each waits for as many calls as it should get, and then a while for any that it should not.
    const auto names = [](WireClient& client, int calls) {
        std::vector<std::string> got;
        const auto enough = [&](const std::deque<Message>& in) { return WireClient::Count(in, kCallArrived) >= calls; };
        for (const Message& m : client.CollectUntil(enough, kQuietMilliseconds)) got.push_back(m.name);
        return got;
    };
    const std::vector<std::string> toB = names(b, 3), toC = names(c, 2);
    std::vector<std::string> toA = names(a, 2);
    EXPECT_EQ(toB, (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_EQ(toC, (std::vector<std::string>{"One", "Three"}));
    std::ranges::sort(toA);  // from two senders: in no given order
    EXPECT_EQ(toA, (std::vector<std::string>{"Three", "ToMaster"}));
}

TEST_F(RoomServerTest, ARogueClientChangesNothingOnTheOthersAndCrashesNobody) {
    WireClient master(address), rogue(address);
    master.Enter("room");
    MakeObject(master, 1001);
    master.Send({.op = kSetRoomProperties, .properties = {{"RoomID", int64_t{77}}}});
    rogue.Enter("room");
    master.Expect(kPlayerEntered);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    Message otherObject{.op = kCreateObject};
    otherObject.objects.Add(Object{.view = 1002, .path = "X"});
    Message ownObject{.op = kCreateObject};
    ownObject.objects.Add(Object{.view = 2001, .path = "X"});
    const std::vector<Case> cases = {
        {"a master-only room write",
         MessagePack::Encode(Message{.op = kSetRoomProperties, .properties = {{"RoomID", int64_t{1}}}})},
        {"another actor's properties",
         MessagePack::Encode(Message{.op = kSetPlayerProperties, .actor = 1, .properties = {{"A", 1}}})},
        {"an object in the master's block", MessagePack::Encode(otherObject)},
        {"an object made by a non-master", MessagePack::Encode(ownObject)},
        {"destroying the room object", MessagePack::Encode(Message{.op = kDestroyObject, .view = 1001})},
        {"a second greeting", MessagePack::Encode(Message{.op = kHello, .name = "User_1"})},
        {"garbage", Bytes("\xc1\xff\x00garbage", 10)},
        {"a truncated message",
         MessagePack::Encode(CallTo(1001, "Receive_Test", RoomTarget::Others, "x")).substr(0, 12)},
        {"an oversized message", Bytes(kMaxMessageBytes + 1, '\x90')},
        {"an unknown request", MessagePack::Encode(Message{.op = 77})},
        {"a call to an object the room lacks",
         MessagePack::Encode(CallTo(4242, "Receive_Test", RoomTarget::Others, ""))},
        {"a call without a name", MessagePack::Encode(CallTo(1001, "", RoomTarget::Others, ""))},
        {"nested too deep", Bytes(200, '\x91')},
    };
    for (const Case& test : cases) rogue.SendBytes(test.bytes);
    EXPECT_TRUE(rogue.Expect(kRefused));

    // Everyone is still served. The server takes one client's messages in order, so whatever the broken ones had
    // made it pass on to the master would have come before this call. The rogue takes in the server's
    // acknowledgements meanwhile, without which its last messages would wait in its queue.
    rogue.Send(CallTo(1001, "Receive_Test", RoomTarget::Others, "after"));
    const std::deque<Message> seen = master.CollectUntil([&](const std::deque<Message>& in) {
        rogue.Pump();
        return Has(in, kCallArrived);
    });
    EXPECT_FALSE(Has(seen, kRoomProperties));
    EXPECT_FALSE(Has(seen, kPlayerProperties));
    EXPECT_FALSE(Has(seen, kObjectDestroyed));
    ASSERT_EQ(WireClient::Count(seen, kCallArrived), 1);
    EXPECT_EQ(std::ranges::find(seen, int{kCallArrived}, &Message::op)->data, "after");

    // The room is as it was.
    WireClient late(address);
    const Message joined = late.Enter("room");
    EXPECT_EQ(joined.room.properties.At("RoomID").ToLong(), 77);
    EXPECT_EQ(joined.objects.Count(), 1);
    EXPECT_EQ(joined.master, 1);
    const sandbox::RoomServer::Counts counts = server.GetCounts();
    EXPECT_GE(counts.refused, 6);
    EXPECT_GE(counts.dropped, 6);
}

// A room object made by a player that is not the master is refused with its reason; the same request with float 64
// position and rotation, as many MessagePack writers make by default, is damaged and dropped unanswered.
TEST_F(RoomServerTest, AnObjectFromANonMasterIsRefusedAndOneWithWideFloatsIsDropped) {
    WireClient master(address), other(address);
    master.Enter("room");
    const int actor = other.Enter("room").actor;
    master.Expect(kPlayerEntered);
    Message own{.op = kCreateObject};
    own.objects.Add(Object{.view = actor * 1000 + 1, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    other.Send(own);
    const std::optional<Message> refused = other.Expect(kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, RoomErrorCode::kOperationNotAllowed);
    EXPECT_EQ(refused->text, "only the master makes room objects");

    // [11, 0 × 4, false, 0, 0, "", "", "", {}, [], [], [], [[2001, "X", [0.0 × 3], [0.0 × 3, 1.0]]]], floats of 64
    // bits.
    const std::optional<Bytes> wide = Encoding::FromHex(
        "dc00100b00000000c20000a0a0a0809090909194cd07d1a15893cb0000000000000000cb0000000000000000cb00"
        "0000000000000094cb0000000000000000cb0000000000000000cb0000000000000000cb3ff0000000000000");
    ASSERT_TRUE(wide);
    const int64_t dropped = server.GetCounts().dropped;
    other.SendBytes(*wide);
    other.Send({.op = kEcho});
    const std::deque<Message> answers = other.CollectUntil([](const auto& in) { return Has(in, kEchoed); });
    EXPECT_FALSE(Has(answers, kRefused));
    EXPECT_EQ(server.GetCounts().dropped, dropped + 1);
    EXPECT_FALSE(Has(master.Collect(kQuietMilliseconds), kObjectCreated));
}

// A room object is made one to a request: a request with none or with two is refused whole, and no peer is told of an
// object that the room does not hold.
TEST_F(RoomServerTest, AMasterMakesOneObjectARequestAndARequestOfNoneOrTwoIsRefused) {
    WireClient master(address), other(address);
    master.Enter("room");
    other.Enter("room");
    master.Expect(kPlayerEntered);
    Message none{.op = kCreateObject};
    Message two{.op = kCreateObject};
    two.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    two.objects.Add(Object{.view = 1002, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    for (const Message& request : {none, two}) {
        master.Send(request);
        EXPECT_TRUE(master.Expect(kRefused));
    }
    MakeObject(master, 1003);
    const std::optional<Message> created = other.Expect(kObjectCreated);
    ASSERT_TRUE(created);
    ASSERT_EQ(created->objects.Count(), 1);
    EXPECT_EQ(created->objects[0].view, 1003) << "the refused requests made nothing before it";

    WireClient late(address);
    const Message joined = late.Enter("room");
    ASSERT_EQ(joined.objects.Count(), 1);
    EXPECT_EQ(joined.objects[0].view, 1003);
}

// A room holds as many objects as a newcomer's entry can carry in one datagram, and no more: the master's next is
// refused, its peers are not told of it, and a newcomer finds the room's full set.
TEST_F(RoomServerTest, ARoomAtItsObjectBudgetRefusesTheNextObject) {
    WireClient master(address), other(address);
    master.Enter("room");
    other.Enter("room");
    master.Expect(kPlayerEntered);
    for (int n = 1; n <= kMaxObjectsPerRoom; ++n) MakeObject(master, 1000 + n);
    const std::deque<Message> made = other.CollectUntil(
        [](const std::deque<Message>& in) { return WireClient::Count(in, kObjectCreated) == kMaxObjectsPerRoom; });
    ASSERT_EQ(WireClient::Count(made, kObjectCreated), kMaxObjectsPerRoom);
    EXPECT_FALSE(master.Expect(kRefused, kQuietMilliseconds)) << "every object up to the budget is taken";

    MakeObject(master, 1000 + kMaxObjectsPerRoom + 1);
    EXPECT_TRUE(master.Expect(kRefused));
    EXPECT_FALSE(other.Expect(kObjectCreated, kQuietMilliseconds));
    WireClient late(address);
    const Message joined = late.Enter("room");
    ASSERT_EQ(joined.objects.Count(), kMaxObjectsPerRoom);
    EXPECT_EQ(joined.objects[kMaxObjectsPerRoom - 1].view, 1000 + kMaxObjectsPerRoom);
}

TEST_F(RoomServerTest, TheMasterRoleMovesOnAndADroppedPlayerRejoinsOnlyWithinItsTimeToLive) {
    WireClient a(address), b(address), c(address);
    a.Enter("room");
    b.Enter("room");
    const Message third = c.Enter("room");
    a.Send({.op = kLeave});
    EXPECT_TRUE(a.Expect(kLeft));
    const std::optional<Message> switched = b.Expect(kMasterSwitched);
    ASSERT_TRUE(switched);
    EXPECT_EQ(switched->actor, 2) << "the lowest active actor";
    // A leave outside any room is refused, not answered as one that left.
    a.Send({.op = kLeave});
    const std::deque<Message> again = a.CollectUntil([](const std::deque<Message>& in) {
        return WireClient::Count(in, kRefused) + WireClient::Count(in, kLeft) > 0;
    });
    EXPECT_EQ(WireClient::Count(again, kLeft), 0);
    ASSERT_EQ(WireClient::Count(again, kRefused), 1);
    EXPECT_EQ(std::ranges::find(again, int{kRefused}, &Message::op)->text, "not in a room");

    // A drop makes the player inactive; a rejoin with its secret gives the same actor number.
    c.Close();
    std::optional<Message> inactive = b.Expect(kPlayerActive);
    ASSERT_TRUE(inactive);
    EXPECT_EQ(inactive->actor, 3);
    EXPECT_FALSE(inactive->flag);
    WireClient thief(address);
    thief.Send({.op = kRejoin, .actor = 3, .secret = third.secret + 1, .name = "room"});
    const std::optional<Message> refused = thief.Expect(kJoinFailed);
    ASSERT_TRUE(refused) << "a rejoin needs the dropped player's secret";
    EXPECT_EQ(refused->code, RoomErrorCode::kJoinFailedWithRejoinerNotFound);

    WireClient back(address, "User_1", c.Member());
    back.Send({.op = kRejoin, .actor = 3, .secret = third.secret, .name = "room"});
    const std::optional<Message> rejoined = back.Expect(kJoined);
    ASSERT_TRUE(rejoined);
    EXPECT_EQ(rejoined->actor, 3);
    EXPECT_EQ(rejoined->master, 2);
    const std::optional<Message> active = b.Expect(kPlayerActive);
    ASSERT_TRUE(active && active->flag);

    // Beyond the time-to-live it is gone for good, and told to the others as a leave.
    back.Close();
    b.Expect(kPlayerActive);
    const std::optional<Message> left = b.Expect(kPlayerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 3);
    WireClient late(address, "User_1", c.Member());
    late.Send({.op = kRejoin, .actor = 3, .secret = third.secret, .name = "room"});
    EXPECT_TRUE(late.Expect(kJoinFailed));
    EXPECT_EQ(late.Enter("room").actor, 4) << "actor numbers are not reused";
}

// A master that leaves a room whose other players have all dropped hands the role to one of them, so that the first
// who comes back finds the room with a master: itself.
TEST_F(RoomServerTest, AMasterWhoLeavesPlayersWhoAllDroppedLeavesTheRoleToOneOfThem) {
    WireClient a(address), b(address);
    a.Enter("room", 4, 60000);
    const Message second = b.Enter("room", 4, 60000);
    b.Close();
    const std::optional<Message> dropped = a.Expect(kPlayerActive);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropped->flag);
    a.Send({.op = kLeave});
    ASSERT_TRUE(a.Expect(kLeft));

    WireClient back(address, "User_1", b.Member());
    back.Send({.op = kRejoin, .actor = second.actor, .secret = second.secret, .name = "room"});
    const std::optional<Message> rejoined = back.Expect(kJoined);
    ASSERT_TRUE(rejoined);
    EXPECT_EQ(rejoined->master, second.actor) << "a room without a master runs for nobody";
}

// A master that dropped may be replaced at once by its successor, who asks for the role for itself, without waiting
// for the master's silence to run out; any other player who asks is refused.
TEST(RoomServerMasterTest, TheSuccessorOfADroppedMasterTakesTheRoleAsSoonAsItAsks) {
    sandbox::RoomServer server({.masterSilenceMilliseconds = 60000});
    WireClient a(server.Address()), b(server.Address()), c(server.Address());
    a.Enter("room", 4, 60000);
    b.Enter("room", 4, 60000);
    c.Enter("room", 4, 60000);
    a.Close();
    ASSERT_TRUE(b.Expect(kPlayerActive));
    c.Pump();
    const auto ask = [](WireClient& who, int actor) {
        who.Send({.op = kSetMaster, .actor = actor});
        return who.CollectUntil([](const std::deque<Message>& in) {
            return WireClient::Count(in, kRefused) + WireClient::Count(in, kMasterSwitched) > 0;
        });
    };
    // The successor is the highest number that speaks: c, which has written its own properties, not b.
    c.Send({.op = kSetPlayerProperties, .actor = 3, .properties = {{"NM", "c"}}});
    ASSERT_TRUE(b.Expect(kPlayerProperties));
    EXPECT_EQ(WireClient::Count(ask(b, 2), kRefused), 1) << "not the successor";
    const std::deque<Message> taken = ask(c, 3);
    ASSERT_EQ(WireClient::Count(taken, kMasterSwitched), 1);
    EXPECT_EQ(std::ranges::find(taken, int{kMasterSwitched}, &Message::op)->actor, 3);
}

// A process started again after a crash joins its room by name with the entry it kept, and takes its old place, also
// before its old connection is noticed as gone; without the right secret it is a new player.
TEST_F(RoomServerTest, AJoinWithTheKeptEntryTakesTheOldPlaceWhileTheRoomHoldsIt) {
    WireClient a(address), crashed(address);
    a.Enter("room");
    const Message entry = crashed.Enter("room");
    ASSERT_EQ(entry.actor, 2);

    WireClient guess(address);
    guess.Send({.op = kJoin, .actor = 2, .secret = entry.secret ^ 1, .name = "room"});
    const std::optional<Message> stranger = guess.Expect(kJoined);
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->actor, 3) << "a wrong secret enters as a new player";
    guess.Send({.op = kLeave});
    EXPECT_TRUE(guess.Expect(kLeft));

    // The old connection still stands, silent, as a killed process leaves it.
    WireClient restarted(address, "User_1", crashed.Member());
    restarted.Send({.op = kJoinOrCreate, .actor = 2, .secret = entry.secret, .name = "room"});
    const std::optional<Message> back = restarted.Expect(kJoined);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->actor, 2);
    EXPECT_FALSE(back->flag) << "nothing was created";
    EXPECT_EQ(back->players.Count(), 2);
    for (const Message& seen : a.Collect(300))
        EXPECT_FALSE(seen.op == kPlayerLeft && seen.actor == 2) << "no leave is told";

    // Once the room has let it go, the kept entry is worth nothing.
    restarted.Close();
    const std::optional<Message> left = a.Expect(kPlayerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 2);
    WireClient late(address, "User_1", crashed.Member());
    late.Send({.op = kJoin, .actor = 2, .secret = entry.secret, .name = "room"});
    const std::optional<Message> fresh = late.Expect(kJoined);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->actor, 4);
}

// A member that says nothing to its room after it came in, as a game that plays there never does, keeps no friend out:
// once it has been quiet long enough the lobby no longer counts it, and a newcomer to the full room takes its seat. One
// that has spoken, or came in lately, keeps its seat.
TEST(RoomServerSeatTest, AMemberSilentSinceItCameInGivesItsSeatToANewcomer) {
    constexpr int kSilentMs = 1500;
    sandbox::RoomServer server({.silentNewcomerMilliseconds = kSilentMs});
    const std::string address = server.Address();
    WireClient lobby(address, "User_9");
    lobby.Send({.op = kJoinLobby});
    ASSERT_TRUE(lobby.Expect(kRoomList));
    std::vector<std::unique_ptr<WireClient>> players;
    for (int n = 0; n < 3; ++n) {
        players.push_back(std::make_unique<WireClient>(address, "User_" + std::to_string(n + 1)));
        players.back()->Enter("room");
        players.back()->Send({.op = kSetPlayerProperties, .actor = n + 1, .properties = {{"Here", 1}}});
    }
    WireClient silent(address, "User_4");
    // Before the join is sent: the server counts the silence from when the join arrives, which is later.
    const auto entered = std::chrono::steady_clock::now();
    silent.Enter("room");
    const auto joinAsNewcomer = [&](WireClient& newcomer) {
        newcomer.Send({.op = kJoin, .name = "room"});
        return newcomer.ExpectEither(kJoined, kJoinFailed);
    };
    WireClient early(address, "User_5");
    const std::optional<Message> refused = joinAsNewcomer(early);
    ASSERT_TRUE(refused);
    ASSERT_LT(std::chrono::steady_clock::now() - entered, std::chrono::milliseconds(kSilentMs)) << "a slow machine";
    EXPECT_EQ(refused->op, kJoinFailed) << "a member that came in lately lost its seat";

    // The lobby shows the room full, then with a seat free once the silent member has said nothing for long enough.
    int shown = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (shown != 3 && std::chrono::steady_clock::now() < until) {
        silent.Pump();
        for (auto& player : players) player->Pump();
        if (const std::optional<Message> list = lobby.ExpectList(100); list && list->rooms.Count() == 1)
            shown = list->rooms[0].count;
    }
    EXPECT_EQ(shown, 3) << "the lobby still counts the silent member";
    EXPECT_GE(std::chrono::steady_clock::now() - entered, std::chrono::milliseconds(kSilentMs));

    WireClient friendly(address, "User_6");
    const std::optional<Message> joined = joinAsNewcomer(friendly);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->op, kJoined) << "the friend found the room full";
    EXPECT_EQ(joined->players.Count(), 4);
    const std::optional<Message> left = players.front()->Expect(kPlayerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 4);
    silent.Collect(300);
    EXPECT_TRUE(silent.IsGone()) << "the silent member's connection stands";

    // Those who spoke, and the friend who has just come, keep their seats.
    WireClient late(address, "User_7");
    const std::optional<Message> full = joinAsNewcomer(late);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->op, kJoinFailed);
}

// A member that never plays cannot hold the last seat by leaving and coming in again before its silent time is up:
// its silence counts from its first entry, so a newcomer that keeps trying gets the seat within that time.
TEST(RoomServerSeatTest, AMemberThatReentersWithoutPlayingStillGivesItsSeatToANewcomer) {
    constexpr int kSilentMs = 1500;
    sandbox::RoomServer server({.silentNewcomerMilliseconds = kSilentMs});
    const std::string address = server.Address();
    std::vector<std::unique_ptr<WireClient>> players;
    for (int n = 0; n < 3; ++n) {
        players.push_back(std::make_unique<WireClient>(address, "User_" + std::to_string(n + 1)));
        players.back()->Enter("room");
        players.back()->Send({.op = kSetPlayerProperties, .actor = n + 1, .properties = {{"Here", 1}}});
    }
    WireClient squatter(address, "User_4");
    const auto start = std::chrono::steady_clock::now();
    squatter.Send({.op = kJoin, .name = "room"});
    ASSERT_TRUE(squatter.Expect(kJoined));
    auto lastEntry = start;
    std::optional<Message> answer;
    WireClient newcomer(address, "User_5");
    // Within the silent time and a margin, and before a newcomer turned away is let go as idle.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kSilentMs + 2000)) {
        if (std::chrono::steady_clock::now() - lastEntry > std::chrono::milliseconds(kSilentMs * 3 / 5)) {
            squatter.Send({.op = kLeave});
            squatter.Send({.op = kJoin, .name = "room"});
            if (!squatter.ExpectEither(kJoined, kJoinFailed)) break;
            lastEntry = std::chrono::steady_clock::now();
        }
        newcomer.Send({.op = kJoin, .name = "room"});
        answer = newcomer.ExpectEither(kJoined, kJoinFailed);
        ASSERT_TRUE(answer);
        if (answer->op == kJoined) break;
        for (auto& player : players) player->Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->op, kJoined) << "the re-entering member held the seat";
}

// In a room that names places, a member plays once the master has given it its own: one that talks to the room all
// along and never asks for a place, as a heartbeat alone does, gives its seat to a newcomer as a silent one does. A
// member with a place that has said nothing yet, as a player whose field still loads, keeps its seat.
TEST(RoomServerSeatTest, AMemberThatTalksWithoutAPlaceGivesItsSeatToANewcomer) {
    constexpr int kSilentMs = 1500;
    sandbox::RoomServer server({.silentNewcomerMilliseconds = kSilentMs});
    const std::string address = server.Address();
    WireClient master(address, "User_1"), loading(address, "User_2"), seated(address, "User_3"),
        talker(address, "User_4");
    master.Send({.op = kJoinOrCreate,
                 .name = "room",
                 .room = Room{.name = "room", .max = 4, .ttl = 1000, .seatKeys = List<std::string>{"RIDX"}}});
    ASSERT_TRUE(master.Expect(kJoined));
    for (WireClient* member : {&loading, &seated, &talker}) {
        member->Send({.op = kJoin, .name = "room"});
        ASSERT_TRUE(member->Expect(kJoined));
    }
    master.Send({.op = kSetRoomProperties, .properties = {{"RIDX1", 0}, {"RIDX2", 1}, {"RIDX3", 2}}});
    seated.Send({.op = kSetPlayerProperties, .actor = 3, .properties = {{"Here", 1}}});
    const auto entered = std::chrono::steady_clock::now();
    const auto talk = [&] {
        talker.Send({.op = kCall, .target = 1, .view = 1001, .name = "Receive_Living", .data = "\x91\x04"});
        for (WireClient* member : {&master, &loading, &seated, &talker}) member->Pump();
    };
    while (std::chrono::steady_clock::now() - entered < std::chrono::milliseconds(kSilentMs + 500)) {
        talk();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    WireClient late(address, "User_5");
    late.Send({.op = kJoin, .name = "room"});
    std::optional<Message> joined = late.ExpectEither(kJoined, kJoinFailed);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->op, kJoined) << "a member that only talks held the seat";
    const std::optional<Message> left = master.Expect(kPlayerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, 4);
    talker.Collect(300);
    EXPECT_TRUE(talker.IsGone());

    // The player still loading, with its place, keeps its seat: the room is full again.
    WireClient another(address, "User_6");
    another.Send({.op = kJoin, .name = "room"});
    joined = another.ExpectEither(kJoined, kJoinFailed);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->op, kJoinFailed);
}

// One player on two connections holds one seat: entering a second room takes it from the first, whose connection is
// cut as an old one is by a rejoin, so that a friend finds the seat free.
TEST_F(RoomServerTest, APlayersSecondConnectionThatEntersAnotherRoomTakesItsSeatFromTheFirst) {
    constexpr int64_t kMember = 4711;
    WireClient friendly(address, "User_2");
    friendly.Enter("first", 2);
    WireClient one(address, "User_1", kMember), two(address, "User_1", kMember);
    ASSERT_EQ(one.Enter("first", 2).actor, 2);
    const Message second = two.Enter("second", 2);
    EXPECT_EQ(second.players.Count(), 1);
    const std::optional<Message> left = friendly.Expect(kPlayerLeft);
    ASSERT_TRUE(left) << "the first room still holds the player";
    EXPECT_EQ(left->actor, 2);
    EXPECT_TRUE(WireClient::Count(one.Collect(500), kPlayerLeft) == 0 && one.IsGone()) << "its connection stands";
    WireClient other(address, "User_3");
    other.Send({.op = kJoin, .name = "first"});
    EXPECT_TRUE(other.Expect(kJoined)) << "no seat for a friend";
}

// A server told to hold dropped players longer does so in every room, also in one that asked to hold nobody, and lets
// them go once that time is over.
TEST(RoomServerTtlTest, ASetTimeToLiveHoldsADroppedPlayerWhateverItsRoomAsked) {
    constexpr int kHeld = 1500;
    sandbox::RoomServer server({.playerTtlMilliseconds = kHeld});
    for (const int asked : {0, 100}) {
        const std::string room = "room" + std::to_string(asked);
        WireClient stays(server.Address()), drops(server.Address());
        stays.Enter(room, 4, asked);
        const Message entry = drops.Enter(room, 4, asked);
        EXPECT_EQ(entry.room.ttl, kHeld) << "asked " << asked;
        // The server may see the drop before Close returns, so the clock starts before it.
        const auto dropped = std::chrono::steady_clock::now();
        drops.Close();
        const std::optional<Message> inactive = stays.Expect(kPlayerActive);
        ASSERT_TRUE(inactive) << "asked " << asked;
        EXPECT_FALSE(inactive->flag);
        const std::optional<Message> left = stays.Expect(kPlayerLeft);
        ASSERT_TRUE(left) << "asked " << asked;
        EXPECT_EQ(left->actor, entry.actor);
        EXPECT_GE(std::chrono::steady_clock::now() - dropped, std::chrono::milliseconds(kHeld)) << "asked " << asked;
    }
}

TEST_F(RoomServerTest, TheLobbyListsVisibleRoomsWithTheirListedKeysAndThenWhatChanged) {
    WireClient lobby(address), a(address), b(address);
    lobby.Send({.op = kJoinLobby});
    EXPECT_TRUE(lobby.Expect(kLobbyJoined));
    const std::optional<Message> empty = lobby.Expect(kRoomList);
    ASSERT_TRUE(empty) << "a list also when there are no rooms";
    EXPECT_EQ(empty->rooms.Count(), 0);

    Message shown{.op = kJoinOrCreate, .name = "shown"};
    shown.room = Room{.name = "shown", .max = 4, .ttl = 60000, .properties = {{"AreaID", "12"}, {"Hidden", "x"}}};
    shown.room.lobbyKeys.Add("AreaID");
    a.Send(shown);
    Message solo{.op = kJoinOrCreate, .name = "solo"};
    solo.room = Room{.name = "solo", .open = false, .visible = false, .max = 1};
    b.Send(solo);
    ASSERT_TRUE(a.Expect(kJoined));
    ASSERT_TRUE(b.Expect(kJoined));

    // After its list, a member hears only of what changed.
    std::optional<Message> list = lobby.Expect(kRoomListChanged);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.Count(), 1) << "invisible rooms are left out";
    EXPECT_EQ(list->rooms[0].name, "shown");
    EXPECT_EQ(list->rooms[0].count, 1);
    EXPECT_EQ(list->rooms[0].max, 4);
    EXPECT_EQ(list->rooms[0].properties.At("AreaID").AsText(), "12");
    EXPECT_FALSE(list->rooms[0].properties.Contains("Hidden"));
    a.Send({.op = kSetRoomProperties, .properties = {{"Hidden", "y"}}});
    a.Send({.op = kSetRoomProperties, .properties = {{"AreaID", "13"}}});
    list = lobby.Expect(kRoomListChanged);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.Count(), 1);
    EXPECT_EQ(list->rooms[0].properties.At("AreaID").AsText(), "13") << "a key that is not listed changes nothing";

    // A room whose players have all dropped is no longer listed, though it holds their places.
    a.Close();
    list = lobby.Expect(kRoomListChanged);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.Count(), 1);
    EXPECT_EQ(list->rooms[0].name, "shown");
    EXPECT_FALSE(list->rooms[0].visible) << "gone from the list";
    WireClient late(address);
    late.Send({.op = kJoinLobby});
    list = late.Expect(kRoomList);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rooms.Count(), 0);

    // Rooms that change together come to a member together, not one a message.
    constexpr int kRooms = 6;
    std::vector<std::unique_ptr<WireClient>> hosts;
    for (int n = 0; n < kRooms; ++n) {
        hosts.push_back(std::make_unique<WireClient>(address));
        Message create{.op = kJoinOrCreate, .name = "together" + std::to_string(n)};
        create.room = Room{.name = create.name, .max = 4, .ttl = 60000, .properties = {{"AreaID", "1"}}};
        create.room.lobbyKeys.Add("AreaID");
        hosts.back()->Send(create);
    }
    for (auto& host : hosts) ASSERT_TRUE(host->Expect(kJoined));
    std::set<std::string> changed;
    late.CollectUntil([&](const std::deque<Message>& in) {
        changed.clear();
        for (const Message& message : in)
            for (const Room& room : message.rooms) changed.insert(room.name);
        return static_cast<int>(changed.size()) == kRooms;
    });
    ASSERT_EQ(static_cast<int>(changed.size()), kRooms);
    for (auto& host : hosts) host->Send({.op = kSetRoomProperties, .properties = {{"AreaID", "2"}}});
    int messages = 0;
    changed.clear();
    late.CollectUntil([&](const std::deque<Message>& in) {
        messages = 0;
        changed.clear();
        for (const Message& message : in) {
            messages += message.op == kRoomListChanged;
            for (const Room& room : message.rooms)
                if (room.properties.Contains("AreaID") && room.properties.At("AreaID").AsText() == "2")
                    changed.insert(room.name);
        }
        return static_cast<int>(changed.size()) == kRooms;
    });
    EXPECT_EQ(static_cast<int>(changed.size()), kRooms);
    EXPECT_LT(messages, kRooms) << "at most one message of changes each tenth of a second, with all that changed";

    // A member that goes into a room hears no more of the lobby, though a change was waiting for its turn as it went.
    hosts[0]->Send({.op = kSetRoomProperties, .properties = {{"AreaID", "3"}}});
    ASSERT_TRUE(late.ExpectList());
    hosts[0]->Send({.op = kSetRoomProperties, .properties = {{"AreaID", "4"}}});
    late.Enter("own");
    const std::deque<Message> inRoom = late.Collect(kQuietMilliseconds);
    EXPECT_EQ(WireClient::Count(inRoom, kRoomList) + WireClient::Count(inRoom, kRoomListChanged), 0)
        << "the lobby's changes came into the room";

    WireClient full(address);
    Message join{.op = kJoin, .name = "solo"};
    full.Send(join);
    const std::optional<Message> closed = full.Expect(kJoinFailed);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->code, RoomErrorCode::kGameClosed);
    full.Send(Message{.op = kJoin, .name = "nowhere"});
    EXPECT_EQ(full.Expect(kJoinFailed)->code, RoomErrorCode::kGameDoesNotExist);
}

// Leaving the lobby is answered as that and does nothing more, whatever else the request carries: no room is joined
// or made, and no answer to a request that was never sent comes.
TEST_F(RoomServerTest, LeavingTheLobbyIsAnsweredAsThatAndDoesNothingMore) {
    WireClient peer(address);
    for (const std::string name : {"", "room"}) {
        SCOPED_TRACE("a leave that names \"" + name + "\"");
        peer.Send({.op = kJoinLobby});
        ASSERT_TRUE(peer.Expect(kLobbyJoined));
        Message leave{.op = kLeaveLobby, .name = name};
        leave.room = Room{.name = name, .max = 4};
        peer.Send(leave);
        const std::deque<Message> answer =
            peer.CollectUntil([](const std::deque<Message>& in) { return Has(in, kLobbyLeft); }, kQuietMilliseconds);
        EXPECT_EQ(WireClient::Count(answer, kLobbyLeft), 1);
        for (const int op : {int{kJoined}, int{kCreateFailed}, int{kJoinFailed}, int{kRefused}})
            EXPECT_EQ(WireClient::Count(answer, op), 0) << "op " << op;
    }
    EXPECT_EQ(server.GetCounts().roomsMade, 0);
}

}  // namespace

namespace {

using namespace RoomWire;

// The master hands its role to any active player; a master that is inactive or has said nothing to the room for a
// while hands it to its successor by a rule that every client can follow; the rest is refused, and room objects stay
// with the room.
TEST(RoomServerMasterTest, TheRoleMovesOnlyAsTheMasterHandsItOrToASilentMastersSuccessor) {
    // Long enough that a loaded machine's pause between two steps of the test leaves a master that spoke before it
    // still speaking.
    constexpr int kSilence = 2000;
    sandbox::RoomServer server({.masterSilenceMilliseconds = kSilence});
    WireClient a(server.Address()), b(server.Address()), c(server.Address());
    a.Enter("room", 4, 60000);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    b.Enter("room", 4, 60000);
    c.Enter("room", 4, 60000);

    // Each asks, and the room's master afterwards is known from a newcomer's entry.
    int newcomers = 0;
    const auto masterNow = [&] {
        WireClient look(server.Address());
        const std::string room = "room";
        look.Send({.op = kJoin, .name = room});
        const std::optional<Message> joined = look.Expect(kJoined);
        look.Send({.op = kLeave});
        look.Expect(kLeft);
        ++newcomers;
        return joined ? joined->master : -1;
    };
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    const auto ask = [](WireClient& who, int actor) {
        who.Collect(100);  // what came before
        who.Send({.op = kSetMaster, .actor = actor});
        return who.CollectUntil([](const std::deque<Message>& in) {
            return WireClient::Count(in, kRefused) + WireClient::Count(in, kMasterSwitched) > 0;
        });
    };
    living(a);
    EXPECT_EQ(WireClient::Count(ask(b, 3), kRefused), 1) << "a non-master names another";
    EXPECT_EQ(WireClient::Count(ask(b, 2), kRefused), 1) << "for itself, while the master speaks";
    EXPECT_EQ(masterNow(), 1);
    living(c);  // so that the role it is handed is not at once taken from it for its silence
    EXPECT_EQ(WireClient::Count(ask(a, 3), kMasterSwitched), 1) << "the master hands it to anyone active";
    EXPECT_EQ(masterNow(), 3);

    // Once the master has been silent long enough, the server hands the role to the player with the highest number
    // that speaks (b), however often another (a) asks for it first; nobody else may take it then.
    living(c);
    EXPECT_EQ(WireClient::Count(ask(a, 1), kRefused), 1) << "for itself, while the master speaks";
    int aAsked = 0;
    // Its own switch; a loaded machine may already have brought the next one too.
    std::deque<Message> seen = c.Collect(100);
    std::erase_if(seen, [](const Message& message) { return message.op == kMasterSwitched && message.actor == 3; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (WireClient::Count(seen, kMasterSwitched) == 0 && std::chrono::steady_clock::now() < end) {
        living(b);
        a.Send({.op = kSetMaster, .actor = 1});
        ++aAsked;
        for (Message& message : c.Collect(20)) seen.push_back(std::move(message));
        a.Pump();
    }
    ASSERT_EQ(WireClient::Count(seen, kMasterSwitched), 1);
    EXPECT_EQ(std::ranges::find(seen, int{kMasterSwitched}, &Message::op)->actor, 2) << "after " << aAsked << " asks";
    EXPECT_EQ(masterNow(), 2);

    // A master silent among players who are silent too keeps the role. An inactive one goes as a silent one, to the
    // one that speaks; an inactive player is never made one.
    std::this_thread::sleep_for(std::chrono::milliseconds(kSilence + 100));
    a.Pump();
    c.Pump();
    b.Close();
    EXPECT_TRUE(a.Expect(kPlayerActive));
    EXPECT_EQ(WireClient::Count(ask(c, 1), kRefused), 1) << "another, even from an inactive master";
    EXPECT_EQ(WireClient::Count(ask(c, 2), kRefused), 1) << "an inactive player";
    const std::deque<Message> handed =
        a.CollectUntil([&](const std::deque<Message>& in) { return WireClient::Count(in, kMasterSwitched) > 0; });
    ASSERT_EQ(WireClient::Count(handed, kMasterSwitched), 1);
    EXPECT_EQ(std::ranges::find(handed, int{kMasterSwitched}, &Message::op)->actor, 3) << "the only one that speaks";

    // Not even the master removes the room's object.
    c.Send({.op = kDestroyObject, .view = 1001});
    EXPECT_TRUE(c.Expect(kRefused));
    WireClient late(server.Address());
    const Message joined = late.Enter("room", 4, 60000);
    EXPECT_EQ(joined.master, 3);
    ASSERT_EQ(joined.objects.Count(), 1);
    EXPECT_EQ(joined.objects[0].view, 1001);
    EXPECT_EQ(newcomers, 3);
}

// A master that falls silent as a player comes in: the role goes to one who was there before its last word, never to
// the newcomer, whose entry no master has served and which holds nothing of the room to serve the next one with.
TEST(RoomServerMasterTest, ASilentMastersRoleGoesToOneWhoWasThereNotToANewcomer) {
    constexpr int kSilence = 5000;
    sandbox::RoomServer server({.masterSilenceMilliseconds = kSilence});
    WireClient a(server.Address()), b(server.Address());
    a.Enter("room", 4, 60000);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    b.Enter("room", 4, 60000);
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    living(a);  // its last word
    ASSERT_TRUE(b.Expect(kCallArrived));
    // Past two beats of the heartbeat, while the master is silent and nobody has yet taken its place.
    for (int beat = 0; beat < 6; ++beat) {
        living(b);
        b.Collect(500);
    }
    WireClient c(server.Address());
    EXPECT_EQ(c.Enter("room", 4, 60000).actor, 3);

    // Both speak, and the newcomer, the highest number, asks for the role for itself all along.
    std::deque<Message> seen, refusals;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (WireClient::Count(seen, kMasterSwitched) == 0 && std::chrono::steady_clock::now() < end) {
        living(b);
        living(c);
        c.Send({.op = kSetMaster, .actor = 3});
        for (Message& message : b.Collect(20)) seen.push_back(std::move(message));
        for (Message& message : c.Collect(0)) refusals.push_back(std::move(message));
        a.Pump();
    }
    ASSERT_EQ(WireClient::Count(seen, kMasterSwitched), 1);
    EXPECT_EQ(std::ranges::find(seen, int{kMasterSwitched}, &Message::op)->actor, 2);
    EXPECT_GT(WireClient::Count(refusals, kRefused), 0) << "the newcomer's own asks";
}

// A master that a busy machine stalls for some seconds keeps its role: the server hands it on by itself no sooner than
// the game's heartbeat, whose successor asks only once the master has been silent to it for ten seconds, has had time
// to ask.
TEST(RoomServerMasterTest, AMasterSilentForLessThanTheHeartbeatsTenSecondsKeepsItsRole) {
    using Clock = std::chrono::steady_clock;
    sandbox::RoomServer server({});
    WireClient a(server.Address()), b(server.Address());
    a.Enter("room", 4, 60000);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    b.Enter("room", 4, 60000);
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    const Clock::time_point lastWord = Clock::now();
    living(a);
    ASSERT_TRUE(b.Expect(kCallArrived));

    // The other speaks all along, as the heir would; the role moves only once the master's silence is ten seconds.
    std::optional<double> switchedAfter;
    while (!switchedAfter && Clock::now() < lastWord + std::chrono::seconds(40)) {
        living(b);
        for (const Message& message : b.Collect(250))
            if (message.op == kMasterSwitched && message.actor == 2)
                switchedAfter = std::chrono::duration<double>(Clock::now() - lastWord).count();
        a.Pump();
    }
    ASSERT_TRUE(switchedAfter) << "a master silent for 40 s";
    EXPECT_GE(*switchedAfter, 12.0);
}

// The heir's heartbeat counts the master's silence from the master's last beat, after which the master may have said
// more before it fell silent: the heir that asks once it has counted the whole silence gets the role, not a refusal.
TEST(RoomServerMasterTest, AnHeirThatAsksOnceItHasCountedTheSilenceFromTheLastBeatGetsTheRole) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSilence = 2000;
    sandbox::RoomServer server({.masterSilenceMilliseconds = kSilence});
    WireClient a(server.Address()), b(server.Address());
    a.Enter("room", 4, 60000);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    b.Enter("room", 4, 60000);
    const auto call = [](WireClient& who, const char* name) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = name});
    };
    const Clock::time_point beat = Clock::now();
    call(a, "Receive_Living");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    call(a, "Receive_CharaData");  // its last word
    const std::deque<Message> heard =
        b.CollectUntil([](const std::deque<Message>& in) { return WireClient::Count(in, kCallArrived) >= 2; });
    ASSERT_EQ(WireClient::Count(heard, kCallArrived), 2);
    std::this_thread::sleep_until(beat + std::chrono::milliseconds(kSilence));
    b.Send({.op = kSetMaster, .actor = 2});
    const std::deque<Message> answer = b.CollectUntil([](const std::deque<Message>& in) {
        return WireClient::Count(in, kRefused) + WireClient::Count(in, kMasterSwitched) > 0;
    });
    EXPECT_EQ(WireClient::Count(answer, kRefused), 0);
    EXPECT_EQ(WireClient::Count(answer, kMasterSwitched), 1);
    a.Pump();
}

// A master that lost its role to its silence takes it back once it has spoken again for three seconds, while its heir
// goes on speaking too.
TEST(RoomServerMasterTest, ASilentMasterThatSpeaksAgainForThreeSecondsTakesItsRoleBack) {
    using Clock = std::chrono::steady_clock;
    sandbox::RoomServer server({.masterSilenceMilliseconds = 2000});
    WireClient a(server.Address()), b(server.Address());
    a.Enter("room", 4, 60000);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    b.Enter("room", 4, 60000);
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    const auto switchedTo = [](const std::deque<Message>& seen, int actor) {
        return std::ranges::any_of(seen, [&](const Message& m) { return m.op == kMasterSwitched && m.actor == actor; });
    };
    bool heirHolds = false;
    for (auto end = Clock::now() + std::chrono::seconds(40); !heirHolds && Clock::now() < end;) {
        living(b);
        heirHolds = switchedTo(b.Collect(250), 2);
        a.Pump();
    }
    ASSERT_TRUE(heirHolds) << "a master silent for 40 s";

    const Clock::time_point back = Clock::now();
    std::optional<double> backAfter;
    for (auto end = back + std::chrono::seconds(30); !backAfter && Clock::now() < end;) {
        living(a);
        living(b);
        if (switchedTo(b.Collect(250), 1)) backAfter = std::chrono::duration<double>(Clock::now() - back).count();
        a.Pump();
    }
    ASSERT_TRUE(backAfter) << "the master spoke again for 30 s";
    EXPECT_GE(*backAfter, 3.0);
}

// A player that stood in for a silent master leaves none of what it made meanwhile in the room: a later joiner is
// handed only the master's object, once the master has its role back, and once the stand-in has left.
TEST(RoomServerMasterTest, WhatAStandInMadeGoesWhenTheRoleGoesBackOrItLeaves) {
    using Clock = std::chrono::steady_clock;
    sandbox::RoomServer server({.masterSilenceMilliseconds = 2000});
    WireClient a(server.Address()), b(server.Address());
    a.Enter("room", 16, 60000);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    b.Enter("room", 16, 60000);
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    const auto switchedTo = [](const std::deque<Message>& seen, int actor) {
        return std::ranges::any_of(seen, [&](const Message& m) { return m.op == kMasterSwitched && m.actor == actor; });
    };
    // Until the role is with `actor`, `a` speaking or not.
    const auto until = [&](int actor, bool aSpeaks) {
        for (auto end = Clock::now() + std::chrono::seconds(30); Clock::now() < end;) {
            if (aSpeaks) living(a);
            living(b);
            if (switchedTo(b.Collect(250), actor)) return true;
            a.Pump();
        }
        return false;
    };
    const auto standIn = [&](int view) {
        Message object{.op = kCreateObject};
        object.objects.Add(Object{.view = view, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
        b.Send(object);
        EXPECT_TRUE(a.Expect(kObjectCreated)) << "the stand-in is the master meanwhile";
    };
    const auto views = [](const Message& joined) {
        std::vector<int> held;
        for (const Object& object : joined.objects) held.push_back(object.view);
        return held;
    };

    ASSERT_TRUE(until(2, false)) << "a master silent for 30 s";
    standIn(2001);
    ASSERT_TRUE(until(1, true)) << "the master spoke again for 30 s";
    WireClient c(server.Address());
    EXPECT_EQ(views(c.Enter("room", 16, 60000)), std::vector<int>{1001}) << "once the role went back";
    c.Send({.op = kLeave});
    ASSERT_TRUE(c.Expect(kLeft));

    ASSERT_TRUE(until(2, false)) << "a master silent for 30 s";
    standIn(2002);
    b.Send({.op = kLeave});
    ASSERT_TRUE(b.Expect(kLeft));
    WireClient d(server.Address());
    EXPECT_EQ(views(d.Enter("room", 16, 60000)), std::vector<int>{1001}) << "once the stand-in left";
}

// The role of a silent master goes to a player that the master gave its place before one that it gave none, such as
// one that came in only to talk, though that one has the higher number and asks for the role all along.
TEST(RoomServerMasterTest, ASilentMastersRoleGoesToAPlayerItGaveAPlaceBeforeOneItGaveNone) {
    using Clock = std::chrono::steady_clock;
    sandbox::RoomServer server({.masterSilenceMilliseconds = 2000});
    WireClient a(server.Address()), b(server.Address()), c(server.Address());
    Message create{.op = kJoinOrCreate, .name = "room"};
    create.room = Room{.name = "room", .max = 4, .ttl = 60000};
    create.room.seatKeys.Add("RIDX");
    a.Send(create);
    ASSERT_TRUE(a.Expect(kJoined));
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    EXPECT_EQ(b.Enter("room", 4, 60000).actor, 2);
    EXPECT_EQ(c.Enter("room", 4, 60000).actor, 3);
    a.Send({.op = kSetRoomProperties, .properties = {{"RIDX1", 0}, {"RIDX2", 1}}});
    ASSERT_TRUE(b.Expect(kRoomProperties));
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    living(a);  // its last word

    std::deque<Message> seen, refusals;
    for (auto end = Clock::now() + std::chrono::seconds(30);
         WireClient::Count(seen, kMasterSwitched) == 0 && Clock::now() < end;) {
        living(b);
        living(c);
        c.Send({.op = kSetMaster, .actor = 3});
        for (Message& message : b.Collect(100)) seen.push_back(std::move(message));
        for (Message& message : c.Collect(0)) refusals.push_back(std::move(message));
        a.Pump();
    }
    ASSERT_EQ(WireClient::Count(seen, kMasterSwitched), 1);
    EXPECT_EQ(std::ranges::find(seen, int{kMasterSwitched}, &Message::op)->actor, 2);
    EXPECT_GT(WireClient::Count(refusals, kRefused), 0) << "the one without a place asked";
}

// The game elects a silent master's successor among the players with a record, which the server does not see: one
// with a place that asks gets the role, though a higher number with a place speaks too, which may still be loading.
// The room's maker holds the place it gave itself.
TEST(RoomServerMasterTest, ASilentMastersRoleGoesToTheOneWithAPlaceThatAsks) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSilence = 2000;
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    for (const bool makerAsks : {false, true}) {
        SCOPED_TRACE(makerAsks ? "the maker asks" : "one that the maker gave a place asks");
        sandbox::RoomServer server({.masterSilenceMilliseconds = kSilence});
        WireClient a(server.Address()), b(server.Address()), c(server.Address());
        Message create{.op = kJoinOrCreate, .name = "room"};
        create.room = Room{.name = "room", .max = 4, .ttl = 60000};
        create.room.seatKeys.Add("RIDX");
        a.Send(create);
        ASSERT_TRUE(a.Expect(kJoined));
        Message made{.op = kCreateObject};
        made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
        a.Send(made);
        EXPECT_EQ(b.Enter("room", 4, 60000).actor, 2);
        EXPECT_EQ(c.Enter("room", 4, 60000).actor, 3);
        a.Send({.op = kSetRoomProperties, .properties = {{"RIDX1", 0}, {"RIDX2", 1}, {"RIDX3", 2}}});
        ASSERT_TRUE(c.Expect(kRoomProperties));
        WireClient& silent = makerAsks ? b : a;
        WireClient& asker = makerAsks ? a : b;
        const int askerActor = makerAsks ? 1 : 2;
        if (makerAsks) {
            living(b);
            a.Send({.op = kSetMaster, .actor = 2});
            ASSERT_TRUE(c.Expect(kMasterSwitched));
        }
        living(silent);  // its last word
        const Clock::time_point lastWord = Clock::now();

        std::deque<Message> seen;
        while (WireClient::Count(seen, kMasterSwitched) == 0 && Clock::now() < lastWord + std::chrono::seconds(30)) {
            living(asker);
            living(c);
            // As the heartbeat does, once it has counted the whole silence.
            if (Clock::now() - lastWord > std::chrono::milliseconds(kSilence * 9 / 10))
                asker.Send({.op = kSetMaster, .actor = askerActor});
            for (Message& message : c.Collect(100)) seen.push_back(std::move(message));
            asker.Pump();
            silent.Pump();
        }
        ASSERT_EQ(WireClient::Count(seen, kMasterSwitched), 1);
        EXPECT_EQ(std::ranges::find(seen, int{kMasterSwitched}, &Message::op)->actor, askerActor);
    }
}

// A player that came in just before the master fell silent and has said nothing since, as one still loading, is not
// its heir: its entry is no word to the room.
TEST(RoomServerMasterTest, ANewcomerThatHasSaidNothingIsNoSilentMastersHeir) {
    using Clock = std::chrono::steady_clock;
    constexpr int kSilence = 2000;
    sandbox::RoomServer server({.masterSilenceMilliseconds = kSilence});
    WireClient a(server.Address()), b(server.Address()), c(server.Address());
    a.Enter("room", 4, 60000);
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    a.Send(made);
    b.Enter("room", 4, 60000);
    const auto living = [](WireClient& who) {
        who.Send({.op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"});
    };
    living(a);  // its last word
    const Clock::time_point lastWord = Clock::now();
    ASSERT_TRUE(b.Expect(kCallArrived));
    std::this_thread::sleep_until(lastWord + std::chrono::milliseconds(kSilence / 2));
    EXPECT_EQ(c.Enter("room", 4, 60000).actor, 3);

    std::deque<Message> seen;
    while (WireClient::Count(seen, kMasterSwitched) == 0 && Clock::now() < lastWord + std::chrono::seconds(30)) {
        living(b);
        for (Message& message : b.Collect(100)) seen.push_back(std::move(message));
        a.Pump();
        c.Pump();
    }
    ASSERT_EQ(WireClient::Count(seen, kMasterSwitched), 1);
    EXPECT_EQ(std::ranges::find(seen, int{kMasterSwitched}, &Message::op)->actor, 2);
}

// When the server holds its most rooms, a new one takes the place of the room whose players have been gone the longest,
// and the room left a moment ago is still there for its player to come back to.
TEST(RoomServerBudgetTest, ANewRoomTakesThePlaceOfTheRoomAbandonedLongest) {
    sandbox::RoomServer server({.mostRooms = 2});
    const auto abandon = [&](const char* room) {
        const int before = server.GetCounts().peers;
        {
            WireClient(server.Address()).Enter(room, 4, 60000);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server.GetCounts().peers > before && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    abandon("b");  // the longest gone
    abandon("a");  // first by name, left a moment ago
    WireClient maker(server.Address());
    EXPECT_EQ(maker.Enter("c").room.name, "c");
    WireClient back(server.Address());
    back.Send({.op = kJoin, .name = "a"});
    EXPECT_TRUE(back.Expect(kJoined)) << "the room left last";
    WireClient late(server.Address());
    late.Send({.op = kJoin, .name = "b"});
    EXPECT_TRUE(late.Expect(kJoinFailed)) << "the room left first";
}

// The worst a room can hold: the most players, each with the longest nick name and its properties at their budget, the
// room's properties at theirs, every lobby key and object at their longest.
Message WorstEntry() {
    const auto text = [](std::size_t bytes, char fill) { return std::string(bytes, fill); };
    // Properties that cost exactly `budget`: one key of the longest, and a text that fills the rest.
    const auto full = [&](std::size_t budget, char fill) {
        const std::string key = text(kMaxNameBytes, fill);
        const std::size_t keyBytes = MessagePack::Encode(key).size();
        std::size_t valueBytes = budget - keyBytes;
        std::string value = text(valueBytes, 'v');
        while (MessagePack::Encode(value).size() > valueBytes) value.pop_back();
        return ValueMap{{key, Value(value)}};
    };
    Message entry{
        .op = kJoined, .actor = kMaxActorNumber, .flag = true, .secret = INT64_MIN, .master = kMaxActorNumber};
    entry.room = Room{.name = text(kMaxNameBytes, 'r'),
                      .count = kMaxRoomPlayers,
                      .max = kMaxRoomPlayers,
                      .ttl = INT32_MAX,
                      .properties = full(kRoomPropertyBytes, 'p')};
    for (int key = 0; key < kMaxLobbyKeys; ++key) entry.room.lobbyKeys.Add(text(kMaxNameBytes, char('a' + key)));
    for (int player = 0; player < kMaxRoomPlayers; ++player)
        entry.players.Add(Player{.actor = kMaxActorNumber - player,
                                 .nick = text(kMaxNameBytes, 'n'),
                                 .inactive = true,
                                 .properties = full(kPlayerPropertyBytes, char('A' + player))});
    for (int object = 0; object < kMaxObjectsPerRoom; ++object)
        entry.objects.Add(Object{.view = kMaxActorNumber * kViewBlock + kViewBlock - 1 - object,
                                 .path = text(kMaxPathBytes, 'o'),
                                 .position = Vec3(-1e38f),
                                 .rotation = Vec4(-1e38f)});
    return entry;
}

TEST(RoomServerBudgetTest, AFullRoomsEntryAtEveryBudgetFitsInADatagram) {
    const std::size_t bytes = MessagePack::Encode(WorstEntry()).size();
    EXPECT_LE(bytes, kMaxMessageBytes) << "the worst entry takes " << bytes << " bytes";
    // A room's lobby entry is a part of its own, and the list goes in pages; a call is relayed with the sender's
    // number in place of its target's, which may take two bytes more, and is dropped when that does not fit.
    RecordProperty("worst_entry_bytes", static_cast<int>(bytes));
}

// What peers write is held to the budgets, and a room at its budgets still reaches a newcomer; the lobby's list of
// rooms at theirs comes in pages, none over a datagram.
TEST(RoomServerBudgetTest, PropertiesAreHeldToTheirBudgetAndTheLobbyListComesInPages) {
    sandbox::RoomServer server{{}};
    const std::string address = server.Address();
    const auto filled = [](std::size_t budget, const std::string& key) {
        const std::size_t keyBytes = MessagePack::Encode(key).size();
        return ValueMap{{key, Value(std::string(budget - keyBytes - 3, 'x'))}};  // a text of 256 bytes or more: 3 more
    };
    std::vector<std::unique_ptr<WireClient>> players;
    for (int n = 0; n < 4; ++n) players.push_back(std::make_unique<WireClient>(address));
    WireClient& master = *players[0];
    master.Enter("full", 4);
    const ValueMap room = filled(kRoomPropertyBytes, "RoomID");
    master.Send({.op = kSetRoomProperties, .properties = room});
    master.Send({.op = kSetRoomProperties, .properties = {{"One", 1}}});
    EXPECT_TRUE(master.Expect(kRefused)) << "a byte over the room's budget";
    for (int n = 1; n < 3; ++n) {
        players[n]->Enter("full", 4);
        players[n]->Send({.op = kSetPlayerProperties, .actor = n + 1, .properties = filled(kPlayerPropertyBytes, "P")});
        players[n]->Send({.op = kSetPlayerProperties, .actor = n + 1, .properties = {{"Q", 1}}});
        EXPECT_TRUE(players[n]->Expect(kRefused)) << "a byte over a player's budget";
    }
    // A null takes a key away, and makes room for another.
    players[1]->Send({.op = kSetPlayerProperties, .actor = 2, .properties = {{"P", Value()}, {"Q", 1}}});
    const Message late = players[3]->Enter("full", 4);
    ASSERT_EQ(late.players.Count(), 4) << "the newcomer's entry came";
    EXPECT_EQ(late.room.properties.At("RoomID").AsText().size(), room.At("RoomID").AsText().size());
    EXPECT_FALSE(late.players[1].properties.Contains("P"));
    EXPECT_EQ(late.players[1].properties.At("Q").ToInt(), 1);
    EXPECT_EQ(late.players[2].properties.At("P").AsText().size(), kPlayerPropertyBytes - 5);

    // Rooms whose lobby-listed properties are at the budget: more than one datagram's worth.
    WireClient over(address);
    Message tooMuch{.op = kJoinOrCreate, .name = "over"};
    tooMuch.room = Room{.name = "over", .max = 4, .properties = filled(kRoomPropertyBytes + 1, "AreaID")};
    over.Send(tooMuch);
    EXPECT_TRUE(over.Expect(kCreateFailed)) << "made over its budget";
    constexpr int kRooms = 9;
    std::vector<std::unique_ptr<WireClient>> makers;
    for (int n = 0; n < kRooms; ++n) {
        makers.push_back(std::make_unique<WireClient>(address));
        const std::string name = "listed" + std::to_string(n);
        Message create{.op = kJoinOrCreate, .name = name};
        create.room = Room{.name = name, .max = 4, .properties = filled(kRoomPropertyBytes, "AreaID")};
        create.room.lobbyKeys.Add("AreaID");
        makers.back()->Send(create);
        ASSERT_TRUE(makers.back()->Expect(kJoined));
    }
    WireClient lobby(address);
    lobby.Send({.op = kJoinLobby});
    std::vector<Message> pages;
    while (pages.empty() || pages.back().flag) {
        std::optional<Message> page = lobby.Expect(kRoomList);
        ASSERT_TRUE(page);
        EXPECT_LE(MessagePack::Encode(*page).size(), kMaxMessageBytes);
        pages.push_back(std::move(*page));
    }
    int listed = 0;
    for (const Message& page : pages) listed += page.rooms.Count();
    EXPECT_GT(pages.size(), 1u);
    EXPECT_EQ(listed, kRooms + 1) << "every visible room, the full one too";
}

// A room lists at most so many of its keys in the lobby, and keeps at most so many for its maker; that many are taken.
TEST(RoomServerBudgetTest, ARoomTakesItsMostKeysAndRefusesOneMore) {
    sandbox::RoomServer server{{}};
    struct Case {
        int lobbyKeys, ownKeys;
        bool made;
    };
    const Case cases[] = {
        {kMaxLobbyKeys, kMaxLobbyKeys, true}, {kMaxLobbyKeys + 1, 0, false}, {0, kMaxLobbyKeys + 1, false}};
    int n = 0;
    for (const Case& c : cases) {
        WireClient maker(server.Address());
        Message create{.op = kJoinOrCreate, .name = "keys" + std::to_string(n++)};
        create.room = Room{.name = create.name, .max = 4};
        for (int key = 0; key < c.lobbyKeys; ++key) create.room.lobbyKeys.Add("L" + std::to_string(key));
        for (int key = 0; key < c.ownKeys; ++key) create.room.ownKeys.Add("O" + std::to_string(key));
        maker.Send(create);
        const std::deque<Message> answer = maker.CollectUntil(
            [](const std::deque<Message>& in) { return Has(in, kJoined) || Has(in, kCreateFailed); });
        EXPECT_EQ(WireClient::Count(answer, kJoined), c.made ? 1 : 0) << c.lobbyKeys << " listed, " << c.ownKeys;
        EXPECT_EQ(WireClient::Count(answer, kCreateFailed), c.made ? 0 : 1) << c.lobbyKeys << " listed, " << c.ownKeys;
    }
}

// A room is made with the seats and the time-to-live it asks for within a room's bounds: none (0) is the most a room
// holds, and a count beyond it or below nothing, or a negative time-to-live, makes no room.
TEST(RoomServerBudgetTest, ARoomsSeatsAndTimeToLiveAreWithinItsBoundsOrItIsNotMade) {
    sandbox::RoomServer server{{}};
    struct Case {
        int max, ttl;
        int seats;  // what the entry shows; 0: refused
    };
    const Case cases[] = {{4, 1000, 4},
                          {0, 1000, kMaxRoomPlayers},
                          {kMaxRoomPlayers, 0, kMaxRoomPlayers},
                          {kMaxRoomPlayers + 1, 1000, 0},
                          {-1, 1000, 0},
                          {4, -1, 0},
                          {4, 2147483647, 4}};
    int n = 0;
    for (const Case& c : cases) {
        WireClient maker(server.Address());
        Message create{.op = kJoinOrCreate, .name = "seats" + std::to_string(n++)};
        create.room = Room{.name = create.name, .max = c.max, .ttl = c.ttl};
        maker.Send(create);
        const std::deque<Message> answer = maker.CollectUntil(
            [](const std::deque<Message>& in) { return Has(in, kJoined) || Has(in, kCreateFailed); });
        const auto joined = std::ranges::find(answer, kJoined, &Message::op);
        ASSERT_EQ(joined != answer.end(), c.seats > 0) << c.max << " seats, " << c.ttl << " ms";
        if (joined == answer.end()) {
            EXPECT_EQ(std::ranges::find(answer, kCreateFailed, &Message::op)->code, RoomErrorCode::kInvalidOperation);
            continue;
        }
        EXPECT_EQ(joined->room.max, c.seats) << c.max << " seats";
        EXPECT_GE(joined->room.ttl, 0);
        EXPECT_LE(joined->room.ttl, 5 * 60 * 1000) << "no room holds a dropped player for weeks";
    }
}

// A datagram is one message: one with bytes after it is damaged and answered by nothing, and the connection goes on.
TEST(RoomServerBudgetTest, AMessageWithBytesAfterItIsDropped) {
    sandbox::RoomServer server{{}};
    WireClient peer(server.Address());
    Bytes padded = MessagePack::Encode(Message{.op = kEcho});
    padded += "\xc1\xc1\xc1";
    peer.SendBytes(padded);
    EXPECT_FALSE(peer.Expect(kEchoed, 1000)) << "bytes after an echo";
    peer.Send({.op = kEcho});
    EXPECT_TRUE(peer.Expect(kEchoed));
}

// Connections from one address take at most their share, and one that stands in no lobby and no room is let go, so
// that a new player finds a slot.
TEST(RoomServerConnectionTest, AnAddressTakesItsShareAndIdleConnectionsAreLetGo) {
    constexpr int kIdle = 500;
    sandbox::RoomServer server({.idleMilliseconds = kIdle, .peersPerAddress = 3});
    WireClient idle(server.Address()), inLobby(server.Address()), inRoom(server.Address());
    inLobby.Send({.op = kJoinLobby});
    inRoom.Enter("room");

    RoomLink fourth;
    ASSERT_TRUE(fourth.Open(server.Address()));
    bool gone = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gone && std::chrono::steady_clock::now() < end) {
        fourth.Poll(
            [&](RoomLink::EventKind kind, std::string_view) { gone |= kind == RoomLink::EventKind::Disconnected; }, 10);
        idle.Pump();
    }
    EXPECT_TRUE(gone) << "a fourth from the same address";
    // A connection turned away or let go is cut at once, before the server's turn has counted it.
    for (int tries = 0; tries < 100 && server.GetCounts().turnedAway == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.GetCounts().turnedAway, 1);

    // An unknown request from outside a room is dropped unanswered; a known one is refused.
    idle.Send({.op = 77});
    EXPECT_EQ(WireClient::Count(idle.Collect(300), kRefused), 0) << "the unknown one got an answer";
    idle.Send({.op = kSetRoomProperties, .properties = {{"A", 1}}});
    const std::optional<Message> refused = idle.Expect(kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "not in a room");

    const std::deque<Message> meanwhile = idle.CollectUntil([&](const std::deque<Message>&) {
        inLobby.Pump();
        inRoom.Pump();
        return idle.IsGone();
    });
    EXPECT_TRUE(idle.IsGone()) << "in no lobby or room";
    EXPECT_FALSE(inLobby.IsGone());
    EXPECT_FALSE(inRoom.IsGone());
    for (int tries = 0; tries < 100 && server.GetCounts().idleLetGo == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.GetCounts().idleLetGo, 1);
    WireClient next(server.Address());
    EXPECT_TRUE(next.Enter("room").actor > 0) << "its slot is free again";
}

// A datagram larger than any message is not put together: the server never takes it in. The rogue keeps the network
// library's own limits, which the game's link does not: it would not even send such a datagram.
TEST(RoomServerConnectionTest, AnOversizedDatagramIsNotTakenIn) {
    sandbox::RoomServer server{{}};
    WireClient honest(server.Address());
    honest.Enter("room");
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(std::stoi(server.Address().substr(server.Address().rfind(':') + 1)));
    ENetHost* rogue = enet_host_create(nullptr, 1, 1, 0, 0);
    ASSERT_NE(rogue, nullptr);
    ENetPeer* peer = enet_host_connect(rogue, &address, 1, 0);
    ENetEvent event;
    bool connected = false;
    for (int tries = 0; tries < 300 && !connected; ++tries)
        connected = enet_host_service(rogue, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    ASSERT_TRUE(connected);
    const int64_t before = server.GetCounts().received;
    for (const std::size_t bytes : {kMaxDatagramBytes + 1, std::size_t{8} << 20}) {
        const Bytes big(bytes, '\x90');
        ASSERT_EQ(enet_peer_send(peer, 0, enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_RELIABLE)), 0);
    }
    // The rogue's host sends its fragments while the honest player writes, and the server answers both.
    for (int n = 0; n < 30; ++n) {
        if (n % 10 == 0) honest.Send({.op = kSetPlayerProperties, .actor = 1, .properties = {{"N", n}}});
        while (enet_host_service(rogue, &event, 10) > 0)
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        honest.Pump();
    }
    enet_host_destroy(rogue);
    EXPECT_EQ(server.GetCounts().received - before, 3) << "only the honest player's";
}

}  // namespace

// What waits for members that take nothing is held to a share for each and one for their address: once over it, the
// member that holds the most is cut as if it had dropped, and the others go on receiving everything.
TEST(RoomServerShareTest, MembersThatTakeNothingAreCutBeforeWhatTheyAreSentPilesUp) {
    constexpr std::size_t kCallBytes = 40 * 1024;
    const struct {
        const char* what;
        std::size_t perPeer, perAddress;
        int sleepers, calls;
    } cases[] = {
        {"one over its own share", 16 * kCallBytes, 100 * kCallBytes, 1, 24},
        {"two over their address's", 100 * kCallBytes, 20 * kCallBytes, 2, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox::RoomServer server({.queuedBytesPerPeer = c.perPeer, .queuedBytesPerAddress = c.perAddress});
        WireClient writer(server.Address(), "Writer"), reader(server.Address(), "Reader");
        writer.Enter("room", 8);
        Message made{.op = kCreateObject};
        made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
        writer.Send(made);
        reader.Send({.op = kJoin, .name = "room"});
        ASSERT_TRUE(reader.Expect(kJoined));
        std::vector<std::unique_ptr<SilentPeer>> sleepers;
        for (int n = 0; n < c.sleepers; ++n) sleepers.push_back(std::make_unique<SilentPeer>(server.Address(), "room"));
        std::deque<Message> seen;
        const auto take = [&](std::deque<Message> more) { seen.insert(seen.end(), more.begin(), more.end()); };
        for (int n = 0; n < c.calls; ++n) {
            writer.Send({.op = kCall,
                         .target = static_cast<int>(RoomTarget::Others),
                         .view = 1001,
                         .name = "Receive_Big",
                         .data = Bytes(kCallBytes, 'x')});
            // The pace of a player who reads: what the server sends it never piles up.
            for (int step = 0; step < 30; ++step) {
                writer.Pump();
                take(reader.Collect(1));
            }
        }
        take(reader.CollectUntil([&](const std::deque<Message>& in) {
            return WireClient::Count(seen, kCallArrived) + WireClient::Count(in, kCallArrived) >= c.calls &&
                   WireClient::Count(seen, kPlayerActive) + WireClient::Count(in, kPlayerActive) >= c.sleepers;
        }));
        EXPECT_EQ(WireClient::Count(seen, kCallArrived), c.calls);
        for (const auto& sleeper : sleepers)
            EXPECT_TRUE(std::ranges::any_of(seen, [&](const Message& m) {
                return m.op == kPlayerActive && m.actor == sleeper->actor && !m.flag;
            })) << "the others are told that it dropped";
        EXPECT_EQ(server.GetCounts().cutSlow, c.sleepers);
        EXPECT_EQ(server.GetCounts().cutFlooding, 0);
        EXPECT_FALSE(reader.IsGone());
        EXPECT_FALSE(writer.IsGone());
    }
}

// One who sends more than its share is cut, and the room goes on for the others.
TEST_F(RoomServerTest, AConnectionThatSendsMoreThanItsShareIsCut) {
    WireClient flooder(address, "Flooder"), other(address, "Other");
    flooder.Enter("room");
    MakeObject(flooder, 1001);
    other.Send({.op = kJoin, .name = "room"});
    ASSERT_TRUE(other.Expect(kJoined));
    // Eight times its burst: more than it may send however slowly a loaded machine lets the calls go out.
    constexpr int kCalls = 200;
    for (int n = 0; n < kCalls; ++n)
        flooder.Send(CallTo(1001, "Receive_Big", RoomTarget::Others, Bytes(40 * 1024, 'x')));
    const std::deque<Message> seen = other.CollectUntil([](const std::deque<Message>& in) {
        return std::ranges::any_of(in,
                                   [](const Message& m) { return m.op == kPlayerActive && m.actor == 1 && !m.flag; });
    });
    EXPECT_LT(WireClient::Count(seen, kCallArrived), kCalls) << "what came after its share is not relayed";
    EXPECT_TRUE(std::ranges::any_of(seen, [](const Message& m) { return m.op == kPlayerActive && m.actor == 1; }));
    EXPECT_EQ(server.GetCounts().cutFlooding, 1);
    EXPECT_EQ(server.GetCounts().cutSlow, 0);
    EXPECT_FALSE(other.IsGone());
    const std::optional<Message> master = other.Expect(kMasterSwitched);
    ASSERT_TRUE(master) << "the master's role passes on once the flooder's place is gone";
    EXPECT_EQ(master->actor, 2);
}

namespace {

// A lobby member that leaves, as the friends screen does once it has looked, is let go within a moment, though the
// word that its connection ends is weighed before it is believed: its closed port answers nothing. Its slot then
// serves a newcomer.
TEST(RoomServerSlotTest, ALobbyMemberThatLeavesIsLetGoWithinAMoment) {
    sandbox::RoomServer server({.peersPerAddress = 1});
    std::optional<WireClient> looker(std::in_place, server.Address());
    looker->Send({.op = RoomWire::kJoinLobby});
    ASSERT_TRUE(looker->Expect(RoomWire::kLobbyJoined));
    looker.reset();
    const auto start = std::chrono::steady_clock::now();
    while (server.GetCounts().peers > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.GetCounts().peers, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    WireClient next(server.Address(), "User_2");
    next.Send({.op = RoomWire::kEcho});
    EXPECT_TRUE(next.Expect(RoomWire::kEchoed));
}

}  // namespace

// The server's own figures count each message that it read once: none before anyone spoke, and as many as were sent
// after. A message is counted once the sends of the turn that read it have left, so the figure is awaited.
TEST(RoomServerTimingTest, EachMessageReadIsCountedOnce) {
    sandbox::RoomServer server{{}};
    const sandbox::RoomServer::Timing fresh = server.GetTiming();
    EXPECT_EQ(fresh.messages, 0);
    EXPECT_EQ(fresh.messageMedian, 0) << "no message, no time";
    EXPECT_EQ(fresh.messageP99, 0);

    WireClient peer(server.Address());
    peer.Enter("room");
    const auto settled = [&](int64_t from) {
        int64_t now = server.GetTiming().messages;
        for (int n = 0; n < 100; ++n) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int64_t later = server.GetTiming().messages;
            if (later == now && later > from) return later;
            now = later;
        }
        return now;
    };
    const int64_t before = settled(0);
    constexpr int kEchoes = 5;
    for (int n = 0; n < kEchoes; ++n) {
        peer.Send({.op = kEcho});
        ASSERT_TRUE(peer.Expect(kEchoed)) << n;
    }
    EXPECT_EQ(settled(before) - before, kEchoes);
    const sandbox::RoomServer::Timing t = server.GetTiming();
    EXPECT_LE(t.messageMedian, t.messageP99);
}
