// Peers that break the room server's rules, each ten times what once took a room or the server down. Each case counts
// what the server did with it and how long honest players waited meanwhile, and reads the server's memory in a process
// of its own; the budget of each is 100 ms and 64 MB.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fmt/format.h>

#include <fstream>

#include "room_bots.h"
#include "support/silent_peer.h"
#include "support/udp_blip.h"

namespace {

using namespace room_bench;

constexpr int kTimes = 10;
constexpr std::size_t kForty = 40 * 1024;

double ResidentMegabytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// A bot greeted and nothing more.
std::unique_ptr<Bot> Greeted(const std::string& address) {
    auto bot = std::make_unique<Bot>();
    if (!bot->link.Open(address)) throw std::runtime_error("no link");
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!bot->connected && Clock::now() < end) bot->Poll();
    bot->Send(RoomGreeting("rogue"));
    if (!bot->Await(kWelcome)) throw std::runtime_error("no welcome");
    return bot;
}

// An honest player's way in: greeted, in the lobby, its list there.
double HonestEntry(const std::string& address) {
    const auto start = Clock::now();
    auto bot = Greeted(address);
    bot->Send({.op = kJoinLobby});
    if (!bot->Await(kLobbyJoined) || !bot->Await(kRoomList)) return -1;
    return Milliseconds(start);
}

// Three players in each of ten rooms write 40 kB player properties; a newcomer to each room then gets its entry.
void HostileRoomProperties(benchmark::State& state) {
    ServerProcess server;
    const double before = server.PeakMegabytes();
    std::vector<std::unique_ptr<Bot>> writers, newcomers;
    double entries = 0, refused = 0, refusedIn = 0, slowestEntry = 0;
    for (auto _ : state) {
        for (int room = 0; room < kTimes; ++room)
            for (int n = 0; n < 3; ++n) {
                writers.push_back(std::make_unique<Bot>());
                writers.back()->Enter(server.Address(), fmt::format("room{}", room));
            }
        const auto start = Clock::now();
        for (auto& bot : writers)
            bot->Send({.op = kSetPlayerProperties,
                       .actor = bot->actor,
                       .properties = {{"P", Value(std::string(kForty, 'x'))}}});
        for (auto& bot : writers) refused += bot->Await(kRefused);
        refusedIn = Milliseconds(start);
        for (int room = 0; room < kTimes; ++room) {
            newcomers.push_back(Greeted(server.Address()));
            const std::string name = fmt::format("room{}", room);
            const auto asked = Clock::now();
            newcomers.back()->Send({.op = kJoin, .name = name});
            entries += newcomers.back()->Await(kJoined);
            slowestEntry = std::max(slowestEntry, Milliseconds(asked));
        }
    }
    state.counters["writes_refused"] = refused;
    state.counters["refused_in_ms"] = refusedIn;
    state.counters["entries"] = entries;
    state.counters["slowest_entry_ms"] = slowestEntry;
    state.counters["server_grew_MB"] = server.PeakMegabytes() - before;
}
BENCHMARK(HostileRoomProperties)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ten rooms asked for with three 40 kB lobby-listed properties each, and 150 rooms at their budget, as many bytes for
// the lobby as the ten would have been: a player in the lobby sees them all.
void HostileLobbyList(benchmark::State& state) {
    // All from one address, which may otherwise hold only 144 connections and 64 rooms that stand.
    ServerProcess server({.peersPerAddress = 200, .roomsPerAddress = 160});
    const double before = server.PeakMegabytes();
    std::vector<std::unique_ptr<Bot>> makers;
    double listed = 0, pages = 0, waited = 0;
    for (auto _ : state) {
        const auto make = [&](const std::string& name, ValueMap properties) {
            makers.push_back(Greeted(server.Address()));
            Message create{.op = kJoinOrCreate, .name = name};
            create.room = Room{.name = name, .max = 4, .properties = std::move(properties)};
            for (const auto& [key, value] : create.room.properties) create.room.lobbyKeys.Add(key);
            makers.back()->Send(create);
        };
        for (int room = 0; room < 15 * kTimes; ++room)
            make(fmt::format("full{}", room), {{"AreaID", std::string(kRoomPropertyBytes - 16, 'x')}});
        for (auto& maker : makers) maker->Await(kJoined);
        // Larger than a message may be: the client's own link does not even send them, and the server would not take
        // them in.
        for (int room = 0; room < kTimes; ++room) {
            ValueMap big;
            for (const char* key : {"AreaID", "RoomName", "UserIDList"}) big[key] = std::string(kForty, 'x');
            make(fmt::format("big{}", room), std::move(big));
        }
        auto lobby = Greeted(server.Address());
        const auto start = Clock::now();
        lobby->Send({.op = kJoinLobby});
        bool more = true;
        while (more) {
            lobby->Poll();
            const auto page = std::ranges::find_if(lobby->inbox, [](const Message& m) { return m.op == kRoomList; });
            if (page == lobby->inbox.end()) {
                if (Milliseconds(start) > 10000) break;
                continue;
            }
            listed += page->rooms.Count();
            more = page->flag;
            ++pages;
            lobby->inbox.erase(page);
        }
        waited = Milliseconds(start);
    }
    state.counters["rooms_listed"] = listed;
    state.counters["pages"] = pages;
    state.counters["list_ms"] = waited;
    state.counters["server_grew_MB"] = server.PeakMegabytes() - before;
}
BENCHMARK(HostileLobbyList)->Iterations(1)->Unit(benchmark::kMillisecond);

// Four hundred connections from one address, each sending a datagram of 256 kB, four times the largest message, with
// the library's own limits as a rogue keeps them; an honest player comes in from another address meanwhile.
void HostileConnections(benchmark::State& state) {
    constexpr int kRogues = 40 * kTimes;
    ServerProcess server;
    UdpBlip other(server.Address(), "127.0.0.2");
    const double before = server.PeakMegabytes();
    double honest = 0, connected = 0;
    enet_initialize();
    ENetAddress target{};
    enet_address_set_host(&target, "127.0.0.1");
    target.port = static_cast<enet_uint16>(std::stoi(other.Address().substr(other.Address().rfind(':') + 1)));
    ENetHost* rogues = enet_host_create(nullptr, kRogues, 1, 0, 0);
    for (auto _ : state) {
        std::vector<ENetPeer*> peers;
        for (int n = 0; n < kRogues; ++n) peers.push_back(enet_host_connect(rogues, &target, 1, 0));
        const auto until = Clock::now() + std::chrono::seconds(3);
        std::vector<bool> sent(kRogues);
        while (Clock::now() < until) {
            ENetEvent event;
            while (enet_host_service(rogues, &event, 1) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                if (event.type != ENET_EVENT_TYPE_CONNECT) continue;
                ++connected;
                const std::string big(256 * 1024, '\x90');
                enet_peer_send(event.peer, 0, enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_RELIABLE));
            }
        }
        honest = HonestEntry(server.Address());
    }
    enet_host_destroy(rogues);
    state.counters["rogues_connected"] = connected;
    state.counters["honest_entry_ms"] = honest;
    state.counters["server_grew_MB"] = server.PeakMegabytes() - before;
}
BENCHMARK(HostileConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

// 2,540 connections from one address that greet and then only answer pings; an honest player from another comes in.
void HostileIdleSlots(benchmark::State& state) {
    ServerProcess server;
    UdpBlip other(server.Address(), "127.0.0.2");
    const double before = server.PeakMegabytes();
    std::vector<std::unique_ptr<Bot>> idle;
    double honest = 0, greeted = 0;
    for (auto _ : state) {
        for (int n = 0; n < 254 * kTimes; ++n) {
            auto bot = std::make_unique<Bot>();
            if (!bot->link.Open(other.Address())) continue;
            idle.push_back(std::move(bot));
        }
        const auto until = Clock::now() + std::chrono::seconds(3);
        while (Clock::now() < until)
            for (auto& bot : idle) {
                const bool was = bot->connected;
                bot->Poll();
                if (!was && bot->connected) bot->Send(RoomGreeting("rogue"));
            }
        for (auto& bot : idle)
            greeted += std::ranges::any_of(bot->inbox, [](const Message& m) { return m.op == kWelcome; });
        honest = HonestEntry(server.Address());
    }
    state.counters["greeted"] = greeted;
    state.counters["honest_entry_ms"] = honest;
    state.counters["server_grew_MB"] = server.PeakMegabytes() - before;
}
BENCHMARK(HostileIdleSlots)->Iterations(1)->Unit(benchmark::kMillisecond);

// A master asks for 10,230 room objects of a screen's template; a client of the game joins its room.
void HostileRoomObjects(benchmark::State& state) {
    sandbox::RoomServer server{{}};
    RoomClient::AllowRoomObject("Game/MultiPlay/PhotonView_MultiPlay");
    Bot master;
    master.Enter(server.Address(), "objects");
    for (int n = 0; n < 1023 * kTimes; ++n) {
        Message made{.op = kCreateObject};
        made.objects.Add(Object{.view = 1000 + 2 + n, .path = "UI/Equipment/Equipment"});
        master.Send(made);
    }
    master.Send({.op = kEcho});
    master.Await(kEchoed);
    RoomClient::SetAddress(server.Address());
    const RoomWire::Message greeting = RoomGreeting("");
    RoomClient::SetAuthValues(greeting.secret, greeting.data);
    RoomClient::Connect("20400");
    const auto until = [](const std::function<bool()>& holds) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!holds() && Clock::now() < end) RoomClient::Pump();
    };
    until([] { return RoomClient::IsConnectedAndReady(); });
    const double before = ResidentMegabytes(getpid());
    double joined = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RoomClient::JoinRoom("objects");
        until([] { return RoomClient::IsInRoom(); });
        joined = Milliseconds(start);
    }
    int made = 0;
    for (int view = 1001; view < 1001 + kMaxObjectsPerRoom + 1; ++view) made += !!RoomClient::FindRoomObject(view);
    state.counters["objects_made"] = made;
    state.counters["entry_ms"] = joined;
    state.counters["client_grew_MB"] = ResidentMegabytes(getpid()) - before;
    RoomClient::Disconnect();
}
BENCHMARK(HostileRoomObjects)->Iterations(1)->Unit(benchmark::kMillisecond);

// Ten rooms, each with a writer of 40 kB calls at the pace its share allows and eight members that take nothing, for
// five seconds; ten times a room whose eight silent members took the server from 37 to 186 MB in twelve seconds.
void HostileSilentMembers(benchmark::State& state) {
    ServerProcess server;
    const double before = server.PeakMegabytes();
    std::vector<std::unique_ptr<Bot>> writers;
    std::vector<std::unique_ptr<SilentPeer>> silent;
    double sent = 0;
    for (auto _ : state) {
        for (int room = 0; room < kTimes; ++room) {
            const std::string name = fmt::format("room{}", room);
            writers.push_back(Greeted(server.Address()));
            writers.back()->Send(
                {.op = kJoinOrCreate, .name = name, .room = Room{.name = name, .max = kMaxRoomPlayers, .ttl = 1000}});
            if (!writers.back()->Await(kJoined)) throw std::runtime_error("no room");
            Message made{.op = kCreateObject};
            made.objects.Add(Object{.view = kViewBlock + 1, .path = "x"});
            writers.back()->Send(made);
            for (int n = 0; n < 8; ++n) silent.push_back(std::make_unique<SilentPeer>(server.Address(), name));
        }
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            for (auto& writer : writers) {
                writer->Send({.op = kCall,
                              .target = static_cast<int>(RoomTarget::Others),
                              .view = kViewBlock + 1,
                              .name = "Receive_Big",
                              .data = Bytes(kForty, 'x')});
                ++sent;
                writer->Poll();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    state.counters["calls_sent"] = sent;
    state.counters["server_grew_MB"] = server.PeakMegabytes() - before;
}
BENCHMARK(HostileSilentMembers)->Iterations(1)->Unit(benchmark::kMillisecond);

// 450 lobby members that take nothing while thirty rooms with 7 kB of lobby-listed properties stand and another room
// comes and goes every millisecond, for five seconds: the list changes each time. 150 such members took the server
// from 71 to 195 MB in twelve seconds; ten times as many would not find a free connection, so these are as many as
// three addresses' shares let in beside the rooms' makers.
void HostileLobbySitters(benchmark::State& state) {
    ServerProcess server;
    std::vector<std::unique_ptr<Bot>> makers;
    ValueMap listed;
    for (int n = 0; n < 7; ++n) listed[fmt::format("K{}", n)] = std::string(1000, 'v');
    for (int room = 0; room < 30; ++room) {
        makers.push_back(Greeted(server.Address()));
        Message create{.op = kJoinOrCreate, .name = fmt::format("listed{}", room)};
        create.room = Room{.name = create.name, .max = 4, .properties = listed};
        for (const auto& [key, value] : listed) create.room.lobbyKeys.Add(key);
        makers.back()->Send(create);
    }
    for (auto& maker : makers) maker->Await(kJoined);
    const double before = server.PeakMegabytes();
    std::vector<std::unique_ptr<SilentPeer>> silent;
    double churns = 0, seen = 0, cut = 0;
    for (auto _ : state) {
        for (int address = 0; address < 3; ++address)
            for (int n = 0; n < 150; ++n) try {
                    silent.push_back(std::make_unique<SilentPeer>(server.Address(), "",
                                                                  fmt::format("127.0.1.{}", address + 1).c_str()));
                } catch (const std::runtime_error&) {
                    ++cut;  // over its address's share before it was in
                }
        auto churn = Greeted(server.Address());
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until) {
            churn->Send({.op = kJoinOrCreate, .name = "churn", .room = Room{.name = "churn", .max = 4}});
            churn->Send({.op = kLeave});
            churn->Poll();
            ++churns;
            // Within its own share, which a churn as fast as the network takes would soon be over.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto lobby = Greeted(server.Address());
        lobby->Send({.op = kJoinLobby});
        const auto start = Clock::now();
        for (bool more = true; more && Milliseconds(start) < 10000;) {
            lobby->Poll();
            const auto page = std::ranges::find_if(lobby->inbox, [](const Message& m) { return m.op == kRoomList; });
            if (page == lobby->inbox.end()) continue;
            seen += page->rooms.Count();
            more = page->flag;
            lobby->inbox.erase(page);
        }
    }
    state.counters["churns"] = churns;
    state.counters["sitters_cut_coming_in"] = cut;
    state.counters["rooms_a_newcomer_sees"] = seen;
    state.counters["server_grew_MB"] = server.PeakMegabytes() - before;
}
BENCHMARK(HostileLobbySitters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
