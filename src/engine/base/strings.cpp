/*
 * Splitting is the base here: one loop cuts the text, Replace joins the pieces again with another
 * separator, and Lines builds on both. Functions take views and return strings of their own, so
 * results don't depend on the input's lifetime. Letter case and padding work without a locale.
 */
#include "engine/base/strings.h"

#include <algorithm>

#include "engine/base/unicode.h"

namespace Strings {
namespace {

// Strings rather than chars, because the last two take two and three bytes in UTF-8.
constexpr std::string_view kSpaces[] = {" ", "\t", "\n", "\v", "\f", "\r", "\u00A0", "\u3000"};

// `find` gives the position of the next separator in the rest of the text, or npos. With Keep,
// "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
template <class Find>
std::vector<std::string> SplitWhere(std::string_view text, size_t separatorSize, EmptyPieces empty, Find find) {
    std::vector<std::string> pieces;
    for (;;) {
        // An empty separator would be found at 0 for ever without shortening the text; npos makes
        // the whole text one piece instead.
        const size_t end = separatorSize == 0 ? text.npos : find(text);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty() || empty == EmptyPieces::Keep) pieces.emplace_back(piece);
        if (end == text.npos) return pieces;
        text.remove_prefix(end + separatorSize);
    }
}

char Lower(char c) {
    // Bytes outside A to Z pass unchanged, so multi-byte characters stay intact.
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

std::string Padding(std::string_view text, int width, char fill) {
    const int length = Unicode::Length(text);
    // The comparison comes first, since a negative count would turn into a huge size.
    return std::string(width > length ? width - length : 0, fill);
}

}  // namespace

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty) {
    return SplitWhere(text, separator.size(), empty, [&](std::string_view rest) { return rest.find(separator); });
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty) {
    return Split(text, std::string_view(&separator, 1), empty);
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyPieces empty) {
    // Each separator is cut as one byte, hence ASCII only.
    return SplitWhere(text, 1, empty, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::vector<std::string> Lines(std::string_view text) {
    // CR LF becomes LF first, or each pair would count as two breaks with an empty line between.
    std::vector<std::string> lines = SplitAny(Replace(text, "\r\n", "\n"), "\r\n");
    // Keep gives at least one piece, so back() is valid. Only one empty piece goes: "a\n\n" gives
    // "a" and "", and an empty text gives no lines.
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += separator;
        joined += pieces[i];
    }
    return joined;
}

std::string Trim(std::string_view text) {
    return TrimEnd(TrimStart(text));
}

std::string TrimStart(std::string_view text) {
    for (;;) {
        const auto space = std::ranges::find_if(kSpaces, [&](std::string_view s) { return text.starts_with(s); });
        if (space == std::end(kSpaces)) return std::string(text);
        text.remove_prefix(space->size());
    }
}

std::string TrimEnd(std::string_view text) {
    for (;;) {
        const auto space = std::ranges::find_if(kSpaces, [&](std::string_view s) { return text.ends_with(s); });
        if (space == std::end(kSpaces)) return std::string(text);
        text.remove_suffix(space->size());
    }
}

bool IsBlank(std::string_view text) {
    return TrimStart(text).empty();
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // Empty pieces must be kept, as they stand for neighbouring matches: replacing "x" by "-" in
    // "axxb" joins "a", "" and "b" into "a--b". Inserted text is not searched again.
    return Join(Split(text, from), to);
}

bool Contains(std::string_view text, std::string_view piece) {
    // An empty piece is found in every text.
    return text.find(piece) != text.npos;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), Lower);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), Upper);
    return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, Lower, Lower);
}

std::string PadLeft(std::string_view text, int width, char fill) {
    return Padding(text, width, fill).append(text);
}

std::string PadRight(std::string_view text, int width, char fill) {
    return std::string(text) + Padding(text, width, fill);
}

}  // namespace Strings
