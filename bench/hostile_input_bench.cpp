// Inputs from a hostile server, asset host or damaged bundle, each ten times the size that once froze the client. Each
// must be decoded or refused in 100 ms and 64 MB. The memory counter is what the process's resident size grew by.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <fstream>

#include "engine/base/message_pack.h"
#include "engine/base/yaml.h"
#include "game/assets/version_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/response.h"
#include "play/player.h"

namespace {

double ResidentMegabytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Runs `work` once a round; `outcome` tells whether it decoded or was refused.
template <class Work>
void Measure(benchmark::State& state, std::size_t inputBytes, Work work) {
    const double before = ResidentMegabytes();
    std::string outcome;
    for (auto _ : state) outcome = work();
    state.counters["input_MB"] = inputBytes / 1048576.0;
    state.counters["grew_MB"] = PeakMegabytes() - before;
    state.SetLabel(outcome);
}

std::string Key(int i) {
    return fmt::format("k{:06}", i);
}

void HostileYamlMap(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 500'000; ++i) text += fmt::format("{}: {}\n", Key(i), i);
    Measure(state, text.size(), [&] {
        try {
            return fmt::format("{} keys", Yaml::Parse(text, "keys.yaml").Entries().size());
        } catch (const ContentError&) {
            return std::string("refused");
        }
    });
}
BENCHMARK(HostileYamlMap)->Unit(benchmark::kMillisecond);

void HostileJsonObject(benchmark::State& state) {
    std::string text = "{";
    for (int i = 0; i < 500'000; ++i) text += fmt::format("{}\"{}\":0", i ? "," : "", Key(i));
    text += "}";
    Measure(state, text.size(), [&] { return VersionList::Parse(text) ? "read" : "refused"; });
}
BENCHMARK(HostileJsonObject)->Unit(benchmark::kMillisecond);

void HostileMessagePack(benchmark::State& state) {
    const std::string bytes =
        std::string("\x97\x00\xc0\xc0\xc0\xc0\xc0\x91\xdd\x00\x98\x96\x80", 13) + std::string(10'000'000, '\x90');
    Measure(state, bytes.size(), [&] {
        try {
            return fmt::format("{} quests", MessagePack::Decode<Ref<ResponseDataCommon>>(bytes)->QST->LIST.Count());
        } catch (const MessagePack::DecodeError&) {
            return std::string("refused");
        }
    });
}
BENCHMARK(HostileMessagePack)->Unit(benchmark::kMillisecond);

// 200,000 quests, daily missions and party members into a player who has half of them: the game has started, and the
// reply is decoded already.
void HostileMerge(benchmark::State& state) {
    constexpr int kCount = 200'000;
    Player player;
    player.Step(60);
    const auto reply = [](int first) {
        auto common = MakeRef<ResponseDataCommon>();
        common->QST = MakeRef(QuestSummary{.LIST = List<Ref<QuestDetail>>::Empty()});
        common->DMS = MakeRef(DailyMissionInfo{.LST = List<Ref<DailyMissionInfo::Info>>::Empty()});
        common->PTY = MakeRef(PartyInfo{.FRM = {MakeRef(FormationInfo{1, 1})}, .MMB = List<Ref<PartyMember>>::Empty()});
        for (int df = first; df < first + kCount; ++df) {
            auto quest = MakeRef<QuestDetail>();
            quest->DF = df;
            quest->STT = first;
            common->QST->LIST.Add(quest);
            common->DMS->LST.Add(MakeRef(DailyMissionInfo::Info{.NO = df}));
            common->PTY->MMB.Add(MakeRef(PartyMember{.DF = df}));
        }
        return common;
    };
    GameStateManager::Instance()->ModifyResponseData(reply(1));
    const Ref<ResponseDataCommon> half = reply(1 + kCount / 2);
    Measure(state, MessagePack::Encode(half).size(), [&] {
        GameStateManager::Instance()->ModifyResponseData(half);
        return fmt::format("{} quests", GameStateManager::Instance()->sQuestStatusList.Count());
    });
}
BENCHMARK(HostileMerge)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
