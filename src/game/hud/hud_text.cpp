/*
 * Measures and shortens texts by decoded characters rather than bytes, so a multi-byte character
 * is never split.
 */
#include "game/hud/hud_text.h"

#include "engine/base/unicode.h"

namespace HudText {

std::pair<int, int> CountEmHalf(std::string_view text) {
    int em = 0;
    int half = 0;
    for (size_t offset = 0; offset < text.size();) {
        // Next also moves offset past the character it reads, which is what advances the loop.
        const char32_t c = Unicode::Next(text, offset);
        const bool halfWidth = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
        ++(halfWidth ? half : em);
    }
    return {em, half};
}

std::string Cap(std::string_view text, int count, std::string_view tail) {
    if (Unicode::Length(text) <= count) return std::string(text);
    // The tail comes on top of count: "abcdef" capped at 3 with the tail "..." becomes "abc...",
    // six characters long.
    return Unicode::Substring(text, 0, count) + std::string(tail);
}

}  // namespace HudText
