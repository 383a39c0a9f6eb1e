// Starting and ending the game, the same with a window and in a play-through.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/math.h"

class Window;

namespace Client {

struct Options {
    // Empty for the user's usual one.
    std::filesystem::path dataFolder;
    // NAME=VALUE each. They win over the data folder's settings.yaml, which wins over the defaults.
    std::vector<std::string> settings;
};

// Throws std::runtime_error, with one line for the player, for a bad folder or setting.
void Configure(const Options& options);

// The size that the window had when the game on this data folder last closed, or the design size. Call after
// Configure.
glm::ivec2 WindowSize();

// Loads the first scene. From here on the caller steps the frames.
void Start();

// Steps and shows frames at the target rate, sleeping in between, until the window is closed or the game quits.
void RunFrames(Window& window);

// As a phone does when the game goes to the background and comes back.
void SetPaused(bool paused);

// Keeps the window's size in the preferences, for the next start. Call before Stop.
void KeepWindowSize(const Window& window);

// Runs the quit hooks, destroys every object and saves the preferences. False when they could not be saved.
bool Stop();

}  // namespace Client
