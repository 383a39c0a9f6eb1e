#include "play/steps.h"

#include <algorithm>

#include "apps/quillmere/client.h"
#include "engine/base/format.h"
#include "engine/device/preferences.h"
#include "engine/scene/scenes.h"
#include "play/player.h"

namespace {

void Frames(Player& player, const ScriptLine& line) {
    player.Step(line.Int(0));
}

void Seconds(Player& player, const ScriptLine& line) {
    player.StepSeconds(line.Float(0));
}

void Scene(Player& player, const ScriptLine& line) {
    player.WaitUntil([&] { return Scenes::ActiveName() == line.Word(0); }, "the scene " + line.Word(0),
                     line.Has(1) ? line.Float(1) : Player::kPatience);
}

void Preference(Player&, const ScriptLine& line) {
    if (const auto number = Parse::Int(line.Word(1))) {
        Preferences::SetInt(line.Word(0), *number);
    } else {
        Preferences::SetString(line.Word(0), line.Word(1));
    }
}

void Background(Player&, const ScriptLine&) {
    Client::SetPaused(true);
    Client::SetPaused(false);
}

constexpr PlayStep kSteps[] = {
    {"frames", "COUNT", Frames, "let that many frames pass"},
    {"seconds", "SECONDS", Seconds, "let that much time pass"},
    {"scene", "NAME [SECONDS]", Scene, "wait until that scene is loaded"},
    {"preference", "KEY VALUE", Preference, "set a preference to an integer, or else to a text"},
    {"background", "", Background, "switch to another application and come back"},
    {"restart", "", nullptr, "quit the game and start it again on the same device"},
    {"device", "NAME", nullptr, "quit and go on with that device, empty at first; a script starts on `first`"},
    {"include", "FILE", nullptr, "the steps of another file, found from this one's folder"},
};

}  // namespace

std::span<const PlayStep> AllSteps() {
    return kSteps;
}

const PlayStep* FindStep(std::string_view name) {
    const auto found = std::ranges::find(kSteps, name, &PlayStep::name);
    return found == std::end(kSteps) ? nullptr : found;
}
