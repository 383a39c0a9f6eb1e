// The field, as a player meets it: the way from the hall to walking on the lakeside, a frame of the map's logic while
// the player walks, and the lakeside drawn with its radar and its light, with the client's peak memory. Each label is
// the budget; run them through bench/run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <time.h>

#include <algorithm>

#include "engine/base/stopwatch.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/scene/resources.h"
#include "frame_meter.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/debug_all_pick.h"
#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/net/api/network_manager.h"
#include "play/player.h"

namespace {

constexpr const char* kGoHome = "preference MapMulti 0\ninclude steps/first_login.steps\nseconds 3";
// Walks from the pier up the path and back, over and over.
constexpr const char* kWalkNorth = "tap 0,250";
constexpr const char* kWalkSouth = "tap 0,-60";
constexpr int kLogicFrames = 3000;
constexpr int kDrawnFrames = 150;
constexpr int kWalkFrames = 90;

bool HasControl() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    return field && field->IsMoveOK();
}

void EnterLakeside(Player& player) {
    player.Do("tap フィールドへ");
    player.WaitUntil(HasControl, "control on the lakeside");
}

void AcademyToLakeside(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    for (auto _ : state) EnterLakeside(player);
    state.SetLabel("(at most 1500 ms)");
}
BENCHMARK(AcademyToLakeside)->Iterations(1)->Unit(benchmark::kMillisecond);

void LakesideFrameLogic(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    EnterLakeside(player);
    int frame = 0;
    for (auto _ : state) {
        if (frame % (2 * kWalkFrames) == 0) player.Do(kWalkNorth);
        if (frame % (2 * kWalkFrames) == kWalkFrames) player.Do(kWalkSouth);
        player.Step();
        ++frame;
    }
    state.SetLabel("(at most 2 ms)");
}
BENCHMARK(LakesideFrameLogic)->Iterations(kLogicFrames)->Unit(benchmark::kMillisecond);

// Automatic gathering over 50 gathering points: its planning is spread over frames, one point examined and at most two
// path queries a frame. Each iteration is one frame of the whole field's logic while the run plans and walks.
void AutoGatherFrame(benchmark::State& state) {
    constexpr int kPoints = 50;
    Player player;
    player.Do(kGoHome);
    EnterLakeside(player);
    const Handle<Game_Spawner_Manager> spawners = Game_Spawner_Manager::GetInst();
    for (int i = 0; i < kPoints; ++i) {
        const Handle<SceneObject> made =
            Resources::Instantiate("Game/Item/PickUp/PickUp_Normal", spawners->GetSpawnerRoot());
        made->SetPosition({-8.0f + static_cast<float>(i % 10) * 2.0f, 0, -2.0f + static_cast<float>(i / 10) * 2.5f});
    }
    player.Step(2);
    for (const Handle<Game_Item_PickUp_Base>& pickup : SceneObject::FindAll<Game_Item_PickUp_Base>())
        pickup->SetPickOK(true);
    // Without the run, the same frames show what the rest of the field costs.
    Handle<DebugAllPick> pick;
    if (state.range(0) != 0) {
        pick = Game_Manager::GetInst()->Object()->Add<DebugAllPick>();
        pick->Init(nullptr);
    }
    FrameMeter meter("AutoGatherFrame");
    // The frames that did no transfer's work, which only lockstep puts on the game's thread.
    FrameMeter ownWork;
    int overInTransfers = 0;
    int queries = 0;
    int mostQueries = 0;
    for (auto _ : state) {
        // In lockstep a frame also does the work of its transfers, which a player's game does on threads of its own.
        const bool transferring = NetworkManager::IsExec() || AssetBundleManager::ReqCount() > 0;
        meter.Start();
        player.Step();
        const FrameMeter::Frame frame = meter.Stop();
        const bool transferred = transferring || NetworkManager::IsExec() || AssetBundleManager::ReqCount() > 0;
        overInTransfers += frame.cpu > FrameMeter::kBudgetMs && transferred ? 1 : 0;
        if (!transferred) ownWork.Add(frame);
        const int frameQueries = pick ? pick->PathQueries() - queries : 0;
        if (pick) queries = pick->PathQueries();
        mostQueries = std::max(mostQueries, frameQueries);
        if (frame.cpu > FrameMeter::kBudgetMs)
            std::fprintf(stderr, "  of it %d path queries%s\n", frameQueries, transferred ? ", with transfers" : "");
    }
    meter.Report(state);
    ownWork.Report(state, "without_transfers_");
    state.counters["of_them_transferring"] = overInTransfers;
    state.counters["most_path_queries_a_frame"] = mostQueries;
    state.counters["targets_left"] = pick ? pick->GetRestNum() : 0;
    state.SetLabel("(at most 2 ms a frame)");
}
BENCHMARK(AutoGatherFrame)->Arg(0)->Arg(1)->Iterations(kLogicFrames)->Unit(benchmark::kMillisecond);

void LakesideDrawn(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    EnterLakeside(player);
    player.Do(kWalkNorth);
    Window window("Quillmere", Screen::kDesignWidth, Screen::kDesignHeight);
    window.DrawEveryFrame();
    window.Present();
    const Stopwatch watch = Stopwatch::StartNew();
    for (auto _ : state) {
        player.Step();
        window.Present();
    }
    state.counters["frames_a_second"] = kDrawnFrames / watch.ElapsedSeconds();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetLabel("(at least 30, at most 250 MB)");
}
BENCHMARK(LakesideDrawn)->Iterations(kDrawnFrames)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
