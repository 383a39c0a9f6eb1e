// The desktop around the game's window, for the device services that hand work to it.
#pragma once

#include <string>
#include <vector>

namespace Desktop {

// False in tests and play-throughs, which must leave the desktop alone.
bool IsPresent();

// Starts a program from the search path, without a shell, and does not wait for it.
bool Launch(std::vector<std::string> command);

}  // namespace Desktop
