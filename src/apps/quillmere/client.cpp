#include "apps/quillmere/client.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/settings.h"
#include "engine/device/window.h"
#include "engine/rooms/room_link.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "sandbox/platform/local_platform.h"

namespace Client {
namespace {

constexpr std::string_view kFirstScene = "Boot";
constexpr std::string_view kTransitScene = "Empty";
// The boot's and the title's, parsed while the window opens.
constexpr const char* kScenesReadAhead[] = {"Scenes/Boot", "Scenes/Title"};
// The window's size, as it was when the game closed.
constexpr std::string_view kWindowWidthKey = "WindowWidth";
constexpr std::string_view kWindowHeightKey = "WindowHeight";
// Far more than the boot takes; one that is stuck must not spin.
constexpr int kMostBootFrames = 120;

using Clock = std::chrono::steady_clock;

Clock::duration FrameLength() {
    return Clock::duration(std::chrono::seconds(1)) / std::max(Frame::TargetRate(), 1);
}

// The boot spreads its work and its curtain over a second of frames that are all black, so those need not be paced.
bool IsBooting() {
    const std::string& scene = Scenes::ActiveName();
    return Time::FrameCount() < kMostBootFrames && (scene == kFirstScene || scene == kTransitScene);
}

}  // namespace

void Configure(const Options& options) {
    Device::SetDataFolder(options.dataFolder.empty() ? Device::DefaultDataFolder() : options.dataFolder);
    if (const Files::Path file = Device::DataFolder() / "settings.yaml"; Files::IsFile(file)) Settings::Override(file);
    for (const std::string& setting : options.settings) {
        const size_t equals = setting.find('=');
        if (equals == setting.npos) throw std::runtime_error("'" + setting + "' is not of the form NAME=VALUE");
        Settings::Set(setting.substr(0, equals), setting.substr(equals + 1));
    }
    // Action paths are appended to it.
    if (const std::string& api = Settings::Get("api_url"); !api.ends_with('/')) Settings::Set("api_url", api + '/');
    Resources::ReadAhead({std::begin(kScenesReadAhead), std::end(kScenesReadAhead)});
}

glm::ivec2 WindowSize() {
    return {Preferences::GetInt(kWindowWidthKey, Screen::kDesignWidth),
            Preferences::GetInt(kWindowHeightKey, Screen::kDesignHeight)};
}

void Start() {
    std::signal(SIGPIPE, SIG_IGN);  // A peer that hangs up is an error of that transfer, not the end of the game.
    Preferences::Load();
    NativeHalf::Install(std::make_unique<sandbox::LocalPlatform>());
    if (!Scenes::Load(kFirstScene)) throw std::runtime_error("the first scene could not be loaded");
}

void RunFrames(Window& window) {
    while (IsBooting()) Frame::Step();
    window.Present();

    bool paused = false;
    Clock::time_point due = Clock::now();
    Clock::time_point previous = due - FrameLength();
    while (!Frame::IsQuitRequested()) {
        const Window::Requests requests = window.PollEvents();
        if (requests.quit) return;
        if (requests.paused != paused) {
            paused = requests.paused;
            SetPaused(paused);
        }

        // A hidden window is drawn into by nobody, yet its game goes on: the room's friends and their battles wait on
        // its heartbeat, its turns and its word that it is ready.
        const Clock::time_point now = Clock::now();
        Frame::Step(std::chrono::duration<float>(now - previous).count());
        if (!paused) window.Present();
        previous = now;

        // A late frame is not made up for with a burst of short ones.
        due = std::max(due + FrameLength(), Clock::now());
        window.WaitUntil(due);
    }
}

void SetPaused(bool paused) {
    // The room goes on hearing from a game that is only paused, so that its player keeps its place there.
    RoomLink::SetPaused(paused);
    Frame::NotifyPause(paused);
    if (paused) Preferences::Save();
}

void KeepWindowSize(const Window& window) {
    const glm::ivec2 size = window.Size();
    Preferences::SetInt(kWindowWidthKey, size.x);
    Preferences::SetInt(kWindowHeightKey, size.y);
}

bool Stop() {
    Frame::NotifyQuit();
    Frame::Shutdown();
    return Preferences::Save();
}

}  // namespace Client
