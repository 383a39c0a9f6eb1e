// Shows web pages outside the game, in the player's browser.
#pragma once

#include <string>
#include <string_view>

namespace Browser {

// Refuses anything but an http or https address. Without a window the address is only remembered.
bool Open(std::string_view url);
// The last address that was accepted.
const std::string& LastAddress();

}  // namespace Browser
