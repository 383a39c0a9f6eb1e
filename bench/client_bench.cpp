// The whole client, as a player meets it. Each label is the budget. The game can start only once in a process, so each
// of these needs its own: use bench/run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <optional>

#include "apps/quillmere/client.h"
#include "engine/audio/audio_device.h"
#include "engine/base/files.h"
#include "engine/base/stopwatch.h"
#include "engine/base/time.h"
#include "engine/device/drawing_pace.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/video/video_player.h"
#include "engine/widgets/picture.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_sunlight.h"
#include "layout_meter.h"
#include "play/player.h"
#include "sandbox/packer/film_maker.h"

namespace {

constexpr const char* kGoHome = "include steps/first_login.steps\nseconds 3";
constexpr int kLogicFrames = 9000;
constexpr int kDrawnFrames = 150;
constexpr double kIdleSeconds = 5;

std::function<bool()> s_isLastFrame;
const FrameTask s_endRun(FrameTask::Draw, [] {
    if (s_isLastFrame && s_isLastFrame()) Frame::RequestQuit();
});

// The client's own loop, up to and including the frame in which the condition holds.
void RunFramesUntil(Window& window, std::function<bool()> isLastFrame) {
    s_isLastFrame = std::move(isLastFrame);
    Client::RunFrames(window);
    s_isLastFrame = nullptr;
}

Window OpenWindow() {
    return Window("Quillmere", Screen::kDesignWidth, Screen::kDesignHeight);
}

double SecondsOn(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Loading the libraries included. Up to one clock tick too long.
double SecondsSinceProcessStart() {
    constexpr int kStartTimeField = 22;
    std::ifstream status("/proc/self/stat");
    std::string field;
    for (int i = 0; i < kStartTimeField; ++i) status >> field;
    return SecondsOn(CLOCK_BOOTTIME) - std::stod(field) / sysconf(_SC_CLK_TCK);
}

double PeakMegabytes(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

void HomeFrameLogic(benchmark::State& state) {
    Player player;
    player.Do(kGoHome);
    for (auto _ : state) player.Step();
    state.SetLabel("(at most 1 ms)");
}
BENCHMARK(HomeFrameLogic)->Iterations(kLogicFrames)->Unit(benchmark::kMillisecond);

bool IsAtTitle() {
    return Scenes::ActiveName() == "Title";
}

// The work of starting, as in a play-through: from an empty data folder, without a window or pauses between frames.
void StartToTitle(benchmark::State& state) {
    for (auto _ : state) {
        Playground playground({.startSandbox = false});
        Player player(playground);
        player.WaitUntil(IsAtTitle, "the title");
        state.SetIterationTime(SecondsSinceProcessStart());
        state.counters["simulated_ms"] = 1000 * Time::Unscaled();
    }
    state.SetLabel("(at most 500 ms)");
}
BENCHMARK(StartToTitle)->Iterations(1)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// What a player waits: that, the graphics driver's start, and the first frame shown.
void StartToTitleInWindow(benchmark::State& state) {
    const TemporaryFolder data;
    for (auto _ : state) {
        Client::Configure({data.Path()});
        Window window = OpenWindow();
        AudioDevice::Open();
        Client::Start();
        RunFramesUntil(window, IsAtTitle);
        state.SetIterationTime(SecondsSinceProcessStart());
    }
    Client::Stop();
    AudioDevice::Close();
}
BENCHMARK(StartToTitleInWindow)->Iterations(1)->UseManualTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// With the sandbox's first start. The game runs in other processes, so the processor time says nothing.
void FirstLaunch(benchmark::State& state) {
    Script script = ParseScript("include first_launch.play");
    std::erase_if(script, [](const ScriptLine& line) { return line.step == "shot"; });
    for (auto _ : state) {
        Playground playground;
        playground.Play(script);
        state.counters["client_peak_MB"] = PeakMegabytes(RUSAGE_CHILDREN);  // The sandbox counts once it has ended.
        playground.Finish();
    }
    state.SetLabel("(at most 3000 ms and 150 MB)");
}
BENCHMARK(FirstLaunch)->Iterations(1)->Unit(benchmark::kMillisecond);

// Logic, drawing and showing, without a pause between frames.
void HomeDrawn(benchmark::State& state, const char* steps) {
    Player player;
    player.Do(kGoHome);
    player.Do(steps);
    Window window = OpenWindow();
    window.DrawEveryFrame();
    window.Present();
    const Stopwatch watch = Stopwatch::StartNew();
    const LayoutMeter layout;
    for (auto _ : state) {
        player.Step();
        window.Present();
    }
    state.counters["frames_a_second"] = kDrawnFrames / watch.ElapsedSeconds();
    layout.Report(state, kDrawnFrames);
    state.SetLabel("(at least 30)");
}
BENCHMARK_CAPTURE(HomeDrawn, Plain, "")
    ->Iterations(kDrawnFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HomeDrawn, MenuOpen, "tap メニュー\nseconds 1")
    ->Iterations(kDrawnFrames)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Left alone in a window, at home or on the lakeside, where the player stands still. Shares of one core: the software
// renderer's threads count in the whole, not in the game's thread.
void IdleWindow(benchmark::State& state, const char* then, EResolutionLevel resolution, bool rain) {
    Player player;
    player.Do(kGoHome);
    if (*then) player.Do(then);
    Window window = OpenWindow();
    // As the options set it, once the window gives the display's size.
    GameStateManager::Instance()->SetResolution(resolution);
    // A rain of a minute, the longest that comes.
    if (rain) Game_Sunlight_FilterManager::SetRainTime(60);
    window.Present();
    // Left alone only once the window has stood untouched as long as a person's touch counts. One run of the client's
    // loop, as a quit that ends it stays asked for.
    const Stopwatch opened = Stopwatch::StartNew();
    for (auto _ : state) {
        double thread = 0;
        double process = 0;
        std::optional<Stopwatch> watch;
        int frames = 0;
        std::uint64_t pictures = 0;
        double drawn = 0;
        std::optional<LayoutMeter> layout;
        RunFramesUntil(window, [&] {
            if (!watch) {
                if (opened.ElapsedSeconds() < DrawingPace::kAloneSeconds + 0.5) return false;
                thread = SecondsOn(CLOCK_THREAD_CPUTIME_ID);
                process = SecondsOn(CLOCK_PROCESS_CPUTIME_ID);
                watch = Stopwatch::StartNew();
                layout.emplace();
                pictures = GraphicsDevice::PicturesDrawn();
                return false;
            }
            drawn += GraphicsDevice::LastDrawnShare();
            return ++frames, watch->ElapsedSeconds() >= kIdleSeconds;
        });

        const double seconds = watch->ElapsedSeconds();
        // The loop's frames, and of them those whose picture was drawn.
        state.counters["frames_a_second"] = frames / seconds;
        state.counters["drawn_a_second"] = static_cast<double>(GraphicsDevice::PicturesDrawn() - pictures) / seconds;
        state.counters["game_thread_%"] = 100 * (SecondsOn(CLOCK_THREAD_CPUTIME_ID) - thread) / seconds;
        state.counters["whole_%"] = 100 * (SecondsOn(CLOCK_PROCESS_CPUTIME_ID) - process) / seconds;
        state.counters["peak_MB"] = PeakMegabytes(RUSAGE_SELF);
        // Of each frame's picture, the share drawn again.
        state.counters["drawn_%"] = 100 * drawn / frames;
        layout->Report(state, frames);
    }
    state.SetLabel("(sleeps between frames)");
}
constexpr const char* kToTheLakeside = "preference MapMulti 0\ntap フィールドへ\nseconds 6";
BENCHMARK_CAPTURE(IdleWindow, Home, "", EResolutionLevel::eMIDDLE, false)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleWindow, Lakeside, kToTheLakeside, EResolutionLevel::eMIDDLE, false)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
// At the options' lowest resolution, where the world is drawn small and stretched; and there in a rain, whose drops
// change the whole picture in every frame.
BENCHMARK_CAPTURE(IdleWindow, LakesideLow, kToTheLakeside, EResolutionLevel::eLOW, false)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleWindow, LakesideLowInTheRain, kToTheLakeside, EResolutionLevel::eLOW, true)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The sample film in a window at the game's pace: its pictures at their own rate, and those never shown.
void FilmInWindow(benchmark::State& state) {
    const TemporaryFolder folder;
    sandbox::MakeFilms(Files::ContentFolder() / "films", folder.Path());
    Resources::SetFolder(Files::ContentFolder() / "builtin");
    const Handle<SceneObject> ui = Resources::Instantiate("kit/Root");
    const Handle<SceneObject> screen = SceneObject::Create("Film", ui);
    screen->SetLayer(ui->Layer());
    const Handle<Picture> picture = screen->Add<Picture>();
    picture->size = {Screen::kDesignWidth, Screen::kDesignHeight};
    const Handle<VideoPlayer> player = screen->Add<VideoPlayer>();
    player->url = (folder.Path() / "opening.mp4").string();
    player->target = picture;
    Window window = OpenWindow();
    for (auto _ : state) {
        player->Play();
        const double process = SecondsOn(CLOCK_PROCESS_CPUTIME_ID);
        const Stopwatch watch = Stopwatch::StartNew();
        const std::int64_t firstFrame = Time::FrameCount();
        RunFramesUntil(window, [&] { return player->IsPrepared() && !player->IsPlaying(); });
        const double seconds = watch.ElapsedSeconds();
        state.counters["film_seconds"] = player->Length();
        state.counters["frames_a_second"] = static_cast<double>(Time::FrameCount() - firstFrame) / seconds;
        state.counters["dropped_a_second"] = player->DroppedFrames() / seconds;
        state.counters["whole_%"] = 100 * (SecondsOn(CLOCK_PROCESS_CPUTIME_ID) - process) / seconds;
    }
    state.SetLabel("(at most 1 dropped a second)");
    Frame::Shutdown();
}
BENCHMARK(FilmInWindow)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
