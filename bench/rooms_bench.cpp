// The room server on loopback: how long a call takes from one client to the others, and whether 32 full rooms lose or
// reorder anything, with the server's processor time and memory.
#include <benchmark/benchmark.h>

#include "room_bots.h"

namespace {

using namespace room_bench;

void RoomCallLatency(benchmark::State& state) {
    sandbox::RoomServer server{{}};
    std::vector<std::unique_ptr<Bot>> bots;
    for (int i = 0; i < kPlayers; ++i) {
        bots.push_back(std::make_unique<Bot>());
        bots.back()->Enter(server.Address(), "latency");
    }
    for (auto _ : state) Play(bots, 10, kPlayers);
    std::vector<double> latencies;
    for (const auto& bot : bots) latencies.insert(latencies.end(), bot->latencies.begin(), bot->latencies.end());
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["calls"] = static_cast<double>(latencies.size());
}

void ThirtyTwoRoomsOfFour(benchmark::State& state) {
    constexpr int kRooms = 32;
    constexpr int kSeconds = 60;
    ServerProcess server;
    std::vector<std::unique_ptr<Bot>> bots;
    for (int room = 0; room < kRooms; ++room)
        for (int i = 0; i < kPlayers; ++i) {
            bots.push_back(std::make_unique<Bot>());
            bots.back()->Enter(server.Address(), "room" + std::to_string(room));
        }
    const double before = server.ProcessorSeconds();
    WakeDelays wakes;
    for (auto _ : state) Play(bots, kSeconds, 8);
    const std::vector<double>& delays = wakes.Stop();
    int64_t expected = 0, received = 0, reordered = 0;
    std::vector<double> latencies;
    for (const auto& bot : bots) {
        // Every call reaches the sender's three room mates.
        expected += bot->sent * (kPlayers - 1);
        received += bot->received;
        reordered += bot->reordered;
        latencies.insert(latencies.end(), bot->latencies.begin(), bot->latencies.end());
    }
    state.counters["lost"] = static_cast<double>(expected - received);
    state.counters["reordered"] = static_cast<double>(reordered);
    state.counters["received"] = static_cast<double>(received);
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["server_cpu_pct"] = 100 * (server.ProcessorSeconds() - before) / kSeconds;
    state.counters["server_MB"] = server.PeakMegabytes();
    // Where the round trip's time goes: the server's own turn for a message, its processor time in a turn, and how
    // late this machine wakes a sleeping thread, which each of the call's hops pays.
    const sandbox::RoomServer::Timing own = server.Timing();
    state.counters["server_turn_median_ms"] = own.messageMedian / 1000;
    state.counters["server_turn_p99_ms"] = own.messageP99 / 1000;
    state.counters["server_turn_most_ms"] = own.messageMost / 1000;
    state.counters["server_cpu_turn_p99_ms"] = own.turnProcessorP99 / 1000;
    state.counters["wake_median_ms"] = Percentile(delays, 0.5);
    state.counters["wake_p99_ms"] = Percentile(delays, 0.99);
}

}  // namespace

BENCHMARK(RoomCallLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ThirtyTwoRoomsOfFour)->Iterations(1)->Unit(benchmark::kMillisecond);
