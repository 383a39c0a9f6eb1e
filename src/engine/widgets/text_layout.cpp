/*
 * Breaks a text into lines for a box and gives each letter its line, place and style. LayOutText
 * reads the letters once, with the tags taken out, and then lets BreakLines measure and place
 * them, again for each smaller font size if the text may shrink. Cutting to the lines that have
 * room comes last, because it removes letters that another pass would need. `lineWidths` has one
 * entry for each line, empty ones included, and is not empty after BreakLines.
 */
#include "engine/widgets/text_layout.h"

#include <algorithm>
#include <optional>

#include "engine/base/unicode.h"
#include "engine/render/font.h"

namespace {

constexpr int kSmallestFontSize = 10;
// Rounding in the summed widths must not push out a letter or a line that just fits.
constexpr float kTolerance = 0.01f;
constexpr char32_t kEllipsis = U'…';
constexpr size_t kLongestTag = 8;
// The typeface sets the multiplication sign of counts ("薬草×3") against the letter before it, and bold type runs
// into it: that letter gets this share of the font size as room.
constexpr char32_t kTimes = U'×';
constexpr float kRoomBeforeTimes = 0.12f;

// The times sign of a count ("スプーン×1") stays with what it counts.
constexpr std::u32string_view kNeverFirst =
    U"、。，．）」』】〕〉》］｝！？：；・ー々ゝゞ～…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ％”’,.)]}!?:;%×";
constexpr std::u32string_view kNeverLast = U"（「『【〔〈《［｛“‘([{";

bool IsSpace(char32_t character) {
    return character == U' ' || character == U'\u3000';
}

// Of a script that puts spaces between its words.
bool IsWordLetter(char32_t character) {
    // Digits and ASCII punctuation count as well, so "3/4" is not torn apart.
    return character < 0x2000 && character != U' ';
}

// A katakana word is mostly a name or a loan word ("エーテル"): a reader takes it whole, so it moves to the next line
// whole, unless it is longer than a line. The middle dot between two such words is a place to break.
bool IsKatakana(char32_t character) {
    // The range takes in the long vowel mark "ー", so "エーテル" is one word.
    return character >= U'\u30a1' && character <= U'\u30fc' && character != U'・';
}

// The styles that are open at the current place in the text. Colours are a stack, while the others
// are plain switches: a single "[/b]" ends bold however often it was begun.
class MarkupState {
public:
    // False when it is no tag.
    bool Apply(std::u32string_view wideTag) {
        std::string tag;
        for (const char32_t character : wideTag) {
            // Past this test each character is ASCII, so the cast below loses nothing.
            if (character > 0x7f || character == U'#') return false;
            tag += static_cast<char>(character);
        }
        if (tag == "-") {
            // With no colour open the tag does nothing, but it is still taken out of the text.
            if (!m_colors.empty()) m_colors.pop_back();
        } else if (tag == "b" || tag == "/b") {
            m_bold = tag == "b";
        } else if (tag == "u" || tag == "/u") {
            m_underlined = tag == "u";
        } else if (tag == "c" || tag == "/c") {
            m_ownColors = tag == "c";
        } else if (const std::optional<Color> color = Color::Parse(tag)) {
            m_colors.push_back(*color);
        } else {
            return false;
        }
        return true;
    }

    // A letter is untinted only while "[c]" and a colour are both open; "[c]" alone changes
    // nothing.
    Letter Styled(char32_t character) const {
        return {.character = character,
                .color = m_colors.empty() ? Color::White() : m_colors.back(),
                .tinted = !m_ownColors || m_colors.empty(),
                .bold = m_bold,
                .underlined = m_underlined};
    }

private:
    std::vector<Color> m_colors;
    bool m_bold = false;
    bool m_underlined = false;
    bool m_ownColors = false;
};

std::vector<Letter> ReadLetters(std::string_view utf8, bool markup) {
    const std::u32string decoded = Unicode::Decode(utf8);
    const std::u32string_view text = decoded;
    std::vector<Letter> letters;
    letters.reserve(text.size());
    MarkupState state;
    for (size_t i = 0; i < text.size(); ++i) {
        if (markup && text[i] == U'[') {
            // One more than the longest tag, to reach the bracket behind it. A "[" with no "]"
            // that near is an ordinary letter.
            const size_t length = text.substr(i + 1, kLongestTag + 1).find(U']');
            if (length != text.npos && state.Apply(text.substr(i + 1, length))) {
                // For "[b]" the length is 1: this steps on to the "]", and the loop then steps
                // past it.
                i += length + 1;
                continue;
            }
        }
        const bool isReturn = text[i] == U'\r';
        // "\r\n" becomes one line break, and a lone "\r" becomes one below, so later steps need to
        // look for "\n" only.
        if (isReturn && text.substr(i + 1).starts_with(U'\n')) continue;
        letters.push_back(state.Styled(isReturn ? U'\n' : text[i] == U'\t' ? U' ' : text[i]));
    }
    return letters;
}

// One past the last letter of the line that starts at `first`.
size_t FindLineEnd(const std::vector<Letter>& letters, size_t first, const TextRules& rules) {
    size_t lastBreak = first;
    float x = 0;
    for (size_t i = first; i < letters.size(); ++i) {
        const char32_t character = letters[i].character;
        // The return belongs to the line that it ends.
        if (character == U'\n') return i + 1;
        // Noted before the overflow is tested, so that the break right before the letter that does
        // not fit can be used.
        if (i > first && CanBreakBetween(letters[i - 1].character, character)) lastBreak = i;
        const bool overflows = rules.box.x > 0 && x + letters[i].advance > rules.box.x + kTolerance;
        // Spaces may hang over the edge, and a word longer than a line is cut where it must be.
        if (overflows && i > first && !IsSpace(character)) return lastBreak > first ? lastBreak : i;
        x += letters[i].advance + rules.spacing.x;
    }
    return letters.size();
}

void MeasureBox(TextLayout& layout) {
    const float lines = static_cast<float>(layout.lineWidths.size());
    // The last line adds only its font size: 3 lines with a step of 24 at size 20 are 2 * 24 + 20
    // = 68 high.
    layout.size = {std::ranges::max(layout.lineWidths), (lines - 1) * layout.lineStep + layout.fontSize};
}

void BreakLines(TextLayout& layout, int fontSize, const TextRules& rules) {
    layout.fontSize = fontSize;
    // The line spacing shrinks with the font: 4 at size 20 becomes 2 at size 10, a step of 12.
    layout.lineStep = fontSize + rules.spacing.y * fontSize / std::max(rules.fontSize, 1);
    layout.lineWidths.clear();
    std::vector<Letter>& letters = layout.letters;
    for (size_t i = 0; i < letters.size(); ++i) {
        Letter& letter = letters[i];
        // Set anew in each pass, so that the room added below does not pile up while the text
        // shrinks.
        letter.advance = letter.character == U'\n' ? 0 : Font::Advance(letter.character, fontSize);
        const bool beforeTimes = i + 1 < letters.size() && letters[i + 1].character == kTimes;
        if (beforeTimes && letter.character != U'\n' && !IsSpace(letter.character))
            letter.advance += kRoomBeforeTimes * fontSize;
    }

    for (size_t first = 0; first < letters.size();) {
        const size_t end = FindLineEnd(letters, first, rules);
        float x = 0, width = 0;
        for (; first < end; ++first) {
            Letter& letter = letters[first];
            letter.line = static_cast<int>(layout.lineWidths.size());
            letter.x = x;
            const bool hangs = IsSpace(letter.character) && rules.box.x > 0;
            // Spaces count only once a visible letter follows, so those at the end of a line do
            // not shift centred or right-aligned text.
            if (letter.character != U'\n' && !hangs) width = x + letter.advance;
            x += letter.advance + rules.spacing.x;
        }
        layout.lineWidths.push_back(width);
    }
    // An empty text has one line and "ab\n" has two, the second of them empty.
    if (letters.empty() || letters.back().character == U'\n') layout.lineWidths.push_back(0);
    MeasureBox(layout);
}

int LinesWithRoom(const TextLayout& layout, const TextRules& rules) {
    int lines = rules.maxLines > 0 ? rules.maxLines : std::numeric_limits<int>::max();
    // In a box 50 high at size 20 with a step of 24, the first line leaves 30, room for one more:
    // 2 lines. A box lower than the font gives 0 or less, which the callers limit.
    if (rules.box.y > 0)
        lines = std::min(lines, 1 + Math::FloorToInt((rules.box.y + kTolerance - layout.fontSize) / layout.lineStep));
    return lines;
}

// Empty lines at the end are no reason to shrink or to cut.
int LinesInUse(const TextLayout& layout) {
    const auto last = std::ranges::find_if(layout.letters.rbegin(), layout.letters.rend(),
                                           [](const Letter& letter) { return letter.character != U'\n'; });
    return last == layout.letters.rend() ? 0 : last->line + 1;
}

void EndWithEllipsis(TextLayout& layout, int line, const TextRules& rules) {
    std::vector<Letter>& letters = layout.letters;
    // Copied before letters are taken away, for its style and its line. The cut line has letters,
    // since a further line followed it.
    Letter ellipsis = letters.back();
    ellipsis.character = kEllipsis;
    ellipsis.advance = Font::Advance(kEllipsis, layout.fontSize);
    const auto endsOnLine = [&] { return !letters.empty() && letters.back().line == line; };
    const auto lineEnd = [&] { return endsOnLine() ? letters.back().x + letters.back().advance : 0; };
    // Takes letters off until the ellipsis fits, but none of the line above. If the whole line
    // goes, the ellipsis stands at 0.
    while (endsOnLine() &&
           (letters.back().character == U'\n' || (rules.box.x > 0 && lineEnd() + ellipsis.advance > rules.box.x)))
        letters.pop_back();
    ellipsis.x = lineEnd();
    letters.push_back(ellipsis);
    layout.lineWidths[line] = ellipsis.x + ellipsis.advance;
}

}  // namespace

bool CanBreakBetween(char32_t before, char32_t after) {
    // The order of the tests matters. Spaces stay at the end of a line, and behind one even a sign
    // of kNeverFirst may begin the next.
    if (IsSpace(after)) return false;
    if (IsSpace(before)) return true;
    if (kNeverFirst.find(after) != kNeverFirst.npos || kNeverLast.find(before) != kNeverLast.npos) return false;
    if (IsKatakana(before) && IsKatakana(after)) return false;
    // Latin words break behind a hyphen only, while other scripts break between letters: "薬草×3"
    // can break only between "薬" and "草".
    return before == U'-' || !IsWordLetter(before) || !IsWordLetter(after);
}

TextLayout LayOutText(std::string_view text, const TextRules& rules) {
    TextLayout layout;
    layout.letters = ReadLetters(text, rules.markup);
    BreakLines(layout, std::max(rules.fontSize, 1), rules);
    // Goes down one size at a time, since the breaks move with the size. A box too low for a
    // single line shrinks the text too.
    while (rules.shrink && layout.fontSize > kSmallestFontSize &&
           LinesInUse(layout) > std::max(LinesWithRoom(layout, rules), 0))
        BreakLines(layout, layout.fontSize - 1, rules);

    // One line is kept, however low the box is.
    const int room = std::max(LinesWithRoom(layout, rules), 1);
    if (std::ssize(layout.lineWidths) > room) {
        // Asked before the letters are erased. If only empty lines go, no ellipsis is due.
        const bool losesText = LinesInUse(layout) > room;
        std::erase_if(layout.letters, [&](const Letter& letter) { return letter.line >= room; });
        layout.lineWidths.resize(room);
        if (losesText) EndWithEllipsis(layout, room - 1, rules);
        // The cut and the ellipsis have changed the widths and the number of lines.
        MeasureBox(layout);
    }
    return layout;
}

std::string StripMarkup(std::string_view text) {
    std::u32string plain;
    // Line ends and tabs come out as ReadLetters turns them, so a tab is a space here too.
    for (const Letter& letter : ReadLetters(text, true)) plain += letter.character;
    return Unicode::Encode(plain);
}
