#include "apps/quillmere/client.h"

#include <csignal>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "sandbox/platform/local_platform.h"

namespace Client {
namespace {

constexpr std::string_view kFirstScene = "Boot";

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
}

void Start() {
    std::signal(SIGPIPE, SIG_IGN);  // A peer that hangs up is an error of that transfer, not the end of the game.
    Preferences::Load();
    NativeHalf::Install(std::make_unique<sandbox::LocalPlatform>());
    if (!Scenes::Load(kFirstScene)) throw std::runtime_error("the first scene could not be loaded");
}

void SetPaused(bool paused) {
    Frame::NotifyPause(paused);
    if (paused) Preferences::Save();
}

bool Stop() {
    Frame::NotifyQuit();
    Frame::Shutdown();
    return Preferences::Save();
}

}  // namespace Client
