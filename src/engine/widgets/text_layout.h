// Turns text into placed letters: markup, line breaks by Japanese and Western rules, and fitting into a box.
//
// Markup: [RRGGBB] and [RRGGBBAA] start a colour and [-] ends it; [b] is bold and [u] underlined; between [c] and [/c]
// colours are not tinted by the label's. Tags need not be closed, and any other bracket is plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

struct Letter {
    char32_t character = 0;
    Color color;
    bool tinted = true;
    bool bold = false;
    bool underlined = false;
    int line = 0;
    float x = 0;  // from the start of its line
    float advance = 0;
};

struct TextRules {
    int fontSize = 24;
    Vec2 box{0};       // 0 leaves that side open
    int maxLines = 0;  // 0 for any number
    Vec2 spacing{0};   // between letters and between lines
    bool markup = true;
    bool shrink = true;  // what still does not fit is cut off with an ellipsis

    bool operator==(const TextRules&) const = default;
};

struct TextLayout {
    std::vector<Letter> letters;  // line feeds included
    std::vector<float> lineWidths;
    int fontSize = 0;  // after shrinking
    float lineStep = 0;
    Vec2 size{0};
};

TextLayout LayOutText(std::string_view text, const TextRules& rules);
std::string StripMarkup(std::string_view text);

// Whether a line may end between the two characters.
bool CanBreakBetween(char32_t before, char32_t after);
