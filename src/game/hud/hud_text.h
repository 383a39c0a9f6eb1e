// HudText: the rules the HUD applies to texts that players write or that it sizes its frames by.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace HudText {

// Full-width and half-width characters, counted as a Japanese text encoding counts them: ASCII and half-width
// katakana are half width, every other character full width.
std::pair<int, int> CountEmHalf(std::string_view text);
// At most `count` characters; a longer text is cut and `tail` appended.
std::string Cap(std::string_view text, int count, std::string_view tail = "");

}  // namespace HudText
