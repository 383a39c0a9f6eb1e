// The room server's lobby at scale: a newcomer's whole list among thousands of rooms, and many lobby members while
// rooms come, go and write what they list. The budgets: a whole list of 2,000 rooms within 500 ms, the server's own
// turn for a message within 10 ms at the 99th percentile, and a lobby member sent no more than what changed.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fmt/format.h>

#include <functional>
#include <map>

#include "room_bots.h"

namespace {

using namespace room_bench;

// Many peers on one socket of the network library: thousands of players without a thread each.
class Crowd {
public:
    Crowd(const std::string& server, int size) : m_size(size) {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        m_host = enet_host_create(nullptr, static_cast<std::size_t>(size), 1, 0, 0);
        if (!m_host) throw std::runtime_error("no host for a crowd");
        // They come a wave at a time, as players do: connections still being made may hold only a quarter of the
        // server's slots, and thousands asked for in one instant would push their own oldest out.
        int connected = 0;
        for (int wave = 0; wave < size; wave += kWave) {
            for (int n = wave; n < std::min(size, wave + kWave); ++n) {
                ENetPeer* peer = enet_host_connect(m_host, &address, 1, 0);
                peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(n));
                m_peers.push_back(peer);
            }
            const int wanted = std::min(size, wave + kWave);
            Serve([&](int, Message&&) {}, [&](int) { ++connected; }, [&] { return connected == wanted; });
            if (connected < wanted) throw std::runtime_error("a crowd did not connect");
        }
        for (int n = 0; n < size; ++n) Send(n, RoomGreeting(fmt::format("User_{}", n)));
        int welcomed = 0;
        Serve([&](int, Message&& message) { welcomed += message.op == kWelcome; }, nullptr,
              [&] { return welcomed == size; });
        if (welcomed < size) throw std::runtime_error("a crowd was not greeted");
    }
    ~Crowd() { enet_host_destroy(m_host); }

    void Send(int n, const Message& message) {
        const Bytes bytes = MessagePack::Encode(message);
        m_sent += static_cast<int64_t>(bytes.size());
        enet_peer_send(m_peers[static_cast<std::size_t>(n)], 0,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }

    // Takes in what arrives until `done` holds, for a minute at most.
    void Serve(const std::function<void(int, Message&&)>& received, const std::function<void(int)>& connected,
               const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (!done() && Clock::now() < end) Take(received, connected, 1);
    }

    void Take(const std::function<void(int, Message&&)>& received, const std::function<void(int)>& connected,
              enet_uint32 wait) {
        ENetEvent event;
        enet_host_flush(m_host);
        for (int served = enet_host_service(m_host, &event, wait); served > 0;
             served = enet_host_check_events(m_host, &event)) {
            const int n = static_cast<int>(reinterpret_cast<intptr_t>(event.peer->data));
            if (event.type == ENET_EVENT_TYPE_CONNECT && connected) connected(n);
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            m_received += static_cast<int64_t>(event.packet->dataLength);
            received(n, MessagePack::Decode<Message>(std::string_view(reinterpret_cast<const char*>(event.packet->data),
                                                                      event.packet->dataLength)));
            enet_packet_destroy(event.packet);
        }
    }

    int Size() const { return m_size; }
    int64_t Received() const { return m_received; }

private:
    static constexpr int kWave = 250;
    int m_size;
    ENetHost* m_host = nullptr;
    std::vector<ENetPeer*> m_peers;
    int64_t m_sent = 0;
    int64_t m_received = 0;
};

sandbox::RoomServer::Options ManyRooms(int rooms) {
    // Thousands greet from one address, which takes longer than a connection may stand idle.
    return {.idleMilliseconds = 10 * 60 * 1000,
            .rooms = rooms,
            .peersPerAddress = 4000,
            .ungreetedPerAddress = 4000,
            .roomsPerAddress = rooms,
            .mostRooms = rooms};
}

// Each of the crowd makes a room that lists what the game lists: its area, name, id and players.
void MakeRooms(Crowd& makers) {
    for (int n = 0; n < makers.Size(); ++n) {
        Message create{.op = kJoinOrCreate, .name = fmt::format("TALVIK_MASTER_A{}_P{}_M0", n % 40, 1000 + n)};
        create.room = Room{.name = create.name,
                           .max = 4,
                           .ttl = 1000,
                           .properties = {{"AreaID", std::to_string(n % 40)},
                                          {"RoomName", "TALVIK_MASTER"},
                                          {"RoomID", int64_t{5000 + n}},
                                          {"UserIDList", fmt::format("{},", 1000 + n)}}};
        for (const char* key : {"AreaID", "RoomName", "RoomID", "UserIDList"}) create.room.lobbyKeys.Add(key);
        makers.Send(n, create);
    }
    int joined = 0, failed = 0, code = 0;
    makers.Serve(
        [&](int, Message&& message) {
            joined += message.op == kJoined;
            if (message.op == kCreateFailed || message.op == kJoinFailed || message.op == kRefused) {
                ++failed;
                code = message.code;
            }
        },
        nullptr, [&] { return joined + failed == makers.Size(); });
    if (joined < makers.Size())
        throw std::runtime_error(
            fmt::format("{} of {} rooms made, {} failed ({})", joined, makers.Size(), failed, code));
}

// 2,000 rooms stand; twenty newcomers, one after another, each take the lobby's whole list.
void LobbyOfThousandsOfRooms(benchmark::State& state) {
    constexpr int kRooms = 2000;
    constexpr int kNewcomers = 20;
    ServerProcess server(ManyRooms(kRooms));
    Crowd makers(server.Address(), kRooms);
    MakeRooms(makers);
    Crowd newcomers(server.Address(), kNewcomers);
    std::vector<double> times;
    double pages = 0, listed = 0;
    const double processor = server.ProcessorSeconds();
    for (auto _ : state) {
        for (int n = 0; n < kNewcomers; ++n) {
            const auto start = Clock::now();
            newcomers.Send(n, {.op = kJoinLobby});
            bool whole = false;
            newcomers.Serve(
                [&](int, Message&& message) {
                    if (message.op != kRoomList) return;
                    ++pages;
                    listed += message.rooms.Count();
                    whole = !message.flag;
                },
                nullptr, [&] { return whole; });
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            makers.Take([](int, Message&&) {}, nullptr, 0);
        }
    }
    const sandbox::RoomServer::Timing own = server.Timing();
    state.counters["rooms"] = kRooms;
    state.counters["listed_each"] = listed / kNewcomers;
    state.counters["pages_each"] = pages / kNewcomers;
    state.counters["list_median_ms"] = Percentile(times, 0.5);
    state.counters["list_most_ms"] = Percentile(times, 1.0);
    state.counters["list_bytes_each"] = static_cast<double>(newcomers.Received()) / kNewcomers;
    state.counters["server_cpu_ms_each"] = 1000 * (server.ProcessorSeconds() - processor) / kNewcomers;
    state.counters["server_turn_p99_ms"] = own.messageP99 / 1000;
    state.counters["server_turn_cpu_p99_ms"] = own.turnProcessorP99 / 1000;
    state.counters["server_MB"] = server.PeakMegabytes();
}
BENCHMARK(LobbyOfThousandsOfRooms)->Iterations(1)->Unit(benchmark::kMillisecond);

// 500 rooms and 200 lobby members for 10 s, while a room comes and another goes every 50 ms and the rooms' masters
// write a lobby-listed key 200 times a second in all. Each member's list ends as the server's, and what each was sent
// is set beside what changed.
void LobbyMembersWhileRoomsChange(benchmark::State& state) {
    constexpr int kRooms = 500;
    constexpr int kMembers = 200;
    constexpr int kSeconds = 10;
    ServerProcess server(ManyRooms(2 * kRooms));
    Crowd makers(server.Address(), kRooms);
    MakeRooms(makers);
    Crowd members(server.Address(), kMembers);
    std::vector<std::map<std::string, Room>> lists(kMembers);
    std::vector<bool> whole(kMembers);
    const auto take = [&](int n, Message&& message) {
        if (message.op == kRoomList) whole[static_cast<std::size_t>(n)] = !message.flag;
        if (message.op != kRoomList && message.op != kRoomListChanged) return;
        for (Room& room : message.rooms) {
            if (room.visible)
                lists[static_cast<std::size_t>(n)][room.name] = std::move(room);
            else
                lists[static_cast<std::size_t>(n)].erase(room.name);
        }
    };
    for (int n = 0; n < kMembers; ++n) members.Send(n, {.op = kJoinLobby});
    members.Serve(take, nullptr, [&] { return std::ranges::all_of(whole, std::identity{}); });
    const int64_t before = members.Received();
    const double processor = server.ProcessorSeconds();
    int writes = 0, comings = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(kSeconds);
        int64_t ticks = 0;
        while (Clock::now() < end) {
            const auto due = static_cast<int64_t>(std::chrono::duration<double>(Clock::now() - start).count() * 200);
            for (; ticks < due; ++ticks) {
                const int room = static_cast<int>(ticks * 7919 % kRooms);
                makers.Send(room, {.op = kSetRoomProperties,
                                   .properties = {{"UserIDList", fmt::format("{},{},", 1000 + room, ticks)}}});
                ++writes;
                // Every tenth tick one room is left and made again: it goes from the list and comes back.
                if (ticks % 10 != 0) continue;
                const int goes = static_cast<int>(ticks / 10 % kRooms);
                makers.Send(goes, {.op = kLeave});
                Message create{.op = kJoinOrCreate, .name = fmt::format("again{}", ticks)};
                create.room = Room{.name = create.name, .max = 4, .ttl = 1000, .properties = {{"AreaID", "1"}}};
                create.room.lobbyKeys.Add("AreaID");
                makers.Send(goes, create);
                ++comings;
            }
            makers.Take([](int, Message&&) {}, nullptr, 0);
            members.Take(take, nullptr, 1);
        }
        const auto drained = Clock::now() + std::chrono::seconds(1);  // what is still on its way
        members.Serve(take, nullptr, [&] { return Clock::now() > drained; });
    }
    const double seconds = kSeconds;
    // The server's list as a newcomer takes it, against which every member's is set.
    Crowd judge(server.Address(), 1);
    std::map<std::string, Room> truth;
    bool done = false;
    judge.Send(0, {.op = kJoinLobby});
    judge.Serve(
        [&](int, Message&& message) {
            if (message.op != kRoomList) return;
            for (Room& room : message.rooms) truth[room.name] = std::move(room);
            done = !message.flag;
        },
        nullptr, [&] { return done; });
    int wrong = 0;
    for (const auto& list : lists) {
        bool same = list.size() == truth.size();
        for (auto a = list.cbegin(), b = truth.cbegin(); same && a != list.cend(); ++a, ++b)
            same = a->first == b->first && MessagePack::Encode(a->second) == MessagePack::Encode(b->second);
        wrong += !same;
    }
    const sandbox::RoomServer::Timing own = server.Timing();
    state.counters["writes_per_s"] = writes / seconds;
    state.counters["rooms_that_came_per_s"] = comings / seconds;
    state.counters["member_kB_per_s"] = static_cast<double>(members.Received() - before) / 1024 / kMembers / seconds;
    state.counters["members_wrong"] = wrong;
    state.counters["server_cpu_pct"] = 100 * (server.ProcessorSeconds() - processor) / seconds;
    state.counters["server_turn_p99_ms"] = own.messageP99 / 1000;
    state.counters["server_turn_cpu_p99_ms"] = own.turnProcessorP99 / 1000;
    state.counters["server_MB"] = server.PeakMegabytes();
}
BENCHMARK(LobbyMembersWhileRoomsChange)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
