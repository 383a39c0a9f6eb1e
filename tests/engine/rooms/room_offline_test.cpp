/*
 * Drives RoomClient in its offline mode, where one process plays both the server and the only
 * player. Requests change the client's state at once, while the events they cause wait for the
 * next Step, so the tests check state right after a call and the event list after a frame. The
 * fixture writes each event down as a word, in order, and a small component on a room object does
 * the same for the calls that reach it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/text.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

// Records the calls that reach a room object.
class OfflineCallCatcher : public Component {
public:
    // Keeps payload and sender in order of arrival, which the tests compare with the order of
    // sending.
    void Receive_Test(Bytes payload, int sender) { received.push_back({payload, sender}); }
    std::vector<std::pair<Bytes, int>> received;
};

}  // namespace

// Registers the method under its name, since RoomClient::Call names its receiver by a string.
COMPONENT(OfflineCallCatcher, Component, METHODS(Receive_Test))

namespace {

class RoomOfflineTest : public EngineTest {
protected:
    // Subscribes before a test goes offline, so that the first connected event is caught too.
    RoomOfflineTest() {
        RoomClient::AllowRoomObject("kit/Screen");
        RoomClient::Events().connectedToMaster.Add(Unowned([this] { events.push_back("connected"); }));
        RoomClient::Events().createdRoom.Add(Unowned([this] { events.push_back("created"); }));
        RoomClient::Events().joinedRoom.Add(Unowned([this] { events.push_back("joined"); }));
        RoomClient::Events().leftRoom.Add(Unowned([this] { events.push_back("left"); }));
        RoomClient::Events().roomPropertiesUpdated.Add(Unowned([this](ValueMap) { events.push_back("properties"); }));
        RoomClient::Events().disconnected.Add(Unowned([this](std::string) { events.push_back("disconnected"); }));
    }
    std::vector<std::string> events;
};

TEST_F(RoomOfflineTest, ConnectsJoinsAOnePlayerRoomAndLeaves) {
    RoomClient::SetNickName("User_7");
    ASSERT_TRUE(RoomClient::SetOffline(true));
    EXPECT_TRUE(RoomClient::IsConnectedAndReady());
    EXPECT_TRUE(events.empty()) << "nothing is reported inside a request";
    EXPECT_FALSE(RoomClient::JoinLobby()) << "offline there is no lobby";
    ASSERT_TRUE(RoomClient::Connect("20400")) << "connecting again";
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"connected"})) << "told once";

    // A room that is neither visible nor open still takes the player who creates it.
    RoomOptions options{.isVisible = false, .isOpen = false, .maxPlayers = 1, .playerTtlMilliseconds = 1000};
    options.customProperties["AreaID"] = "12";
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("solo", options));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "created", "joined"}));
    ASSERT_TRUE(RoomClient::IsInRoom());
    EXPECT_EQ(RoomClient::CurrentRoom()->name, "solo");
    EXPECT_EQ(RoomClient::LocalActorNumber(), 1);
    EXPECT_TRUE(RoomClient::IsMasterClient());
    ASSERT_EQ(RoomClient::Players().size(), 1u);
    EXPECT_EQ(RoomClient::Players()[0].nickName, "User_7");
    EXPECT_TRUE(RoomClient::Players()[0].isLocal && RoomClient::Players()[0].isMaster);
    EXPECT_EQ(RoomClient::Player(2), nullptr);

    // A write merges by key and changes the writer's copy at once; the types stay.
    ASSERT_TRUE(RoomClient::SetRoomProperties({{"RoomID", int64_t{9'000'000'000}}, {"RIDX1", 0}}));
    // AreaID was set when the room was made and is not part of the write, so finding it shows that
    // the write merged and did not replace.
    EXPECT_EQ(RoomClient::RoomProperties()["AreaID"].AsText(), "12");
    // Nine billion does not fit in 32 bits, so the value must be kept as a 64-bit number all the
    // way.
    EXPECT_EQ(RoomClient::RoomProperties()["RoomID"].ToLong(), 9'000'000'000);
    EXPECT_EQ(RoomClient::RoomProperties()["RIDX1"].ToInt(), 0);
    RoomClient::RoomProperties().Remove("RIDX1");
    EXPECT_FALSE(RoomClient::RoomProperties().Contains("RIDX1")) << "a key may be removed locally";
    Step();
    // The write had already changed the local copy; only the report of it waited for the frame.
    EXPECT_EQ(events.back(), "properties");

    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    // Added after the room object was made, and still found by the calls below.
    const Handle<OfflineCallCatcher> catcher = object->Add<OfflineCallCatcher>();
    const int view = object->Get<RoomView>()->ViewId();
    EXPECT_EQ(RoomClient::FindRoomObject(view), object);

    // To all through the server and to the master: back in the next frame; to all at once: now; to others: gone.
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::AllViaServer, "\x91\x03"));
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::MasterClient, "m"));
    // Accepted although nobody else is in the room; a call to a named player who is absent is
    // refused instead.
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::Others, "o"));
    EXPECT_TRUE(catcher->received.empty());
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::All, "now"));
    ASSERT_EQ(catcher->received.size(), 1u);
    EXPECT_FALSE(RoomClient::Call(view, "Receive_Test", RoomTarget::Player, "x", 2)) << "there is no player 2";
    Step();
    ASSERT_EQ(catcher->received.size(), 3u);
    // The call to All was sent last but ran inside the request, so it is at index 0. The two that
    // waited follow in the order they were sent, from actor 1, the local player.
    EXPECT_EQ(catcher->received[1], (std::pair<Bytes, int>{"\x91\x03", 1}));
    EXPECT_EQ(catcher->received[2], (std::pair<Bytes, int>{"m", 1}));

    // Held while a turn is built, then delivered.
    RoomClient::HoldDispatch(true);
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::AllViaServer, "held"));
    Step();
    // Without the hold this frame would have delivered the call, as it did the earlier ones, so
    // the count stays at 3.
    EXPECT_EQ(catcher->received.size(), 3u);
    RoomClient::HoldDispatch(false);
    Step();
    EXPECT_EQ(catcher->received.size(), 4u);

    ASSERT_TRUE(RoomClient::LeaveRoom());
    // The room is gone for the client at once, while the events and the removal of its objects are
    // checked after frames have passed.
    EXPECT_FALSE(RoomClient::IsInRoom());
    Step(2);
    EXPECT_FALSE(object) << "room objects go with the room";
    EXPECT_EQ(events[events.size() - 2], "left");
    // Leaving ends in the connected state again, so connected is reported a second time, after
    // left.
    EXPECT_EQ(events.back(), "connected");
    EXPECT_TRUE(RoomClient::IsConnectedAndReady());
    EXPECT_EQ(RoomClient::LocalActorNumber(), 0) << "nobody outside a room";
    EXPECT_EQ(RoomClient::MasterActorNumber(), 0);
    EXPECT_FALSE(RoomClient::ReconnectAndRejoin()) << "offline there is no rejoin";

    // A disconnect is told once, however often it is asked for.
    RoomClient::Disconnect();
    // The state changes inside the request; the event comes with the frames below, and the second
    // request adds none.
    EXPECT_FALSE(RoomClient::IsConnected());
    RoomClient::Disconnect();
    Step(2);
    EXPECT_EQ(std::ranges::count(events, "disconnected"), 1);
}

TEST_F(RoomOfflineTest, OnlyTheMasterMakesRoomObjectsAndNothingOutsideARoom) {
    ASSERT_TRUE(RoomClient::SetOffline(true));
    // Being connected is not enough: making objects, writing properties and calling are all
    // refused until a room is joined.
    EXPECT_FALSE(RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0)));
    EXPECT_FALSE(RoomClient::SetRoomProperties({{"A", 1}}));
    EXPECT_FALSE(RoomClient::Call(1001, "Receive_Test", RoomTarget::AllViaServer, ""));
    ASSERT_TRUE(RoomClient::JoinRoom("named"));
    Step();
    // Nobody created this room; offline, joining by name is enough to be in it.
    EXPECT_TRUE(RoomClient::IsInRoom());
    // A call to an object that is not here is dropped with a log line, and nothing breaks.
    ASSERT_TRUE(RoomClient::Call(4242, "Receive_Test", RoomTarget::AllViaServer, ""));
    // The call was accepted because the view number is looked up only on delivery, in this frame.
    Step();
}

}  // namespace
