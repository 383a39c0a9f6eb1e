// Where a laid-out text leaves a stray letter or two and a full stop alone on the last line of a paragraph that wraps,
// such as "のか" / "も。": a text that wraps so says where it breaks itself.
#pragma once

#include <string>
#include <vector>

#include "engine/widgets/text_layout.h"

// The last line of each paragraph that wraps, where it holds fewer than `fewest` letters.
inline std::vector<std::u32string> StrayLineEnds(const TextLayout& layout, size_t fewest = 4) {
    struct Line {
        std::u32string letters;
        bool endsParagraph = false;
    };
    std::vector<Line> lines(layout.lineWidths.size());
    for (const Letter& letter : layout.letters) {
        Line& line = lines.at(letter.line);
        if (letter.character == U'\n')
            line.endsParagraph = true;
        else
            line.letters += letter.character;
    }
    if (!lines.empty()) lines.back().endsParagraph = true;
    std::vector<std::u32string> strays;
    bool wrapped = false;
    for (const Line& line : lines) {
        if (line.endsParagraph && wrapped && line.letters.size() < fewest) strays.push_back(line.letters);
        wrapped = !line.endsParagraph;
    }
    return strays;
}
