// The table of what a script can say.
#pragma once

#include <span>
#include <string_view>

class Player;
struct ScriptLine;

struct PlayStep {
    std::string_view name;
    // One word each, optional ones last and in brackets: "TEXT [SECONDS]". A line is checked against this.
    std::string_view arguments;
    // Fails by throwing PlayError. Null for the lines that are dealt with outside the game's process.
    void (*run)(Player& player, const ScriptLine& line);
    std::string_view help;
};

std::span<const PlayStep> AllSteps();
const PlayStep* FindStep(std::string_view name);
