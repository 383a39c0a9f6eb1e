/*
 * Tells whether a real desktop is there and starts programs on it.
 */
#include "engine/device/desktop.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <thread>

#include "engine/base/time.h"

namespace Desktop {

bool IsPresent() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver is null until SDL's video has started.
    return driver && driver != std::string_view("offscreen") && !Time::IsSimulated();
}

bool Launch(std::vector<std::string> command) {
    std::vector<char*> arguments;
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    pid_t child;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) return false;
    // An ended child stays a zombie until it is waited for, so a detached thread does that without
    // holding up the caller.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace Desktop
