// The game in a window.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>

#include "apps/quillmere/client.h"
#include "engine/audio/audio_device.h"
#include "engine/device/notifications.h"
#include "engine/device/screen.h"
#include "engine/device/window.h"
#include "engine/http/http_request.h"
#include "engine/scene/frame.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration FrameLength() {
    return Clock::duration(std::chrono::seconds(1)) / std::max(Frame::TargetRate(), 1);
}

void RunFrames(Window& window) {
    bool paused = false;
    Clock::time_point due = Clock::now();
    Clock::time_point previous = due - FrameLength();
    while (!Frame::IsQuitRequested()) {
        const Window::Requests requests = window.PollEvents();
        if (requests.quit) return;
        if (requests.paused != paused) {
            paused = requests.paused;
            Client::SetPaused(paused);
        }

        const Clock::time_point now = Clock::now();
        if (paused) {
            Notifications::DeliverDue();
        } else {
            Frame::Step(std::chrono::duration<float>(now - previous).count());
            window.Present();
        }
        previous = now;

        // A late frame is not made up for with a burst of short ones.
        due = std::max(due + FrameLength(), Clock::now());
        Http::IdleUntil(due);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Client::Options options;
    CLI::App app("Quillmere, an online alchemy role-playing game.");
    app.add_option("--data", options.dataFolder, "Where preferences and the cache live")->type_name("DIR");
    app.add_option("--set", options.settings, "Change a setting of content/settings.yaml")->type_name("NAME=VALUE");

    try {
        app.parse(argc, argv);
        Client::Configure(options);
        Window window("Quillmere", Screen::kDesignWidth, Screen::kDesignHeight);
        AudioDevice::Open();
        Client::Start();
        RunFrames(window);
        const bool saved = Client::Stop();
        AudioDevice::Close();
        return saved ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quillmere: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
