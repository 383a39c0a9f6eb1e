#include "sandbox/rooms/room_server.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/rooms/room_client.h"
#include "sandbox/rooms/wire_client.h"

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

    WireClient back(address);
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
    WireClient late(address);
    late.Send({.op = kRejoin, .actor = 3, .secret = third.secret, .name = "room"});
    EXPECT_TRUE(late.Expect(kJoinFailed));
    EXPECT_EQ(late.Enter("room").actor, 4) << "actor numbers are not reused";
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
    WireClient restarted(address);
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
    WireClient late(address);
    late.Send({.op = kJoin, .actor = 2, .secret = entry.secret, .name = "room"});
    const std::optional<Message> fresh = late.Expect(kJoined);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->actor, 4);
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

TEST_F(RoomServerTest, TheLobbyListsVisibleRoomsWithTheirListedKeysOnEveryChange) {
    WireClient lobby(address), a(address), b(address);
    lobby.Send({.op = kJoinLobby});
    EXPECT_TRUE(lobby.Expect(kLobbyJoined));
    const std::optional<Message> empty = lobby.Expect(kRoomList);
    ASSERT_TRUE(empty) << "a list also when there are no rooms";
    EXPECT_EQ(empty->rooms.Count(), 0);

    Message shown{.op = kJoinOrCreate, .name = "shown"};
    shown.room = Room{.name = "shown", .max = 4, .properties = {{"AreaID", "12"}, {"Hidden", "x"}}};
    shown.room.lobbyKeys.Add("AreaID");
    a.Send(shown);
    Message solo{.op = kJoinOrCreate, .name = "solo"};
    solo.room = Room{.name = "solo", .open = false, .visible = false, .max = 1};
    b.Send(solo);
    ASSERT_TRUE(a.Expect(kJoined));
    ASSERT_TRUE(b.Expect(kJoined));

    std::optional<Message> list;
    for (int tries = 0; tries < 5 && (!list || list->rooms.Count() == 0); ++tries) list = lobby.Expect(kRoomList);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rooms.Count(), 1) << "invisible rooms are left out";
    EXPECT_EQ(list->rooms[0].name, "shown");
    EXPECT_EQ(list->rooms[0].count, 1);
    EXPECT_EQ(list->rooms[0].max, 4);
    EXPECT_EQ(list->rooms[0].properties.At("AreaID").AsText(), "12");
    EXPECT_FALSE(list->rooms[0].properties.Contains("Hidden"));

    WireClient full(address);
    Message join{.op = kJoin, .name = "solo"};
    full.Send(join);
    const std::optional<Message> closed = full.Expect(kJoinFailed);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->code, RoomErrorCode::kGameClosed);
    full.Send(Message{.op = kJoin, .name = "nowhere"});
    EXPECT_EQ(full.Expect(kJoinFailed)->code, RoomErrorCode::kGameDoesNotExist);
}

}  // namespace
