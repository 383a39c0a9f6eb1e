// Runs one play-through script against the real game, without a window.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "play/playground.h"
#include "play/steps.h"

namespace {

// Name and arguments are padded together to 28 columns; a longer pair pushes its help text to the
// right instead of being cut.
std::string StepHelp() {
    std::string help = "Steps:\n";
    for (const PlayStep& step : AllSteps()) {
        help += fmt::format("  {:<28}{}\n", fmt::format("{} {}", step.name, step.arguments), step.help);
    }
    return help;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path file;
    Playground::Options options;
    CLI::App app("Plays a script against the game, without a window.");
    app.add_option("script", file, "The steps to play")->required()->type_name("FILE");
    app.add_option("--data", options.folder, "Keep the game's and the sandbox's files here")->type_name("DIR");
    // Each --set takes a single value, though the option may be repeated. Otherwise `--set A=1
    // my.steps` would take the script's name for a second setting.
    app.add_option("--set", options.settings, "Change a setting of content/settings.yaml")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false);
    app.add_flag_callback(
        "--no-sandbox", [&] { options.startSandbox = false; }, "Use the server that the settings name");
    app.add_option("--seed", options.seed, "Seed of the game and the sandbox")->capture_default_str();
    app.add_option("--date", options.date, "When the play-through begins")->capture_default_str();
    app.footer(StepHelp());

    try {
        app.parse(argc, argv);
        const Script script = ReadScript(file);
        // The sandbox gets these values when the Playground is constructed, so they are gathered
        // from the whole script beforehand. If a step occurs twice, the later line wins. A level
        // that is no number makes std::stoi throw, which ends in the error message below.
        for (const ScriptLine& line : script)
            if (line.step == "tutorials")
                options.tutorials = line.Word(0);
            else if (line.step == "story")
                options.story = line.Word(0);
            else if (line.step == "enemies")
                options.enemyLevel = std::stoi(line.Word(0));
        Playground playground(options);
        playground.Play(script);
        // Stops the sandbox before success is printed, so that a crash there fails the run too.
        playground.Finish();
        fmt::print("{}: all {} steps passed\n", file.string(), script.size());
        // CLI11 throws for --help as well. That type also derives from std::exception, so its
        // handler has to come first for the help to be printed as a success.
        return EXIT_SUCCESS;
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const std::exception& error) {
        fmt::print(stderr, "quillmere-play: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
