// The game in a window.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "apps/quillmere/client.h"
#include "engine/audio/audio_device.h"
#include "engine/device/window.h"

// Runs the game from options to exit code. Configure must come first, as it sets the data folder
// that the window's last size belongs to; the window and the audio device are opened before the
// first scene loads. The exit code also tells whether the preferences were saved.
int main(int argc, char** argv) {
    Client::Options options;
    CLI::App app("Quillmere, an online alchemy role-playing game.");
    app.add_option("--data", options.dataFolder, "Where preferences and the cache live")->type_name("DIR");
    app.add_option("--set", options.settings, "Change a setting of content/settings.yaml")->type_name("NAME=VALUE");

    try {
        app.parse(argc, argv);
        Client::Configure(options);
        const glm::ivec2 size = Client::WindowSize();
        Window window("Quillmere", size.x, size.y);
        AudioDevice::Open();
        Client::Start();
        Client::RunFrames(window);
        Client::KeepWindowSize(window);
        const bool saved = Client::Stop();
        AudioDevice::Close();
        return saved ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const CLI::Success& help) {
        // --help lands here and exits with 0; a bad option falls to the handler below.
        return app.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quillmere: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
