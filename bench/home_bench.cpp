// The home scene with its launcher, updated, drawn and read back at 1136×640. A frame must stay below 33 ms, also
// without a graphics card.
#include <benchmark/benchmark.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/screenshot.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "game/home/academy_launcher.h"
#include "game/home/academy_manager.h"

namespace {

// With an argument of 1 the menu is open.
void HomeFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Resources::SetFolder(Files::ContentFolder() / "builtin");
    for (const char* manager : {"System/System_Base", "kit/Root"}) Resources::Instantiate(manager);
    const Handle<SceneObject> home = Resources::Instantiate("Scenes/Academy");
    // There is no server to enter from.
    Academy_Manager::GetInst()->SetEnabled(false);
    if (state.range(0)) home->GetInChildren<AcademyLauncher>()->LauncherBase::Open();

    for (int warmUp = 0; warmUp < 300; ++warmUp) Frame::Step();
    Screenshot::Take();
    for (auto _ : state) {
        Frame::Step();
        benchmark::DoNotOptimize(Screenshot::Take());
    }
    Frame::Shutdown();
}
BENCHMARK(HomeFrame)->Arg(0)->Arg(1)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
