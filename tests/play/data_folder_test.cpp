// A data folder is one player's, however the game was started on it.
#include <gtest/gtest.h>

#include "play/player.h"

namespace {

// ./run keeps the platform's members beside the preferences and sets no folder for them; a script's game is told.
constexpr const char* kAsTheWindowOpensIt = "sandbox_platform_folder=";

void PlayOn(const TemporaryFolder& folder, std::vector<std::string> settings, std::string_view script) {
    Playground playground({.folder = folder.Path(), .settings = std::move(settings)});
    playground.Play(ParseScript(script));
    playground.Finish();
}

TEST(DataFolderWays, AFolderThatAScriptPlayedOpensInTheWindowAndBack) {
    const TemporaryFolder folder;
    PlayOn(folder, {}, "include steps/first_login.steps");
    PlayOn(folder, {kAsTheWindowOpensIt}, "include steps/login.steps");
    PlayOn(folder, {}, "include steps/login.steps");
}

}  // namespace
