#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/message_pack.h"
#include "engine/base/type_info.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_link.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "sandbox/server/room_accounts.h"
#include "sandbox/server/store.h"
#include "support/engine_fixture.h"
#include "support/forged_datagram.h"
#include "support/login_ticket.h"
#include "support/udp_blip.h"

namespace {

class OnlineCallCatcher : public Component {
public:
    void Receive_Test(Bytes payload, int sender) { received.push_back({payload, sender}); }
    std::vector<std::pair<Bytes, int>> received;
};

}  // namespace

COMPONENT(OnlineCallCatcher, Component, METHODS(Receive_Test))

namespace {

using namespace RoomWire;

class RoomClientOnlineTest : public EngineTest {
protected:
    RoomClientOnlineTest() {
        RoomClient::SetAddress(server.Address());
        RoomClient::SetAuthValues(5, TestTicket("5"));  // as the platform's login gives it
        RoomClient::AllowRoomObject("kit/Screen");
        RoomEvents& on = RoomClient::Events();
        on.connectedToMaster.Add(Unowned([this] { events.push_back("connected"); }));
        on.joinedLobby.Add(Unowned([this] { events.push_back("lobby"); }));
        on.roomListUpdated.Add(Unowned([this] { events.push_back("list"); }));
        on.createdRoom.Add(Unowned([this] { events.push_back("created"); }));
        on.joinedRoom.Add(Unowned([this] { events.push_back("joined"); }));
        on.leftRoom.Add(Unowned([this] { events.push_back("left"); }));
        on.playerEntered.Add(Unowned([this](int actor) { events.push_back("entered " + std::to_string(actor)); }));
        on.playerLeft.Add(Unowned([this](int actor) { events.push_back("gone " + std::to_string(actor)); }));
        on.masterClientSwitched.Add(
            Unowned([this](int actor, std::string) { events.push_back("master " + std::to_string(actor)); }));
        on.roomPropertiesUpdated.Add(Unowned([this](ValueMap) { events.push_back("properties"); }));
        on.disconnected.Add(Unowned([this](std::string) { events.push_back("disconnected"); }));
    }
    ~RoomClientOnlineTest() override { RoomClient::Disconnect(); }

    // Rooms run on real time: frames go on until the event is seen, for as long as a loaded machine may take.
    bool StepUntilEvent(const std::string& event, int seconds = 60, WireClient* peer = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Step();
            if (peer) peer->Pump();
            if (std::ranges::find(events, event) != events.end()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    sandbox::RoomServer server{{}};
    std::vector<std::string> events;
};

TEST_F(RoomClientOnlineTest, EntersARoomThatAnotherPlayerJoinsAndTalksToIt) {
    RoomClient::SetNickName("User_5");
    ASSERT_TRUE(RoomClient::Connect("20400"));
    EXPECT_FALSE(RoomClient::IsConnectedAndReady());
    ASSERT_TRUE(StepUntilEvent("connected"));
    EXPECT_TRUE(RoomClient::IsConnectedAndReady());
    ASSERT_TRUE(RoomClient::JoinLobby());
    ASSERT_TRUE(StepUntilEvent("list"));
    EXPECT_TRUE(RoomClient::RoomList().empty());

    RoomOptions options{.maxPlayers = 4, .playerTtlMilliseconds = 1000};
    options.customProperties["AreaID"] = "12";
    options.lobbyProperties = {"AreaID"};
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("TALVIK_MASTER_A12_P5_M0", options));
    ASSERT_TRUE(StepUntilEvent("joined"));
    EXPECT_EQ(events[events.size() - 2], "created");
    EXPECT_EQ(RoomClient::LocalActorNumber(), 1);
    EXPECT_TRUE(RoomClient::IsMasterClient());
    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    const Handle<OnlineCallCatcher> catcher = object->Add<OnlineCallCatcher>();
    const int view = object->Get<RoomView>()->ViewId();
    ASSERT_TRUE(RoomClient::SetRoomProperties({{"RoomID", int64_t{4'000'000'000}}}));
    Step();

    WireClient other(server.Address(), "User_6");
    const Message joined = other.Enter("TALVIK_MASTER_A12_P5_M0");
    EXPECT_EQ(joined.actor, 2);
    EXPECT_EQ(joined.room.properties.At("RoomID").ToLong(), 4'000'000'000) << "the write arrived first";
    ASSERT_EQ(joined.objects.Count(), 1);
    EXPECT_EQ(joined.objects[0].view, view);
    ASSERT_TRUE(StepUntilEvent("entered 2"));
    ASSERT_NE(RoomClient::Player(2), nullptr);
    EXPECT_EQ(RoomClient::Player(2)->nickName, "User_6");
    EXPECT_FALSE(RoomClient::Player(2)->isLocal);

    // A call from the other player reaches the handler with the sender the server stamped.
    other.Send({.op = kCall,
                .actor = 1,
                .target = static_cast<int>(RoomTarget::AllViaServer),
                .view = view,
                .name = "Receive_Test",
                .data = "\x91\x03"});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (catcher->received.empty() && std::chrono::steady_clock::now() < end) Step();
    ASSERT_EQ(catcher->received.size(), 1u);
    EXPECT_EQ(catcher->received[0], (std::pair<Bytes, int>{"\x91\x03", 2}));
    EXPECT_TRUE(other.Expect(kCallArrived)) << "its own copy";

    // Ours to the others, to one player, and to the master, which is ourselves.
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::Others, "a"));
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::Player, "b", 2));
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::MasterClient, "c"));
    EXPECT_FALSE(RoomClient::Call(view, "Receive_Test", RoomTarget::Player, "d", 7)) << "nobody is actor 7";
    Step();
    const std::optional<Message> first = other.Expect(kCallArrived);
    const std::optional<Message> second = other.Expect(kCallArrived);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data, "a");
    EXPECT_EQ(second->data, "b");
    EXPECT_EQ(first->actor, 1);

    // The master hands its role to the other player, who then leaves: it comes back here.
    ASSERT_TRUE(RoomClient::SetMasterClient(2));
    ASSERT_TRUE(StepUntilEvent("master 2"));
    EXPECT_FALSE(RoomClient::IsMasterClient());
    EXPECT_TRUE(RoomClient::Player(2)->isMaster);
    other.Send({.op = kLeave});
    ASSERT_TRUE(StepUntilEvent("gone 2"));
    ASSERT_TRUE(StepUntilEvent("master 1"));
    EXPECT_TRUE(RoomClient::IsMasterClient());
    EXPECT_EQ(RoomClient::Player(2), nullptr);

    // What the game sends for the room once it has asked to leave, in that frame or before the server has answered,
    // is sent no more: the server would refuse it.
    events.clear();
    const int64_t refused = server.GetCounts().refused;
    ASSERT_TRUE(RoomClient::LeaveRoom());
    EXPECT_TRUE(RoomClient::LeaveRoom()) << "still on its way out";
    EXPECT_FALSE(RoomClient::Call(view, "Receive_Test", RoomTarget::Others, "e"));
    EXPECT_FALSE(RoomClient::SetRoomProperties({{"B", 1}}));
    EXPECT_FALSE(RoomClient::SetPlayerProperties({{"C", 1}}));
    EXPECT_FALSE(RoomClient::SetMasterClient(1));
    EXPECT_FALSE(RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0)));
    ASSERT_TRUE(StepUntilEvent("connected"));
    EXPECT_EQ(events, (std::vector<std::string>{"left", "connected"}));
    EXPECT_EQ(server.GetCounts().refused, refused);
    EXPECT_FALSE(RoomClient::IsInRoom());
    Step(2);
    EXPECT_FALSE(object) << "the room object goes with the room";
}

// The client makes only the room objects of templates that the game makes, whatever the server names; and it takes
// a lobby's list that comes in pages as one.
TEST_F(RoomClientOnlineTest, MakesOnlyTheGamesRoomObjectsAndTakesTheLobbysListWhole) {
    constexpr int kRooms = 9;
    std::vector<std::unique_ptr<WireClient>> makers;
    for (int n = 0; n < kRooms; ++n) {
        makers.push_back(std::make_unique<WireClient>(server.Address()));
        const std::string name = "listed" + std::to_string(n);
        Message create{.op = kJoinOrCreate, .name = name};
        create.room =
            Room{.name = name, .max = 4, .properties = {{"AreaID", std::string(kRoomPropertyBytes - 16, 'x')}}};
        create.room.lobbyKeys.Add("AreaID");
        makers.back()->Send(create);
        ASSERT_TRUE(makers.back()->Expect(kJoined));
    }
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "kit/Screen"});
    makers[0]->Send(made);
    made.objects[0] = Object{.view = 1002, .path = "kit/Window"};
    makers[0]->Send(made);

    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinLobby());
    ASSERT_TRUE(StepUntilEvent("list"));
    EXPECT_EQ(RoomClient::RoomList().size(), static_cast<std::size_t>(kRooms)) << "more than a datagram holds";
    EXPECT_EQ(std::ranges::count(events, "list"), 1) << "one list, not its pages";

    ASSERT_TRUE(RoomClient::JoinRoom("listed0"));
    ASSERT_TRUE(StepUntilEvent("joined", 60, makers[0].get()));
    EXPECT_TRUE(RoomClient::FindRoomObject(1001));
    EXPECT_FALSE(RoomClient::FindRoomObject(1002)) << "a template that the game does not make";
}

TEST_F(RoomClientOnlineTest, ADroppedClientRejoinsWithItsActorNumberAndKeepsTheRoomObject) {
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("kept", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 20000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    WireClient other(server.Address());
    EXPECT_EQ(other.Enter("kept").actor, 2);
    ASSERT_TRUE(StepUntilEvent("entered 2"));

    // A client that stops answering is dropped by the server, and then notices that itself: here one hung from the
    // first moment.
    RoomLink::SetLongestFrame(std::chrono::milliseconds(0));
    ASSERT_TRUE(RoomClient::SetRoomProperties({{"A", 1}}));
    // The other player keeps answering, and goes on listening a while after the drop for a leave. The server waits
    // for a silent peer up to thirty-six seconds, longer on a loaded machine.
    const std::deque<Message> meanwhile = other.CollectUntil(
        [](const std::deque<Message>& in) { return WireClient::Count(in, kPlayerActive) > 0; }, 2000, 90000);
    const auto inactive = std::ranges::find_if(meanwhile, [](const Message& m) { return m.op == kPlayerActive; });
    ASSERT_NE(inactive, meanwhile.end());
    EXPECT_EQ(inactive->actor, 1);
    EXPECT_FALSE(inactive->flag);
    EXPECT_FALSE(std::ranges::any_of(meanwhile, [](const Message& m) { return m.op == kPlayerLeft; }))
        << "inactive is not gone";
    events.clear();
    ASSERT_TRUE(StepUntilEvent("disconnected", 60, &other));
    RoomLink::SetLongestFrame(std::chrono::seconds(30));
    EXPECT_FALSE(RoomClient::IsInRoom());
    EXPECT_TRUE(object) << "a drop keeps the room object";

    ASSERT_TRUE(RoomClient::ReconnectAndRejoin());
    ASSERT_TRUE(StepUntilEvent("joined", 60, &other));
    EXPECT_EQ(RoomClient::LocalActorNumber(), 1);
    EXPECT_TRUE(RoomClient::IsMasterClient()) << "the master stays master through its time-to-live";
    EXPECT_TRUE(object);
    EXPECT_EQ(RoomClient::FindRoomObject(object->Get<RoomView>()->ViewId()), object);
    const std::optional<Message> back = other.Expect(kPlayerActive);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->flag);
    EXPECT_FALSE(RoomClient::ReconnectAndRejoin()) << "not while connected";

    // What it makes after the rejoin is an object of its own, numbered after the one it kept.
    const Handle<SceneObject> next = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(next);
    EXPECT_NE(next, object);
    EXPECT_EQ(next->Get<RoomView>()->ViewId(), object->Get<RoomView>()->ViewId() + 1);
    Step();
    const std::optional<Message> made = other.Expect(kObjectCreated);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->objects.Count(), 1);
    EXPECT_EQ(made->objects[0].view, next->Get<RoomView>()->ViewId());
}

// A player whose game went without a word stays in the room, shown as inactive, while its time-to-live runs, and
// leaves when it ends.
TEST_F(RoomClientOnlineTest, APlayerWhoseGameWentStaysInTheRoomAsInactiveUntilItsTimeToLiveEnds) {
    // As the handlers see the player when they are told.
    std::vector<std::string> seen;
    RoomClient::Events().playerActiveChanged.Add(Unowned([&seen](int actor) {
        const RoomPlayer* player = RoomClient::Player(actor);
        seen.push_back(!player ? "none" : player->isInactive ? "inactive" : "active");
    }));
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("went", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 5000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    WireClient other(server.Address());
    EXPECT_EQ(other.Enter("went").actor, 2);
    ASSERT_TRUE(StepUntilEvent("entered 2"));
    ASSERT_NE(RoomClient::Player(2), nullptr);
    EXPECT_FALSE(RoomClient::Player(2)->isInactive);

    other.Close();
    ASSERT_TRUE(StepUntilEvent("gone 2"));
    EXPECT_EQ(seen, std::vector<std::string>{"inactive"});
    EXPECT_EQ(RoomClient::Player(2), nullptr);
    EXPECT_EQ(RoomClient::Players().size(), 1u);
}

// A process stopped as a whole for some seconds, its link's own thread too, as a loaded machine or a disk wait can stop
// a game: what it sent last went unanswered all that while, but the server holds the connection, and on waking the
// client keeps it and takes in what came meanwhile, rather than take the server for gone and come back without it.
TEST_F(RoomClientOnlineTest, AProcessStoppedForSomeSecondsKeepsItsConnectionAndWhatCameMeanwhile) {
    struct Restore {
        ~Restore() { RoomLink::SetLongestFrame(std::chrono::seconds(30)); }
    } restore;
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("stopped", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 1000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    const Handle<OnlineCallCatcher> catcher = object->Add<OnlineCallCatcher>();
    WireClient other(server.Address());
    EXPECT_EQ(other.Enter("stopped").actor, 2);
    ASSERT_TRUE(StepUntilEvent("entered 2"));

    events.clear();
    // Nothing answers for it from here, as when its process stands: the write goes out, and its acknowledgement is
    // never taken in.
    RoomLink::SetLongestFrame(std::chrono::milliseconds(0));
    ASSERT_TRUE(RoomClient::SetRoomProperties({{"A", 1}}));
    Step();
    other.Send({.op = kCall,
                .actor = 1,
                .target = static_cast<int>(RoomTarget::Others),
                .view = object->Get<RoomView>()->ViewId(),
                .name = "Receive_Test",
                .data = "\x91\x06"});
    const std::deque<Message> meanwhile = other.Collect(10000);
    EXPECT_FALSE(std::ranges::any_of(meanwhile, [](const Message& m) { return m.op == kPlayerActive; }))
        << "the other player saw this one go";
    RoomLink::SetLongestFrame(std::chrono::seconds(30));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (catcher->received.empty() && std::chrono::steady_clock::now() < end) {
        Step();
        other.Pump();
    }
    ASSERT_EQ(catcher->received.size(), 1u) << "the call that came meanwhile";
    EXPECT_EQ(catcher->received[0], (std::pair<Bytes, int>{"\x91\x06", 2}));
    EXPECT_TRUE(RoomClient::IsInRoom());
    EXPECT_EQ(std::ranges::count(events, "disconnected"), 0);
}

// A frame that takes longer than the connection's timeout, as a loaded machine under the sanitizers makes one: the
// client stays in the room, nobody sees it go, and what arrived meanwhile comes after.
TEST_F(RoomClientOnlineTest, AFrameLongerThanTheTimeoutKeepsTheClientInTheRoom) {
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("busy", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 1000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    const Handle<OnlineCallCatcher> catcher = object->Add<OnlineCallCatcher>();
    WireClient other(server.Address());
    EXPECT_EQ(other.Enter("busy").actor, 2);
    ASSERT_TRUE(StepUntilEvent("entered 2"));

    events.clear();
    ASSERT_TRUE(RoomClient::SetRoomProperties({{"A", 1}}));
    Step();
    other.Send({.op = kCall,
                .actor = 1,
                .target = static_cast<int>(RoomTarget::Others),
                .view = object->Get<RoomView>()->ViewId(),
                .name = "Receive_Test",
                .data = "\x91\x05"});
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const std::deque<Message> meanwhile = other.Collect(1500);
    EXPECT_FALSE(std::ranges::any_of(meanwhile, [](const Message& m) { return m.op == kPlayerActive; }))
        << "the other player saw this one go";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (catcher->received.empty() && std::chrono::steady_clock::now() < end) Step();
    ASSERT_EQ(catcher->received.size(), 1u) << "the call that came meanwhile";
    EXPECT_EQ(catcher->received[0], (std::pair<Bytes, int>{"\x91\x05", 2}));
    EXPECT_TRUE(RoomClient::IsInRoom());
    EXPECT_EQ(std::ranges::count(events, "disconnected"), 0);
}

// A paused game may run no frames for as long as it stays in the background, far longer than the server
// waits for a silent peer; its link answers for it all that while, however long a main thread may otherwise be away
// (here not at all), and what came meanwhile is there once it runs again.
TEST_F(RoomClientOnlineTest, APausedGameKeepsItsPlaceForLongerThanTheServerWaitsForASilentPeer) {
    struct Restore {
        ~Restore() {
            RoomLink::SetPaused(false);
            RoomLink::SetLongestFrame(std::chrono::seconds(30));
        }
    } restore;
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("hidden", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 1000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    const Handle<OnlineCallCatcher> catcher = object->Add<OnlineCallCatcher>();
    WireClient other(server.Address());
    EXPECT_EQ(other.Enter("hidden").actor, 2);
    ASSERT_TRUE(StepUntilEvent("entered 2"));

    events.clear();
    RoomLink::SetLongestFrame(std::chrono::milliseconds(0));
    RoomLink::SetPaused(true);
    other.Send({.op = kCall,
                .actor = 1,
                .target = static_cast<int>(RoomTarget::Others),
                .view = object->Get<RoomView>()->ViewId(),
                .name = "Receive_Test",
                .data = "\x91\x07"});
    // The server lets a silent peer go after thirty-six seconds at most.
    const std::deque<Message> meanwhile = other.Collect(38000);
    EXPECT_FALSE(std::ranges::any_of(meanwhile, [](const Message& m) { return m.op == kPlayerActive; }))
        << "the other player saw the paused one go";
    RoomLink::SetPaused(false);
    RoomLink::SetLongestFrame(std::chrono::seconds(30));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (catcher->received.empty() && std::chrono::steady_clock::now() < end) Step();
    ASSERT_EQ(catcher->received.size(), 1u) << "the call that came meanwhile";
    EXPECT_EQ(catcher->received[0], (std::pair<Bytes, int>{"\x91\x07", 2}));
    EXPECT_TRUE(RoomClient::IsInRoom());
    EXPECT_EQ(std::ranges::count(events, "disconnected"), 0);
}

// What arrives while the main thread is away keeps its order, and a connection cut meanwhile (here by a restarted
// process that takes the old place) still hands over what came before the cut, and the drop last.
TEST_F(RoomClientOnlineTest, WhatArrivedBeforeACutDuringALongFrameStillComes) {
    WireClient busy(server.Address()), other(server.Address(), "User_2");
    const Message entry = busy.Enter("cut");
    other.Enter("cut");
    other.Send({.op = kLeave});
    ASSERT_TRUE(other.Expect(kLeft)) << "the server has sent the leave to the busy client";
    std::this_thread::sleep_for(std::chrono::seconds(1));

    WireClient restarted(server.Address(), "User_1", busy.Member());
    restarted.Send({.op = kJoinOrCreate, .actor = entry.actor, .secret = entry.secret, .name = "cut"});
    ASSERT_TRUE(restarted.Expect(kJoined));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const std::deque<Message> seen = busy.Collect(500);
    EXPECT_TRUE(busy.IsGone());
    std::vector<int> told;
    for (const Message& m : seen) told.push_back(m.op);
    EXPECT_EQ(told, (std::vector<int>{kPlayerEntered, kPlayerLeft}));
}

// A server that closes lets every connection go with a word: its clients learn at once that their rooms are gone,
// and why, rather than take its silence for a loss of packets and try to rejoin.
TEST_F(RoomClientOnlineTest, AServerThatClosesSaysSoAndItsClientsKnowAtOnce) {
    std::optional<sandbox::RoomServer> closing(std::in_place, sandbox::RoomServer::Options{});
    RoomClient::SetAddress(closing->Address());
    std::vector<std::string> causes;
    RoomClient::Events().disconnected.Add(Unowned([&causes](std::string cause) { causes.push_back(cause); }));
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("closing", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 1000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    WireClient other(closing->Address());
    other.Enter("closing");
    ASSERT_TRUE(StepUntilEvent("entered 2"));

    const auto closed = std::chrono::steady_clock::now();
    closing->Close();
    ASSERT_TRUE(StepUntilEvent("disconnected", 10));
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(1)) << "not its silence";
    EXPECT_EQ(causes, std::vector<std::string>{RoomCause::kByServer});
    other.Collect(500);
    EXPECT_TRUE(other.IsGone()) << "every connection is told";
}

// A request whose answer never comes, lost on the way while the link itself stands, holds nobody for ever: after the
// wait the client lets the connection go as one that timed out, and the server frees the player's place. Here the
// server forgets every request of one kind.
TEST_F(RoomClientOnlineTest, ARequestWhoseAnswerNeverComesLetsTheConnectionGoAfterTheWait) {
    struct Lost {
        const char* what;
        int op;
    };
    std::vector<std::string> failed;
    RoomClient::Events().connectFailed.Add(Unowned([&](std::string cause) { failed.push_back(cause); }));
    for (const Lost lost :
         {Lost{"a leave of a room that another shares", kLeave}, Lost{"an entry into a room from the lobby", kJoin}}) {
        SCOPED_TRACE(lost.what);
        sandbox::RoomServer forgetful({.lostRequests = {lost.op}});
        RoomClient::SetAddress(forgetful.Address());
        failed.clear();
        events.clear();
        ASSERT_TRUE(RoomClient::Connect("20400"));
        ASSERT_TRUE(StepUntilEvent("connected"));
        ASSERT_TRUE(RoomClient::JoinLobby());
        ASSERT_TRUE(StepUntilEvent("lobby"));
        WireClient other(forgetful.Address());
        EXPECT_EQ(other.Enter("shared").actor, 1);
        ASSERT_TRUE(RoomClient::JoinRoom("shared"));
        if (lost.op == kLeave) {
            ASSERT_TRUE(StepUntilEvent("joined", 60, &other));
            ASSERT_TRUE(RoomClient::LeaveRoom());
        }
        const auto asked = std::chrono::steady_clock::now();
        ASSERT_TRUE(StepUntilEvent("disconnected", static_cast<int>(RoomClient::kAnswerWaitSeconds) + 20, &other));
        EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(),
                  RoomClient::kAnswerWaitSeconds - 0.5)
            << "an answer that is only late is waited for";
        EXPECT_TRUE(failed.empty()) << "the connection had been made";
        EXPECT_FALSE(RoomClient::IsConnected());
        EXPECT_FALSE(RoomClient::IsInRoom());
        // The server hears the connection go, and the other player stands no longer with one who left.
        if (lost.op == kLeave) {
            const std::deque<Message> heard = other.CollectUntil(
                [](const std::deque<Message>& in) { return WireClient::Count(in, kPlayerLeft) > 0; }, 0, 30000);
            EXPECT_EQ(WireClient::Count(heard, kPlayerLeft), 1);
        }
    }
}

TEST_F(RoomClientOnlineTest, AServerThatIsNotThereFailsTheConnection) {
    std::vector<std::string> causes;
    RoomClient::Events().connectFailed.Add(Unowned([&](std::string cause) { causes.push_back(cause); }));
    RoomClient::SetAddress("127.0.0.1:1");
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("disconnected"));
    EXPECT_EQ(causes, std::vector<std::string>{RoomCause::kCannotConnect});
    EXPECT_FALSE(RoomClient::IsConnected());
}

// A server of one game version turns a client of another away at its greeting, and says why, as it does a client
// without a valid login ticket; one of its own version gets in, also on an address of this machine other than the
// usual loopback one.
TEST_F(RoomClientOnlineTest, AServerOfAnotherGameVersionRefusesTheGreetingAndSaysWhy) {
    sandbox::RoomServer versioned({.host = "127.0.0.2", .gameVersion = "20400"});
    ASSERT_TRUE(versioned.Address().starts_with("127.0.0.2:")) << versioned.Address();
    std::vector<std::string> causes;
    RoomClient::Events().connectFailed.Add(Unowned([&](std::string cause) { causes.push_back(cause); }));
    RoomClient::SetAddress(versioned.Address());

    ASSERT_TRUE(RoomClient::Connect("20300"));
    ASSERT_TRUE(StepUntilEvent("disconnected"));
    EXPECT_EQ(causes, std::vector<std::string>{RoomCause::kVersionDiffers});
    EXPECT_FALSE(RoomClient::IsConnected());
    EXPECT_EQ(std::ranges::count(events, "connected"), 0);
    EXPECT_EQ(versioned.GetCounts().refused, 1);

    // A greeting without a login ticket is refused too.
    events.clear();
    RoomClient::SetAuthValues(5, "");
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("disconnected"));
    EXPECT_EQ(causes.back(), RoomCause::kInvalidAuthentication);
    EXPECT_EQ(versioned.GetCounts().refused, 2);

    events.clear();
    RoomClient::SetAuthValues(5, TestTicket("5"));
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    EXPECT_TRUE(RoomClient::IsConnectedAndReady());
    EXPECT_EQ(causes.size(), 2u);
}

// The members, signed in to the game server with their tickets, each playing the user 100000000 + its number.
void SignIn(const Files::Path& folder, std::initializer_list<int64_t> members) {
    Files::CreateFolder(folder);
    sandbox::Store store(folder / sandbox::kAccountsFile);
    for (const int64_t member : members) {
        store.SignIn(std::to_string(member), TestTicket(std::to_string(member)));
        store.LinkMember(std::to_string(member), 100'000'000 + member);
    }
}

// The greeting that crossed the link, as anyone on the path reads it: the bytes of a datagram, among the network
// library's own, that read as a greeting of that member. Empty when none was heard.
Bytes GreetingHeardFrom(const std::vector<std::string>& heard, int64_t member) {
    for (const std::string& datagram : heard)
        for (std::size_t from = 0; from < datagram.size(); ++from) {
            const std::string_view rest = std::string_view(datagram).substr(from);
            Message message;
            try {
                const std::size_t read = MessagePack::Read(TypeOf<Message>(), &message, rest);
                if (message.op == kHello && message.secret == member) return Bytes(rest.substr(0, read));
            } catch (const MessagePack::DecodeError&) {
            }
        }
    return {};
}

// Whoever listens on the path reads the player's greeting, but neither its login ticket nor a greeting that works on
// any other connection: sent again from another port, and again, it is refused, and the player keeps its room.
TEST_F(RoomClientOnlineTest, AGreetingReadOffTheLinkAndSentAgainFromAnotherPortGreetsNobody) {
    TemporaryFolder data;
    SignIn(data.Path(), {5, 6});
    sandbox::RoomServer guarded{{.identify = sandbox::RoomAccounts(data.Path())}};
    UdpBlip path(guarded.Address());
    RoomClient::SetAddress(path.Address());
    RoomClient::SetNickName("User_100000005");
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("overheard", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 1000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    WireClient friendOf(guarded.Address(), "User_100000006", 6);
    friendOf.Enter("overheard");
    ASSERT_TRUE(StepUntilEvent("entered 2", 60, &friendOf));

    const std::vector<std::string> heard = path.Heard();
    const Bytes greeting = GreetingHeardFrom(heard, 5);
    ASSERT_FALSE(greeting.empty()) << "the greeting crossed the path";
    for (const std::string& datagram : heard)
        EXPECT_EQ(datagram.find(TestTicket("5")), std::string::npos) << "the ticket crossed the link";

    for (int replay = 0; replay < 3; ++replay) {
        SCOPED_TRACE(replay);
        RoomLink thief;
        ASSERT_TRUE(thief.Open(guarded.Address()));
        std::vector<Message> answers;
        bool sent = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The greeting, then a join of the player's room, until both are answered: each is refused, the join for want
        // of a greeting.
        const auto answered = [&] {
            return std::ranges::count_if(answers, [](const Message& m) {
                return m.op == kRefused || m.op == kWelcome || m.op == kJoined || m.op == kJoinFailed;
            });
        };
        while (answered() < 2 && std::chrono::steady_clock::now() < end) {
            thief.Poll(
                [&](RoomLink::EventKind kind, std::string_view bytes) {
                    if (kind == RoomLink::EventKind::Received) answers.push_back(MessagePack::Decode<Message>(bytes));
                },
                1);
            if (thief.IsConnected() && !sent) {
                thief.Send(greeting);
                thief.Send(MessagePack::Encode(Message{.op = kJoin, .name = "overheard"}));
                thief.Flush();
                sent = true;
            }
            Step();
            friendOf.Pump();
        }
        EXPECT_EQ(std::ranges::count(answers, int{kRefused}, &Message::op), 2);
        EXPECT_EQ(std::ranges::count(answers, int{kWelcome}, &Message::op), 0) << "welcomed as the player";
        EXPECT_EQ(std::ranges::count(answers, int{kJoined}, &Message::op), 0) << "in the player's room";
    }

    // The player is where it was: its friend hears it, and was told of no drop.
    ASSERT_TRUE(RoomClient::SetPlayerProperties({{"A", 1}}));
    const std::deque<Message> seen = friendOf.CollectUntil(
        [](const std::deque<Message>& in) { return WireClient::Count(in, kPlayerProperties) > 0; });
    Step();
    EXPECT_EQ(WireClient::Count(seen, kPlayerProperties), 1);
    EXPECT_EQ(WireClient::Count(seen, kPlayerActive) + WireClient::Count(seen, kPlayerLeft), 0);
    EXPECT_TRUE(RoomClient::IsInRoom());
    EXPECT_EQ(RoomClient::LocalActorNumber(), 1);
    EXPECT_EQ(std::ranges::count(events, "disconnected"), 0);
}

// A message that a client sent, as anyone on the path reads it: the whole of what one datagram carried whose message
// is a call with that payload. Empty when none was heard.
Bytes CallHeard(const std::vector<std::string>& heard, std::string_view payload) {
    for (const std::string& datagram : heard)
        for (std::size_t from = 2; from < datagram.size(); ++from) {
            const std::string_view rest = std::string_view(datagram).substr(from);
            Message message;
            try {
                MessagePack::Read(TypeOf<Message>(), &message, rest);
            } catch (const MessagePack::DecodeError&) {
                continue;
            }
            if (message.op != kCall || message.data != payload) continue;
            // The length of what the network library carries stands in the two bytes before it.
            const std::size_t length =
                static_cast<unsigned char>(datagram[from - 2]) << 8 | static_cast<unsigned char>(datagram[from - 1]);
            return Bytes(rest.substr(0, length));
        }
    return {};
}

// Whoever is on the path reads a player's connection off the link, its peer id and session, and can write datagrams
// from the player's address and port that bear them: the server takes none as the player's, neither a chat call, a
// leave, a write that closes the player's room to all but one friend, nor one of the player's own messages sent again;
// and the player takes no call written as the server's.
TEST_F(RoomClientOnlineTest, ADatagramWrittenByAnotherOnAPlayersConnectionSpeaksForNobody) {
    TemporaryFolder data;
    SignIn(data.Path(), {5, 6, 7});
    sandbox::RoomServer guarded{{.identify = sandbox::RoomAccounts(data.Path())}};
    UdpBlip path(guarded.Address());
    RoomClient::SetAddress(path.Address());
    RoomClient::SetNickName("User_100000005");
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    RoomOptions options{.maxPlayers = 4, .playerTtlMilliseconds = 1000};
    options.ownProperties = {"FriendIDList"};
    options.guestListProperty = "FriendIDList";
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("bound", options));
    ASSERT_TRUE(StepUntilEvent("joined"));
    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    const Handle<OnlineCallCatcher> catcher = object->Add<OnlineCallCatcher>();
    const int view = object->Get<RoomView>()->ViewId();
    WireClient friendOf(guarded.Address(), "User_100000006", 6);
    friendOf.Enter("bound");
    ASSERT_TRUE(StepUntilEvent("entered 2", 60, &friendOf));
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::Others, "own"));
    Step();
    const std::optional<Message> own = friendOf.Expect(kCallArrived);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->data, "own");
    const Bytes ownAgain = CallHeard(path.Heard(), "own");
    ASSERT_FALSE(ownAgain.empty()) << "the player's call crossed the path";

    // Towards the player, as the server: a call from its friend.
    path.SendTowardsClient(ForgedDatagram(
        path.LastTowardsClient(), 1,
        MessagePack::Encode(
            Message{.op = kCallArrived, .actor = 2, .view = view, .name = "Receive_Test", .data = "forged as 2"})));
    const auto quiet = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < end) {
            Step();
            friendOf.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    quiet();
    EXPECT_TRUE(catcher->received.empty()) << "a call that the server never sent";

    const std::string towardsServer = path.LastTowardsServer();
    uint16_t group = 1;
    const auto forge = [&](const Bytes& message) {
        path.SendTowardsServer(ForgedDatagram(towardsServer, group++, message));
    };
    forge(ownAgain);
    forge(MessagePack::Encode(Message{.op = kCall,
                                      .target = static_cast<int>(RoomTarget::Others),
                                      .view = view,
                                      .name = "Receive_Test",
                                      .data = "forged"}));
    forge(MessagePack::Encode(Message{.op = kSetRoomProperties, .properties = {{"FriendIDList", "100000006"}}}));
    forge(MessagePack::Encode(Message{.op = kLeave}));
    quiet();

    const std::deque<Message> seen = friendOf.Collect(0);
    EXPECT_EQ(WireClient::Count(seen, kCallArrived), 0) << "a call that the player sent once, or never";
    EXPECT_EQ(WireClient::Count(seen, kPlayerLeft) + WireClient::Count(seen, kPlayerActive), 0) << "the player left";
    EXPECT_EQ(WireClient::Count(seen, kRoomProperties), 0) << "the room's guests written";
    EXPECT_TRUE(RoomClient::IsInRoom());
    EXPECT_EQ(std::ranges::count(events, "left") + std::ranges::count(events, "disconnected"), 0);
    WireClient newcomer(guarded.Address(), "User_100000007", 7);
    newcomer.Send({.op = kJoin, .name = "bound"});
    const std::optional<Message> entry = newcomer.ExpectEither(kJoined, kJoinFailed);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->op, kJoined) << "the room is still open to all: " << entry->text;

    // The player's connection goes on as before.
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::Others, "still"));
    Step();
    const std::optional<Message> still = friendOf.Expect(kCallArrived);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->data, "still");
}

// The network library's word that a connection ends, written by another on the player's connection behind a message
// of its own in the same datagram: the server weighs it as it weighs the word alone, and lets the player go only if
// nothing comes from it after, which its game, still running, always answers.
TEST_F(RoomClientOnlineTest, AnEndOfTheConnectionWrittenByAnotherBehindAMessageLetsNobodyGo) {
    UdpBlip path(server.Address());
    RoomClient::SetAddress(path.Address());
    RoomClient::SetNickName("User_5");
    ASSERT_TRUE(RoomClient::Connect("20400"));
    ASSERT_TRUE(StepUntilEvent("connected"));
    ASSERT_TRUE(RoomClient::JoinOrCreateRoom("held", RoomOptions{.maxPlayers = 4, .playerTtlMilliseconds = 1000}));
    ASSERT_TRUE(StepUntilEvent("joined"));
    const Handle<SceneObject> object = RoomClient::InstantiateRoomObject("kit/Screen", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_TRUE(object);
    const int view = object->Get<RoomView>()->ViewId();
    WireClient other(server.Address(), "User_6");
    other.Enter("held");
    ASSERT_TRUE(StepUntilEvent("entered 2", 60, &other));
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::Others, "before"));
    Step();
    ASSERT_TRUE(other.Expect(kCallArrived));

    // The connection's peer id and session, without the flags for a send time and compression; then a reliable send
    // of an old sequence number, whose bytes must be stepped over by its own length, and the word that it ends.
    const std::string heard = path.LastTowardsServer();
    ASSERT_GE(heard.size(), 2u);
    std::string datagram{static_cast<char>(heard[0] & 0x3f), heard[1]};
    const std::string carried =
        "\x7f\x7f"
        "carried";
    datagram += std::string{'\x06', '\0', '\0', '\x01', '\0', static_cast<char>(carried.size())} + carried;
    datagram += std::string{'\x44', '\xff', '\0', '\0', '\0', '\0', '\0', '\0'};
    for (int i = 0; i < 3; ++i) path.SendTowardsServer(datagram);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
        Step();
        other.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    const std::deque<Message> seen = other.Collect(0);
    EXPECT_EQ(WireClient::Count(seen, kPlayerLeft) + WireClient::Count(seen, kPlayerActive), 0) << "the player left";
    EXPECT_EQ(std::ranges::count(events, "left") + std::ranges::count(events, "disconnected"), 0);
    ASSERT_TRUE(RoomClient::Call(view, "Receive_Test", RoomTarget::Others, "after"));
    Step();
    const std::optional<Message> after = other.Expect(kCallArrived);
    ASSERT_TRUE(after) << "the player's calls no longer reach the room";
    EXPECT_EQ(after->data, "after");
}

}  // namespace
