// A rogue against the room server while two players share a room: each try breaks a rule of the room service, and
// afterwards the two must still be in their room, hear each other and be answered in time, and a newcomer must still
// find their room in the lobby. With ROGUE_ROOMS=host:port the tries go to that server instead of one of the test's
// own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/rooms/room_client.h"
#include "outsider/rogue_peer.h"
#include "sandbox/rooms/room_server.h"

namespace {

using namespace outsider;

struct Watched;

// How many times longer than its own processor time a piece of work takes on this machine just now: about 1 on an idle
// machine, and about as many as there are busy processes for each core on a loaded one. A server answers an echo after
// the work that a rogue's traffic queued before it, and a loaded machine stretches that work as much; a quiet server's
// echo, with nothing queued, is not.
class Slowdown {
public:
    // Measures once, with a few hundredths of a second of work: longer than a scheduler's slice.
    void Measure() {
        constexpr double kWorkSeconds = 0.02;
        const double cpuStart = ThreadSeconds();
        const auto wallStart = Clock::now();
        volatile unsigned sink = 0;
        double cpu = 0;
        while (cpu < kWorkSeconds) {
            for (unsigned i = 0; i < 20000; ++i) sink = sink + i;
            cpu = ThreadSeconds() - cpuStart;
        }
        most_ = std::max(most_, std::chrono::duration<double>(Clock::now() - wallStart).count() / cpu);
    }
    // The most it was, and never below 1.
    double Most() const { return most_; }

private:
    static double ThreadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    double most_ = 1;
};

class RogueRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        enet_initialize();
        if (const char* external = std::getenv("ROGUE_ROOMS")) {
            address_ = external;
        } else {
            sandbox::RoomServer::Options options;
            options.gameVersion = std::to_string(GameDefine::ciVESION);
            server_ = std::make_unique<sandbox::RoomServer>(options);
            address_ = server_->Address();
        }
        alice_ = std::make_unique<RoguePeer>(address_);
        bob_ = std::make_unique<RoguePeer>(address_);
        ASSERT_TRUE(alice_->Connect() && alice_->Greet(9100001, "alice"));
        ASSERT_TRUE(bob_->Connect() && bob_->Greet(9100002, "bob"));
        const auto a = alice_->JoinOrCreate(room_);
        ASSERT_TRUE(a);
        aliceActor_ = a->actor;
        const auto b = bob_->JoinOrCreate(room_);
        ASSERT_TRUE(b);
        bobActor_ = b->actor;
        // As a player's game does at once, so that the server takes neither for a member that plays nothing there.
        RoomWire::Message here;
        here.op = RoomWire::kSetPlayerProperties;
        here.actor = bobActor_;
        here.properties = {{"Here", 1}};
        bob_->Send(here);
        RoomWire::Message object;
        object.op = RoomWire::kCreateObject;
        RoomWire::Object view;
        view.view = aliceActor_ * RoomWire::kViewBlock + 1;
        view.path = "Game/MultiPlay/PhotonView_MultiPlay";
        object.objects = List<RoomWire::Object>{view};
        alice_->Send(object);
        ASSERT_TRUE(bob_->WaitFor(RoomWire::kObjectCreated));
        target_ = room_;
        targetView_ = view.view;
        if (const char* room = std::getenv("ROGUE_ROOM")) {
            target_ = room;
            live_ = true;
            if (target_ == "*") target_ = FullestOtherRoom();
            std::printf("[rogue] breaking into room %s\n", target_.c_str());
            ASSERT_FALSE(target_.empty());
        }
    }

    // The lobby's room with the most players but the watchers' own.
    std::string FullestOtherRoom() {
        RoguePeer scout(address_);
        if (!scout.Connect() || !scout.Greet(9100009, "scout")) return {};
        scout.Send(RoomWire::kJoinLobby);
        std::string best;
        int most = 0;
        for (;;) {
            auto list = scout.WaitFor(RoomWire::kRoomList);
            if (!list) break;
            for (const auto& room : list->rooms)
                if (room.name != room_ && room.count > most) {
                    most = room.count;
                    best = room.name;
                }
            if (!list->flag) break;
        }
        scout.Disconnect();
        return best;
    }

    // Joins the room under attack, learning its object.
    std::optional<RoomWire::Message> Enter(RoguePeer& rogue) {
        auto joined = rogue.JoinOrCreate(target_);
        if (joined && live_ && !joined->objects.empty()) targetView_ = joined->objects[0].view;
        return joined;
    }

    // The two players still share their room: a call each way arrives, an echo comes back within `budget`, as long
    // again for each time that the machine's load stretches work just then, and a newcomer sees the room in the lobby.
    void ExpectPlayersUnhurt(const char* after, milliseconds budget = milliseconds(500)) {
        SCOPED_TRACE(after);
        for (const auto& [from, to] : {std::pair{alice_.get(), bob_.get()}, std::pair{bob_.get(), alice_.get()}}) {
            ASSERT_FALSE(from->Gone()) << "a player was let go";
            const std::string line = "hello " + std::to_string(++said_);
            RoomWire::Message call;
            call.op = RoomWire::kCall;
            call.view = aliceActor_ * RoomWire::kViewBlock + 1;
            call.name = "Receive_Chat";
            call.target = kOthers;
            call.data = line;
            from->Send(call);
            bool heard = false;
            const auto until = Clock::now() + milliseconds(3000);
            while (!heard && Clock::now() < until) {
                if (auto got = to->WaitFor(RoomWire::kCallArrived, milliseconds(50)); got && got->data == line)
                    heard = true;
            }
            EXPECT_TRUE(heard) << "a chat line did not come through";
            Slowdown slowdown;
            slowdown.Measure();
            const auto echo = from->Echo();
            slowdown.Measure();
            ASSERT_TRUE(echo) << "no echo";
            EXPECT_LE(echo->count(), budget.count() * slowdown.Most())
                << "work took " << slowdown.Most() << " times its time";
        }
        RoguePeer newcomer(address_);
        ASSERT_TRUE(newcomer.Connect() && newcomer.Greet(9100003, "newcomer")) << "a newcomer could not greet";
        newcomer.Send(RoomWire::kJoinLobby);
        bool listed = false;
        const auto until = Clock::now() + milliseconds(3000);
        while (!listed && Clock::now() < until) {
            auto list = newcomer.WaitFor(RoomWire::kRoomList, milliseconds(50));
            if (!list) continue;
            for (const auto& room : list->rooms)
                if (room.name == room_ && room.count >= 2) listed = true;
        }
        EXPECT_TRUE(listed) << "the players' room is not listed to a newcomer";
        newcomer.Disconnect();
    }

    // Runs a rogue on a thread of its own while the players chat and echo, and tells what they met.
    Watched WatchWhile(const std::function<void()>& rogue);

    // Keeps both players serviced for `time`, throwing away what they are sent.
    void Breathe(milliseconds time) {
        const auto until = Clock::now() + time;
        while (Clock::now() < until) {
            alice_->Pump(milliseconds(2));
            bob_->Pump(milliseconds(2));
            alice_->Inbox().clear();
            bob_->Inbox().clear();
        }
    }

    static constexpr int kOthers = static_cast<int>(RoomTarget::Others);
    static constexpr int kEveryone = static_cast<int>(RoomTarget::AllViaServer);
    std::unique_ptr<sandbox::RoomServer> server_;
    std::string address_;
    std::string room_ = "rogue-watch";
    // The room that the rogues break into: the watchers' own, or with ROGUE_ROOM the real players' room.
    std::string target_;
    int targetView_ = 0;
    bool live_ = false;
    std::unique_ptr<RoguePeer> alice_, bob_;
    int aliceActor_ = 0, bobActor_ = 0;
    int said_ = 0;
};

// What the players met while a rogue worked: the slowest echo, the most that the machine's load stretched work in the
// same rounds, and echoes or chat lines that never came.
struct Watched {
    long slowestEchoMs = 0;
    double slowdown = 1;
    int lostEchoes = 0;
    int lostLines = 0;
    int rounds = 0;
};

Watched RogueRoomTest::WatchWhile(const std::function<void()>& rogue) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        rogue();
        done = true;
    });
    Watched watched;
    Slowdown slowdown;
    while (!done) {
        ++watched.rounds;
        const std::string line = "watch " + std::to_string(++said_);
        RoomWire::Message call;
        call.op = RoomWire::kCall;
        call.view = aliceActor_ * RoomWire::kViewBlock + 1;
        call.name = "Receive_Chat";
        call.target = kOthers;
        call.data = line;
        alice_->Send(call);
        const auto echo = alice_->Echo(milliseconds(2000));
        if (echo)
            watched.slowestEchoMs = std::max<long>(watched.slowestEchoMs, echo->count());
        else
            ++watched.lostEchoes;
        slowdown.Measure();
        bool heard = false;
        const auto until = Clock::now() + milliseconds(2000);
        while (!heard && Clock::now() < until) {
            auto got = bob_->WaitFor(RoomWire::kCallArrived, milliseconds(20));
            if (got && got->data == line) heard = true;
        }
        if (!heard) ++watched.lostLines;
        alice_->Inbox().clear();
        bob_->Pump();
        bob_->Inbox().clear();
        std::this_thread::sleep_for(milliseconds(50));
    }
    worker.join();
    watched.slowdown = slowdown.Most();
    std::printf(
        "[rogue] rounds %d, slowest echo %ld ms (work took up to %.1f times its time), lost echoes %d, lost "
        "lines %d\n",
        watched.rounds, watched.slowestEchoMs, watched.slowdown, watched.lostEchoes, watched.lostLines);
    return watched;
}

// No echo of the attacked server is slower than `slowestMs`, stretched as much as the machine's load stretched work.
void ExpectCalm(const Watched& watched, long slowestMs = 500) {
    EXPECT_EQ(watched.lostEchoes, 0);
    EXPECT_EQ(watched.lostLines, 0);
    EXPECT_LE(watched.slowestEchoMs, slowestMs * watched.slowdown);
}

std::string Random(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A message of the wire, greeted and in a room of its own, that breaks its form in every way the reader must survive.
TEST_F(RogueRoomTest, DamagedMessages) {
    const auto watched = WatchWhile([&] {
        std::mt19937 random(67);
        RoguePeer rogue(address_, "127.0.0.2");
        ASSERT_TRUE(rogue.Connect() && rogue.Greet(9200001, "damaged"));
        Enter(rogue);
        RoomWire::Message call;
        call.op = RoomWire::kCall;
        call.view = aliceActor_ * RoomWire::kViewBlock + 1;
        call.name = "Receive_Chat";
        call.target = kOthers;
        call.data = "x";
        const std::string whole = MessagePack::Encode(call);
        std::vector<std::string> shapes = {
            "",
            std::string(1, '\xc1'),                                                  // a byte no form has
            "\xdd\xff\xff\xff\xff",                                                  // an array of four billion
            "\xdf\xff\xff\xff\xff",                                                  // a map of four billion
            "\x9f\xdb\xff\xff\xff\xff",                                              // a text of four billion
            "\x9f\xc6\xff\xff\xff\xff",                                              // bytes of four billion
            std::string(100000, '\x91'),                                             // nested far too deep
            "\x91\xcb\x7f\xf8\x00\x00\x00\x00\x00\x00",                              // a NaN for the op
            "\x92\xd3\x80\x00\x00\x00\x00\x00\x00\x00\x01",                          // the least 64-bit op
            "\x9f\x0d\xd2\x80\x00\x00\x00\xd2\x80\x00\x00\x00\xd2\xff\xff\xff\xff",  // an echo with absurd actors
            "\x81\xa2op\x0d",                                                        // a map where an array is meant
        };
        for (std::size_t cut = 1; cut < whole.size(); ++cut) shapes.push_back(whole.substr(0, cut));
        for (int i = 0; i < 300; ++i) shapes.push_back(Random(random, 1 + random() % 2000));
        for (int i = 0; i < 300; ++i) {
            std::string flipped = whole;
            flipped[random() % flipped.size()] = static_cast<char>(random());
            shapes.push_back(flipped);
        }
        for (const auto& shape : shapes) {
            rogue.SendBytes(shape);
            rogue.Pump();
        }
        rogue.Pump(milliseconds(300));
        std::printf("[rogue] %zu damaged messages, rogue %s\n", shapes.size(), rogue.Gone() ? "cut" : "kept");
    });
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after damaged messages");
}

// Datagrams that are no connection's: noise, and headers of the network library with nonsense after them.
TEST_F(RogueRoomTest, NoiseOnThePort) {
    const auto watched = WatchWhile([&] {
        std::mt19937 random(6703);
        const ENetAddress server = ParseAddress(address_);
        for (const char* from : {"127.0.0.3", "127.0.0.4"}) {
            ENetAddress local{};
            enet_address_set_host_ip(&local, from);
            ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
            enet_socket_bind(socket, &local);
            for (int i = 0; i < 5000; ++i) {
                std::string bytes = Random(random, 1 + random() % 1400);
                if (i % 3 == 0 && bytes.size() > 4) {
                    bytes[0] = static_cast<char>(0xff);  // the peer id that a connection request carries
                    bytes[1] = static_cast<char>(0xff);
                    bytes[4] = static_cast<char>(0x80 | (random() % 13));
                }
                ENetBuffer buffer{bytes.data(), bytes.size()};
                enet_socket_send(socket, &server, &buffer, 1);
            }
            enet_socket_destroy(socket);
        }
    });
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after noise");
}

// Every request, sent before the greeting, with a wrong ticket, with another version, twice, or out of turn.
TEST_F(RogueRoomTest, OutOfTurn) {
    const auto watched = WatchWhile([&] {
        const std::vector<int> requests = {RoomWire::kJoinLobby,
                                           RoomWire::kLeaveLobby,
                                           RoomWire::kJoinOrCreate,
                                           RoomWire::kJoin,
                                           RoomWire::kRejoin,
                                           RoomWire::kLeave,
                                           RoomWire::kSetRoomProperties,
                                           RoomWire::kSetPlayerProperties,
                                           RoomWire::kSetMaster,
                                           RoomWire::kCreateObject,
                                           RoomWire::kDestroyObject,
                                           RoomWire::kCall,
                                           RoomWire::kEcho,
                                           0,
                                           99,
                                           RoomWire::kWelcome,
                                           RoomWire::kJoined,
                                           RoomWire::kRoomList,
                                           RoomWire::kCallArrived,
                                           RoomWire::kRoomListChanged,
                                           -1,
                                           1 << 30};
        auto everything = [&](RoguePeer& rogue) {
            for (const int op : requests) {
                RoomWire::Message message;
                message.op = op;
                message.name = room_;
                message.room.name = room_;
                message.actor = aliceActor_;
                message.target = kOthers;
                message.view = aliceActor_ * RoomWire::kViewBlock + 1;
                message.properties["k"] = Value(1);
                rogue.Send(message);
                rogue.Pump(milliseconds(2));
            }
        };
        {
            RoguePeer rogue(address_, "127.0.0.5");
            rogue.Connect();
            everything(rogue);  // before any greeting
            rogue.Greet(9200002, "wrongticket", "00");
            everything(rogue);
        }
        {
            RoguePeer rogue(address_, "127.0.0.5");
            rogue.Connect();
            rogue.Greet(9200003, "oldversion", {}, "1");
            everything(rogue);
        }
        {
            RoguePeer rogue(address_, "127.0.0.5");
            rogue.Connect();
            rogue.Greet(9200004, "twice");
            rogue.Greet(9100001, "alice", "00");  // a second greeting, as another member
            rogue.Greet(9200004, std::string(5000, 'n'));
            everything(rogue);  // greeted, in no room
            Enter(rogue);
            everything(rogue);  // in the players' room
            rogue.JoinOrCreate("elsewhere");
            everything(rogue);
            rogue.Pump(milliseconds(300));
        }
    });
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after requests out of turn");
}

// A greeted player in the room who speaks for others, takes roles it was not given and tries to close the room.
TEST_F(RogueRoomTest, ImpostorInTheRoom) {
    RoguePeer rogue(address_, "127.0.0.6");
    ASSERT_TRUE(rogue.Connect() && rogue.Greet(9200005, "impostor"));
    const auto joined = Enter(rogue);
    ASSERT_TRUE(joined);
    int victim = 0;
    for (const auto& player : joined->players)
        if (player.actor != joined->actor && player.actor != joined->master) victim = player.actor;
    const int master = joined->master;
    Breathe(milliseconds(200));
    auto send = [&](RoomWire::Message message) {
        rogue.Send(message);
        rogue.Pump(milliseconds(5));
    };
    RoomWire::Message m;
    m.op = RoomWire::kSetMaster;
    m.actor = joined->actor;
    send(m);
    m.op = RoomWire::kSetRoomProperties;
    m.properties = {};
    m.properties["RoomID"] = Value("stolen");
    m.properties["open"] = Value(false);
    m.properties["visible"] = Value(false);
    send(m);
    for (const int other : {master, victim}) {
        m = {};
        m.op = RoomWire::kSetPlayerProperties;
        m.actor = other;
        m.properties["nick"] = Value("fool");
        send(m);
        m = {};
        m.op = RoomWire::kCreateObject;
        RoomWire::Object object;
        object.view = other * RoomWire::kViewBlock + 2;
        object.path = "Game/MultiPlay/PhotonView_MultiPlay";
        m.objects = List<RoomWire::Object>{object};
        send(m);
        m = {};
        m.op = RoomWire::kRejoin;
        m.name = target_;
        m.actor = other;
        m.secret = 0;
        send(m);
    }
    m = {};
    m.op = RoomWire::kDestroyObject;
    m.view = targetView_;
    send(m);
    m = {};
    m.op = RoomWire::kCall;
    m.view = targetView_;
    m.name = "Receive_Chat";
    m.target = kOthers;
    m.actor = master;  // as if the master had said it
    m.data = "forged";
    send(m);
    if (!live_) {
        bool forgedHeard = false;
        for (int i = 0; i < 50 && !forgedHeard; ++i) {
            if (auto got = bob_->WaitFor(RoomWire::kCallArrived, milliseconds(20)); got && got->data == "forged") {
                forgedHeard = true;
                EXPECT_EQ(got->actor, joined->actor) << "a call came stamped with another sender";
            }
        }
        EXPECT_TRUE(forgedHeard);
        EXPECT_FALSE(alice_->WaitFor(RoomWire::kMasterSwitched, milliseconds(300)))
            << "the impostor took the master role";
        for (auto* player : {alice_.get(), bob_.get()})
            for (const auto& message : player->Inbox()) {
                EXPECT_NE(message.op, RoomWire::kRoomProperties) << "the impostor wrote the room's properties";
                EXPECT_NE(message.op, RoomWire::kPlayerProperties) << "the impostor wrote another's properties";
                EXPECT_NE(message.op, RoomWire::kObjectCreated) << "the impostor made an object in another block";
                EXPECT_NE(message.op, RoomWire::kObjectDestroyed);
            }
    }
    ExpectPlayersUnhurt("after the impostor");
}

// Calls to the room's object under the game's own method names, with payloads that are damaged, huge or of the wrong
// shape: relayed as calls are, they reach the players' handlers.
TEST_F(RogueRoomTest, GarbageForTheGame) {
    const auto watched = WatchWhile([&] {
        std::mt19937 random(6767);
        RoguePeer rogue(address_, "127.0.0.10");
        ASSERT_TRUE(rogue.Connect() && rogue.Greet(9200008, "garbage"));
        ASSERT_TRUE(Enter(rogue));
        const std::vector<std::string> methods = {"Receive_Living", "Receive_PhotonMessage", "Receive_BattleEncount",
                                                  "Receive_Chat",   "Receive_Heartbeat",     ""};
        std::vector<std::string> payloads = {
            "",
            "\xc1",
            "\xdd\xff\xff\xff\xff",
            std::string(50000, '\x91'),
            MessagePack::Encode(std::string(60000, '{')),
            MessagePack::Encode(std::string("{\"a\":[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]}")),
            MessagePack::Encode(std::string("[{\"f\":1e999,\"id\":-1}]"))};
        for (int i = 0; i < 60; ++i) payloads.push_back(Random(random, 1 + random() % 3000));
        int sent = 0;
        for (const auto& method : methods)
            for (const auto& payload : payloads)
                for (const auto target : {RoomTarget::AllViaServer, RoomTarget::Others, RoomTarget::MasterClient}) {
                    RoomWire::Message call;
                    call.op = RoomWire::kCall;
                    call.view = targetView_;
                    call.name = method;
                    call.target = static_cast<int>(target);
                    call.data = payload;
                    rogue.Send(call);
                    rogue.Pump(milliseconds(1));
                    rogue.Inbox().clear();
                    ++sent;
                }
        rogue.Pump(milliseconds(500));
        std::printf("[rogue] %d game calls with garbage, rogue %s\n", sent, rogue.Gone() ? "cut" : "kept");
    });
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after garbage for the game");
}

// Floods of calls, property writes and lobby turns from a player in the room, and rooms made by the score.
TEST_F(RogueRoomTest, Floods) {
    const auto watched = WatchWhile([&] {
        RoguePeer rogue(address_, "127.0.0.7");
        ASSERT_TRUE(rogue.Connect() && rogue.Greet(9200006, "flood"));
        ASSERT_TRUE(Enter(rogue));
        RoomWire::Message call;
        call.op = RoomWire::kCall;
        call.view = targetView_;
        call.name = "Receive_Chat";
        call.target = kEveryone;
        call.data = std::string(30000, 'f');
        const auto until = Clock::now() + milliseconds(3000);
        int sent = 0;
        while (Clock::now() < until && !rogue.Gone()) {
            rogue.Send(call);
            ++sent;
            rogue.Pump();
            rogue.Inbox().clear();
        }
        std::printf("[rogue] %d calls of 30 KB in 3 s, rogue %s\n", sent, rogue.Gone() ? "cut" : "kept");
        RoguePeer lobby(address_, "127.0.0.7");
        ASSERT_TRUE(lobby.Connect() && lobby.Greet(9200007, "rooms"));
        int made = 0;
        for (int i = 0; i < 300 && !lobby.Gone(); ++i) {
            RoomWire::Message make;
            make.op = RoomWire::kJoinOrCreate;
            make.name = "flood-" + std::to_string(i);
            make.room.name = make.name;
            make.room.max = 4;
            for (int k = 0; k < 8; ++k) {
                make.room.properties["k" + std::to_string(k)] = Value(std::string(900, 'p'));
                make.room.lobbyKeys.push_back("k" + std::to_string(k));
            }
            lobby.Send(make);
            if (lobby.WaitFor(RoomWire::kJoined, milliseconds(200))) ++made;
            lobby.Send(RoomWire::kLeave);
            lobby.Send(RoomWire::kJoinLobby);
            lobby.Send(RoomWire::kLeaveLobby);
            lobby.Pump();
            lobby.Inbox().clear();
        }
        std::printf("[rogue] %d rooms made and left\n", made);
    });
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after floods");
}

// Handshakes begun and never finished, greeted connections that join nothing, and a storm of connections that come
// and vanish, from several addresses.
TEST_F(RogueRoomTest, HalfOpenAndStorms) {
    const auto watched = WatchWhile([&] {
        std::vector<std::unique_ptr<RoguePeer>> halfOpen;
        for (int i = 0; i < 600; ++i) {
            auto peer = std::make_unique<RoguePeer>(address_, "127.0.1." + std::to_string(1 + i % 8));
            peer->Connect(milliseconds(0));
            halfOpen.push_back(std::move(peer));
        }
        std::vector<std::unique_ptr<RoguePeer>> idle;
        for (int i = 0; i < 200; ++i) {
            auto peer = std::make_unique<RoguePeer>(address_, "127.0.2." + std::to_string(1 + i % 4));
            if (peer->Connect(milliseconds(300))) peer->Greet(9300000 + i, "idle");
            idle.push_back(std::move(peer));
        }
        int storms = 0;
        for (int i = 0; i < 400; ++i) {
            RoguePeer peer(address_, "127.0.3." + std::to_string(1 + i % 4));
            if (!peer.Connect(milliseconds(300))) continue;
            peer.Greet(9400000 + i % 3, "storm");
            Enter(peer);
            ++storms;
            if (i % 2) peer.Vanish();
        }
        std::printf("[rogue] 600 half-open, %zu idle, %d of 400 storm connections got in\n", idle.size(), storms);
        for (auto& peer : idle) peer->Pump();
    });
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after half-open handshakes and storms");

    // A member whose process ended is let go as soon as what it is sent comes back unreachable and a ping goes
    // unanswered for a moment: held a second, each of a storm's dead members ends the server's reading of everyone's
    // requests with every error about it. However late a loaded machine lets the server see it, the drop can come no
    // sooner than that wait after the member went; the fastest of a few drops shows the wait.
    if (live_) return;
    long fastest = std::numeric_limits<long>::max();
    for (int i = 0; i < 5; ++i) {
        auto gone = std::make_unique<RoguePeer>(address_, "127.0.3.9");
        ASSERT_TRUE(gone->Connect() && gone->Greet(9400100 + i, "gone"));
        std::optional<RoomWire::Message> entered;
        for (const auto until = Clock::now() + milliseconds(10000); !entered && Clock::now() < until;) {
            entered = Enter(*gone);
            if (!entered) Breathe(milliseconds(200));  // a seat that a storm's member still holds
        }
        ASSERT_TRUE(entered) << "no seat for a member that goes";
        const int actor = entered->actor;
        Breathe(milliseconds(100));
        const auto went = Clock::now();
        gone.reset();  // its socket closes without a word
        RoomWire::Message call;
        call.op = RoomWire::kCall;
        call.view = aliceActor_ * RoomWire::kViewBlock + 1;
        call.name = "Receive_Chat";
        call.target = kOthers;
        call.data = "to the one that went";
        alice_->Send(call);
        std::optional<long> dropped;
        for (const auto until = went + milliseconds(10000); !dropped && Clock::now() < until;) {
            alice_->Pump(milliseconds(2));
            alice_->Inbox().clear();
            bob_->Pump(milliseconds(5));
            for (const RoomWire::Message& message : bob_->Inbox())
                if (message.actor == actor &&
                    (message.op == RoomWire::kPlayerLeft || (message.op == RoomWire::kPlayerActive && !message.flag)))
                    dropped = std::chrono::duration_cast<milliseconds>(Clock::now() - went).count();
            bob_->Inbox().clear();
        }
        ASSERT_TRUE(dropped) << "a member whose process ended stays in its room";
        fastest = std::min(fastest, *dropped);
    }
    std::printf("[rogue] the fastest of five dead members was let go after %ld ms\n", fastest);
    EXPECT_LT(fastest, 1000) << "a dead member is held a second or longer";
}

// Players in the room who never read while the room is busy: the server must not hold the others up for them.
TEST_F(RogueRoomTest, SlowReaders) {
    std::vector<std::unique_ptr<RoguePeer>> sleepers;
    for (int i = 0; i < 2; ++i) {
        auto peer = std::make_unique<RoguePeer>(address_, "127.0.0.8");
        ASSERT_TRUE(peer->Connect() && peer->Greet(9500000 + i, "sleeper"));
        ASSERT_TRUE(Enter(*peer));
        sleepers.push_back(std::move(peer));
    }
    const auto watched = WatchWhile([&] {
        RoguePeer talker(address_, "127.0.0.9");
        ASSERT_TRUE(talker.Connect() && talker.Greet(9500009, "talker"));
        ASSERT_TRUE(talker.JoinOrCreate("rogue-watch-2"));
        // What the sleepers are sent grows while they sleep: the room's traffic goes to them too.
        RoomWire::Message call;
        call.op = RoomWire::kCall;
        call.view = targetView_;
        call.name = "Receive_Chat";
        call.target = kEveryone;
        call.data = std::string(4000, 's');
        const auto until = Clock::now() + milliseconds(6000);
        while (Clock::now() < until) {
            sleepers[0]->SendBytes(MessagePack::Encode(call));  // sends, never reads
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after slow readers");
}

// A rogue that keeps talking is the heir by the rule while the real master is silent, as a process stopped for a while
// is, and does none of the master's work: the role goes back to the real master once it has spoken again for a few
// seconds, and the rogue cannot take it while the master speaks. Should the master's place go meanwhile, the role goes
// on as from a master that left, to the player present the longest, rather than stay with the rogue.
TEST_F(RogueRoomTest, AnHeirThatKeepsTalking) {
    if (live_) GTEST_SKIP() << "needs a master of its own to silence";
    RoguePeer rogue(address_, "127.0.0.14");
    ASSERT_TRUE(rogue.Connect() && rogue.Greet(9200016, "heir"));
    const auto entered = Enter(rogue);
    ASSERT_TRUE(entered);
    const int heir = entered->actor;
    ASSERT_GT(heir, bobActor_);
    // Each speaks five times a second, the master only when it is not held silent; every switch Bob is told is kept.
    std::vector<int> switches;
    const auto speak = [&](RoguePeer& who) {
        RoomWire::Message call;
        call.op = RoomWire::kCall;
        call.view = targetView_;
        call.name = "Receive_Living";
        call.target = kOthers;
        who.Send(call);
    };
    const auto until = [&](RoguePeer* master, const std::function<bool()>& done, milliseconds most) {
        const auto end = Clock::now() + most;
        while (!done() && Clock::now() < end) {
            for (RoguePeer* who : {bob_.get(), &rogue, master})
                if (who) speak(*who);
            for (RoguePeer* who : {alice_.get(), bob_.get(), &rogue}) who->Pump(milliseconds(60));
            while (auto switched = bob_->WaitFor(RoomWire::kMasterSwitched, milliseconds(0)))
                switches.push_back(switched->actor);
            alice_->Inbox().clear();
            rogue.Inbox().clear();
        }
        return done();
    };
    const auto masterIs = [&](int actor) {
        return [&, actor] { return !switches.empty() && switches.back() == actor; };
    };

    ASSERT_TRUE(until(nullptr, masterIs(heir), milliseconds(20000))) << "the rogue is the heir by the rule";
    const auto back = Clock::now();
    ASSERT_TRUE(until(alice_.get(), masterIs(aliceActor_), milliseconds(6000)))
        << "the master that speaks again did not get its role back";
    EXPECT_GE(Clock::now() - back, milliseconds(2500)) << "what it sent while silent comes first";
    RoomWire::Message take;
    take.op = RoomWire::kSetMaster;
    take.actor = heir;
    rogue.Send(take);
    EXPECT_TRUE(rogue.WaitFor(RoomWire::kRefused)) << "the rogue takes the role from a master that speaks";

    // Silent again, until its place is given up, here by its player's entry from a new process: a newcomer, which
    // knows nothing of the room yet, is not made the master, and the rogue does not stay it.
    ASSERT_TRUE(until(nullptr, masterIs(heir), milliseconds(20000)));
    RoguePeer again(address_);
    ASSERT_TRUE(again.Connect() && again.Greet(9100001, "alice"));
    const auto reentered = again.JoinOrCreate(room_);
    ASSERT_TRUE(reentered);
    EXPECT_NE(reentered->actor, aliceActor_);
    EXPECT_EQ(reentered->master, bobActor_);
    ASSERT_TRUE(until(&again, masterIs(bobActor_), milliseconds(1000)));
    until(&again, [] { return false; }, milliseconds(4000));
    EXPECT_EQ(switches.back(), bobActor_) << "the role went to the newcomer or back to the rogue";
}

// One player makes rooms with the longest time-to-live from one address after another and drops out of each: its
// dropped places must not hold rooms standing for it, or it closes the server to every other player.
TEST_F(RogueRoomTest, RoomsHeldByTheDropped) {
    int made = 0, refused = 0;
    const auto watched = WatchWhile([&] {
        for (int i = 0; i < 4 * 70; ++i) {
            // Live, from the players' own address, as a program on their machine would.
            const std::string from = live_ ? "127.0.0.1" : "127.0.0." + std::to_string(12 + i / 70);
            RoguePeer rogue(address_, from);
            if (!rogue.Connect() || !rogue.Greet(9200012, "hoarder")) continue;
            RoomWire::Message make;
            make.op = RoomWire::kJoinOrCreate;
            make.name = "hoard-" + std::to_string(i);
            make.room.name = make.name;
            make.room.max = 4;
            make.room.ttl = std::numeric_limits<int>::max();
            rogue.Send(make);
            if (rogue.WaitFor(RoomWire::kJoined, milliseconds(1000)))
                ++made;
            else
                ++refused;
            rogue.Vanish();
        }
    });
    ExpectCalm(watched);
    std::printf("[rogue] %d rooms made, %d refused\n", made, refused);
    // Past the time in which the server notices a silent peer.
    Breathe(milliseconds(13000));
    RoguePeer neighbour(address_, live_ ? "127.0.0.1" : "127.0.0.12");
    ASSERT_TRUE(neighbour.Connect() && neighbour.Greet(9200013, "neighbour"));
    EXPECT_TRUE(neighbour.JoinOrCreate("a-room-of-my-own")) << "a player of the hoarder's address cannot make a room";
    RoguePeer stranger(address_, "127.0.0.1");
    ASSERT_TRUE(stranger.Connect() && stranger.Greet(9200014, "stranger"));
    EXPECT_TRUE(stranger.JoinOrCreate("another-room")) << "nobody can make a room any more";
    ExpectPlayersUnhurt("after the hoard");
}

// The Internet checksum of an IP header or an ICMP message.
uint16_t Checksum(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (size % 2) sum += static_cast<uint32_t>(bytes[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return htons(static_cast<uint16_t>(~sum));
}

// Tells the server, as the system of a machine whose port has closed would, that what it sent from `serverPort` to
// `player` came back unreachable. Anyone who can send a datagram to the server can send this. False without the right
// to send raw packets.
bool ForgeUnreachable(const ENetAddress& server, const ENetAddress& player) {
    const int out = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    if (out < 0) return false;
    struct {
        icmphdr icmp;
        iphdr ip;
        udphdr udp;
    } forged{};
    forged.ip.version = 4;
    forged.ip.ihl = 5;
    forged.ip.tot_len = htons(sizeof forged.ip + sizeof forged.udp + 40);
    forged.ip.ttl = 64;
    forged.ip.protocol = IPPROTO_UDP;
    forged.ip.saddr = server.host;
    forged.ip.daddr = player.host;
    forged.ip.check = Checksum(&forged.ip, sizeof forged.ip);
    forged.udp.source = htons(server.port);
    forged.udp.dest = htons(player.port);
    forged.udp.len = htons(sizeof forged.udp + 40);
    forged.icmp.type = ICMP_DEST_UNREACH;
    forged.icmp.code = ICMP_PORT_UNREACH;
    forged.icmp.checksum = Checksum(&forged, sizeof forged);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = server.host;
    const bool sent = sendto(out, &forged, sizeof forged, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0;
    close(out);
    return sent;
}

// Port-unreachable errors forged for a player who is still there: the server must not take the player for a process
// that ended, and the player keeps its place and hears the room as before.
TEST_F(RogueRoomTest, ForgedUnreachablePorts) {
    ENetAddress bob{};
    ASSERT_EQ(enet_socket_get_address(bob_->Host()->socket, &bob), 0);
    enet_address_set_host_ip(&bob, "127.0.0.1");
    int refused = 0;
    const auto watched = WatchWhile([&] {
        for (int i = 0; i < 10 && !refused; ++i) {
            if (!ForgeUnreachable(ParseAddress(address_), bob)) refused = errno;
            std::this_thread::sleep_for(milliseconds(300));
        }
    });
    if (refused) GTEST_SKIP() << "raw packets cannot be sent here: " << std::strerror(refused);
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after forged unreachable ports");
}

// Sends the server, from `player`'s address and port, the network library's word that a connection ends, for every
// connection slot and session it may be the player's: it needs no reply, so anyone who can write that address on a
// datagram can send it. False without the right to send raw packets.
bool ForgeDisconnects(const ENetAddress& server, const ENetAddress& player) {
    const int out = socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
    if (out < 0) return false;
    struct [[gnu::packed]] {
        iphdr ip;
        udphdr udp;
        enet_uint16 peer;
        enet_uint16 sentTime;
        ENetProtocolDisconnect disconnect;
    } forged{};
    forged.ip.version = 4;
    forged.ip.ihl = 5;
    forged.ip.tot_len = htons(sizeof forged);
    forged.ip.ttl = 64;
    forged.ip.protocol = IPPROTO_UDP;
    forged.ip.saddr = player.host;
    forged.ip.daddr = server.host;
    forged.udp.source = htons(player.port);
    forged.udp.dest = htons(server.port);
    forged.udp.len = htons(sizeof forged - sizeof forged.ip);
    forged.disconnect.header.command = static_cast<enet_uint8>(
        static_cast<int>(ENET_PROTOCOL_COMMAND_DISCONNECT) | static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED));
    forged.disconnect.header.channelID = 0xFF;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = server.host;
    bool sent = true;
    for (int session = 0; session < 4 && sent; ++session)
        for (int slot = 0; slot < 1024 && sent; ++slot) {
            forged.peer = htons(static_cast<enet_uint16>(slot | session << ENET_PROTOCOL_HEADER_SESSION_SHIFT |
                                                         ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
            forged.ip.check = 0;
            forged.ip.check = Checksum(&forged.ip, sizeof forged.ip);
            sent = sendto(out, &forged, sizeof forged, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0;
        }
    close(out);
    return sent;
}

// Words that a player's connection ends, forged from the player's own address and port: the server must not let the
// player go while it still answers, and the player keeps its place and hears the room as before.
TEST_F(RogueRoomTest, ForgedDisconnects) {
    ENetAddress bob{};
    ASSERT_EQ(enet_socket_get_address(bob_->Host()->socket, &bob), 0);
    enet_address_set_host_ip(&bob, "127.0.0.1");
    int refused = 0;
    const auto watched = WatchWhile([&] {
        for (int i = 0; i < 3 && !refused; ++i) {
            if (!ForgeDisconnects(ParseAddress(address_), bob)) refused = errno;
            std::this_thread::sleep_for(milliseconds(500));
        }
    });
    if (refused) GTEST_SKIP() << "raw packets cannot be sent here: " << std::strerror(refused);
    ExpectCalm(watched);
    ExpectPlayersUnhurt("after forged disconnects");
}

// The same words forged for a player who only looks at the lobby, as one does on the friends screen: it must keep
// its connection and be told of the rooms as before.
TEST_F(RogueRoomTest, ForgedDisconnectsOfALobbyMember) {
    RoguePeer looker(address_);
    ASSERT_TRUE(looker.Connect() && looker.Greet(9100005, "looker"));
    looker.Send(RoomWire::kJoinLobby);
    ASSERT_TRUE(looker.WaitFor(RoomWire::kLobbyJoined));
    ENetAddress at{};
    ASSERT_EQ(enet_socket_get_address(looker.Host()->socket, &at), 0);
    enet_address_set_host_ip(&at, "127.0.0.1");
    std::atomic<int> refused{0};
    std::atomic<bool> done{false};
    std::thread forger([&] {
        for (int i = 0; i < 3 && !refused; ++i) {
            if (!ForgeDisconnects(ParseAddress(address_), at)) refused = errno;
            std::this_thread::sleep_for(milliseconds(500));
        }
        done = true;
    });
    // It answers what the server asks of it meanwhile, as a player's game does every frame.
    while (!done) looker.Pump(milliseconds(10));
    forger.join();
    if (refused) GTEST_SKIP() << "raw packets cannot be sent here: " << std::strerror(refused);
    // Past the time in which the server lets go a peer that did not answer.
    looker.Pump(milliseconds(1000));
    ASSERT_FALSE(looker.Gone()) << "the lobby member was let go";
    looker.Inbox().clear();
    EXPECT_TRUE(looker.Echo()) << "the lobby member is not answered";
    RoguePeer maker(address_);
    ASSERT_TRUE(maker.Connect() && maker.Greet(9100006, "maker"));
    ASSERT_TRUE(maker.JoinOrCreate("made-after-the-forgery"));
    bool told = false;
    const auto until = Clock::now() + milliseconds(3000);
    while (!told && Clock::now() < until) {
        const auto changed = looker.WaitFor(RoomWire::kRoomListChanged, milliseconds(50));
        if (!changed) continue;
        for (const auto& room : changed->rooms) told = told || room.name == "made-after-the-forgery";
    }
    EXPECT_TRUE(told) << "the lobby member is no longer told of new rooms";
    ExpectPlayersUnhurt("after disconnects forged for a lobby member");
}

// One player who enters the players' room on two connections, and again after each drop.
TEST_F(RogueRoomTest, SeatsHeldByOnePlayer) {
    std::vector<std::unique_ptr<RoguePeer>> connections;
    int entered = 0;
    for (int i = 0; i < 6; ++i) {
        auto rogue = std::make_unique<RoguePeer>(address_, "127.0.0.13");
        ASSERT_TRUE(rogue->Connect() && rogue->Greet(9200015, "seats"));
        if (Enter(*rogue)) ++entered;
        rogue->Vanish();
        connections.push_back(std::move(rogue));
        Breathe(milliseconds(100));
    }
    std::printf("[rogue] entered %d times\n", entered);
    RoguePeer friendOfTheTwo(address_);
    ASSERT_TRUE(friendOfTheTwo.Connect() && friendOfTheTwo.Greet(9100004, "friend"));
    EXPECT_TRUE(friendOfTheTwo.JoinOrCreate(room_)) << "the players' room has no seat left for their friend";
}

}  // namespace
