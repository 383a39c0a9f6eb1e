// Inputs from a hostile server, asset host or damaged bundle, each ten times the size that once froze the client. Each
// must be decoded or refused in 100 ms and 64 MB. The memory counter is what the process's resident size grew by.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/base/allocator.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/message_pack.h"
#include "engine/base/stopwatch.h"
#include "engine/base/time.h"
#include "engine/base/yaml.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "game/assets/version_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/response.h"
#include "game/scripts/cinema/cinema_manager.h"
#include "play/player.h"

namespace {

// The most the process has held since the last ForgetPeak, in megabytes.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

double ResidentMegabytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

// Lets the peak start again from what is held now.
void ForgetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs `work` once a round, with the allocator set as the game sets it; `outcome` tells whether it decoded or was
// refused. The library runs a benchmark more than once, and the allocator keeps what a run freed, so a later run finds
// the memory of the first resident already: the growth is the most of any run.
template <class Work>
void Measure(benchmark::State& state, std::size_t inputBytes, Work work) {
    KeepFreedMemory();
    // One for each benchmark, since each passes work of its own type.
    static double mostGrown = 0;
    ForgetPeak();
    const double before = ResidentMegabytes();
    std::string outcome;
    for (auto _ : state) outcome = work();
    mostGrown = std::max(mostGrown, PeakMegabytes() - before);
    state.counters["input_MB"] = inputBytes / 1048576.0;
    state.counters["grew_MB"] = mostGrown;
    state.SetLabel(outcome);
}

// Six characters, so that the inputs are ten times as long as those that froze the client.
std::string Key(int i) {
    return fmt::format("{:06x}", i);
}

void HostileYamlMap(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 500'000; ++i) text += fmt::format("{}: 0\n", Key(i));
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

// The same object read as a dynamic value, as the room's records are: every member is kept.
void HostileJsonValue(benchmark::State& state) {
    std::string text = "{";
    for (int i = 0; i < 500'000; ++i) text += fmt::format("{}\"{}\":0", i ? "," : "", Key(i));
    text += "}";
    Measure(state, text.size(), [&] {
        const std::optional<Value> value = Json::Parse(text);
        return value ? fmt::format("{} members", value->AsMap().Count()) : std::string("refused");
    });
}
BENCHMARK(HostileJsonValue)->Unit(benchmark::kMillisecond);

// A YAML map just under the length that is refused unread.
void HostileYamlUnderItsLimit(benchmark::State& state) {
    std::string text;
    for (int i = 0; text.size() + 12 < Yaml::kMostBytes; ++i) text += fmt::format("{}: 0\n", Key(i));
    Measure(state, text.size(), [&] {
        try {
            return fmt::format("{} keys", Yaml::Parse(text, "keys.yaml").Entries().size());
        } catch (const ContentError&) {
            return std::string("refused");
        }
    });
}
BENCHMARK(HostileYamlUnderItsLimit)->Unit(benchmark::kMillisecond);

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

enum class Merged { kQuests, kMissions, kMembers };

// A reply with 200,000 records of one kind merged into a player who has half of them: the other half is new. The game
// has started, and the reply is decoded already.
void HostileMerge(benchmark::State& state, Merged merged) {
    constexpr int kCount = 200'000;
    KeepFreedMemory();
    Player player;
    player.Step(60);
    const auto reply = [merged](int first) {
        auto common = MakeRef<ResponseDataCommon>();
        switch (merged) {
            case Merged::kQuests: common->QST = MakeRef(QuestSummary{.LIST = List<Ref<QuestDetail>>::Empty()}); break;
            case Merged::kMissions:
                common->DMS = MakeRef(DailyMissionInfo{.LST = List<Ref<DailyMissionInfo::Info>>::Empty()});
                break;
            case Merged::kMembers:
                common->PTY =
                    MakeRef(PartyInfo{.FRM = {MakeRef(FormationInfo{1, 1})}, .MMB = List<Ref<PartyMember>>::Empty()});
                break;
        }
        for (int df = first; df < first + kCount; ++df) {
            if (merged == Merged::kQuests) {
                auto quest = MakeRef<QuestDetail>();
                quest->DF = df;
                quest->STT = first;
                common->QST->LIST.Add(quest);
            } else if (merged == Merged::kMissions) {
                common->DMS->LST.Add(MakeRef(DailyMissionInfo::Info{.NO = df}));
            } else {
                common->PTY->MMB.Add(MakeRef(PartyMember{.DF = df}));
            }
        }
        return common;
    };
    GameStateManager& game = *GameStateManager::Instance();
    Ref<ResponseDataCommon> half;
    std::size_t bytes = 0;
    double grew = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.sQuestStatusList = nullptr;
        game.sDailyMission = nullptr;
        game.sParty = nullptr;
        game.ModifyResponseData(reply(1));
        half = reply(1 + kCount / 2);
        bytes = MessagePack::Encode(half).size();
        ForgetPeak();
        const double before = ResidentMegabytes();
        state.ResumeTiming();
        game.ModifyResponseData(half);
        state.PauseTiming();
        grew = std::max(grew, PeakMegabytes() - before);
        state.ResumeTiming();
    }
    state.counters["input_MB"] = bytes / 1048576.0;
    state.counters["grew_MB"] = grew;
    state.SetLabel(fmt::format("{} quests, {} missions, {} members", game.sQuestStatusList.Count(),
                               game.sDailyMission ? game.sDailyMission->LST.Count() : 0,
                               game.sParty ? game.sParty->MMB.Count() : 0));
}
BENCHMARK_CAPTURE(HostileMerge, Quests, Merged::kQuests)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(HostileMerge, Missions, Merged::kMissions)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(HostileMerge, Members, Merged::kMembers)->Unit(benchmark::kMillisecond)->Iterations(5);

// A cinema whose loops never wait, ten times the size of those that held a frame: two loops without a count inside one
// another took a second and 452 MB, three never ended, and a counted loop of 2,000,000 empty rounds took 1.5–2.9 s and
// 868 MB. Each frame may now run only so many of a cinema's lines; the counters are the slowest frame of the first 100,
// the most lines a frame ran, and what the process grew by.
void HostileCinema(benchmark::State& state, std::string script) {
    KeepFreedMemory();
    TemporaryFolder folder;
    std::string yaml = "script: |\n";
    for (std::size_t start = 0, end; start < script.size(); start = end + 1) {
        end = std::min(script.find('\n', start), script.size());
        yaml += "  " + script.substr(start, end - start) + "\n";
    }
    if (Files::Write(folder.Path() / "Cinema/Direction/Others/Hostile.yaml", yaml)) state.SkipWithError("not written");
    Resources::SetFolder(folder.Path().string());
    Time::Simulate(1711940400);
    Frame::SetLockstep(true);
    double slowest = 0;
    int64_t mostLines = 0;
    int frames = 0;
    bool ended = false;
    ForgetPeak();
    const double before = ResidentMegabytes();
    // The process's first frame makes the physics world (about 4 ms here). In the game that was done long before a
    // cinema plays, so it is done before the cinema's frames are timed.
    Frame::Step();
    for (auto _ : state) {
        const Handle<SceneObject> stage = SceneObject::Create("Stage");
        const Handle<CinemaManager> cinema = CinemaManager::Create(stage);
        Stopwatch frame = Stopwatch::StartNew();
        cinema->Init("Hostile", nullptr, {HandleBase(stage.Get()), [&](Handle<CinemaManager>) { ended = true; }});
        int64_t lines = 0;
        for (frames = 0; frames < 100 && cinema; ++frames) {
            if (frames > 0) {
                frame.Restart();
                Frame::Step();
            }
            slowest = std::max(slowest, frame.ElapsedSeconds() * 1000);
            if (!cinema) break;
            mostLines = std::max(mostLines, cinema->Budget().lines - lines);
            lines = cinema->Budget().lines;
        }
        DestroyImmediate(stage);
        Frame::Step();
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["most_lines"] = static_cast<double>(mostLines);
    state.counters["grew_MB"] = PeakMegabytes() - before;
    state.SetLabel(ended ? fmt::format("ended in frame {}", frames + 1)
                         : fmt::format("runs on after {} frames", frames));
}
BENCHMARK_CAPTURE(HostileCinema, TwoLoops, "●Main\n●Loop\ta\n●Loop\tb\n●End\n●End\n●End")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(HostileCinema, ThreeLoops, "●Main\n●Loop\ta\n●Loop\tb\n●Loop\tc\n●End\n●End\n●End\n●End")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(HostileCinema, ALongCount, "●Main\n●Loop\t@i\t20000000\n●End\n●End")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
