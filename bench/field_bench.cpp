// The field, as a player meets it: the way from the hall to walking on the lakeside, a frame of the map's logic while
// the player walks, and the lakeside drawn. Each label is the budget; run them through bench/run.
#include <benchmark/benchmark.h>

#include "engine/base/stopwatch.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "game/field/game_manager.h"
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

void LakesideDrawn(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    EnterLakeside(player);
    player.Do(kWalkNorth);
    Window window("Quillmere", Screen::kDesignWidth, Screen::kDesignHeight);
    window.Present();
    const Stopwatch watch = Stopwatch::StartNew();
    for (auto _ : state) {
        player.Step();
        window.Present();
    }
    state.counters["frames_a_second"] = kDrawnFrames / watch.ElapsedSeconds();
    state.SetLabel("(at least 30)");
}
BENCHMARK(LakesideDrawn)->Iterations(kDrawnFrames)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
