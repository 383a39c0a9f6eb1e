/*
 * Converts between UTF-8 bytes, code points and UTF-16 units, replacing malformed input instead of
 * failing. Decoding goes through Next and encoding through Append, so the rules for bad input live
 * in those two and the loops elsewhere build on them. Length and Substring count code points,
 * while Next moves a byte offset. Nothing is kept between calls.
 */
#include "engine/base/unicode.h"

namespace Unicode {
namespace {

constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kAfterSurrogates = 0xE000;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLast = 0x10FFFF;

bool IsCharacter(char32_t c) {
    return c <= kLast && (c < kHighSurrogates || c >= kAfterSurrogates);
}

size_t EncodedSize(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < kFirstPaired ? 3 : 4;
}

size_t Skip(std::string_view text, size_t offset, int characters) {
    // A zero or negative count leaves the offset where it is, and the end of the text stops a huge
    // one, such as the default count of Substring.
    for (; characters > 0 && offset < text.size(); --characters) Next(text, offset);
    return offset;
}

}  // namespace

char32_t Next(std::string_view text, size_t& offset) {
    // Moved by one byte before anything is checked, so that each early return below resumes at the
    // very next byte.
    const size_t start = offset++;
    const unsigned char lead = text[start];
    if (lead < 0x80) return lead;

    const size_t size = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (size == 0 || start + size > text.size()) return kReplacement;
    char32_t character = lead & (0x7F >> size);
    for (size_t i = 1; i < size; ++i) {
        const unsigned char byte = text[start + i];
        if ((byte & 0xC0) != 0x80) return kReplacement;
        character = character << 6 | (byte & 0x3F);
    }
    // Refuses surrogates, values above the last character and overlong forms: C0 80 decodes to 0,
    // which needs one byte and not two.
    if (!IsCharacter(character) || EncodedSize(character) != size) return kReplacement;
    offset = start + size;
    return character;
}

void Append(std::string& text, char32_t character) {
    if (!IsCharacter(character)) character = kReplacement;
    constexpr unsigned char kLeads[] = {0x00, 0xC0, 0xE0, 0xF0};
    int following = static_cast<int>(EncodedSize(character)) - 1;
    // U+20AC takes three bytes, so two follow: the lead is E0 | 2 = E2, then come 82 and AC, six
    // bits each.
    text += static_cast<char>(kLeads[following] | character >> (6 * following));
    while (following-- > 0) text += static_cast<char>(0x80 | (character >> (6 * following) & 0x3F));
}

bool IsValid(std::string_view text) {
    for (size_t offset = 0; offset < text.size();) {
        const size_t start = offset;
        // A replacement character that is really in the text takes three bytes; a step of one byte
        // means malformed input.
        if (Next(text, offset) == kReplacement && offset == start + 1) return false;
    }
    return true;
}

std::string Repair(std::string_view text) {
    return IsValid(text) ? std::string(text) : Encode(Decode(text));
}

int Length(std::string_view text) {
    int length = 0;
    for (size_t offset = 0; offset < text.size(); ++length) Next(text, offset);
    return length;
}

std::string Substring(std::string_view text, int start, int count) {
    const size_t begin = Skip(text, 0, start);
    return std::string(text.substr(begin, Skip(text, begin, count) - begin));
}

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    for (size_t offset = 0; offset < text.size();) characters += Next(text, offset);
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (char32_t character : characters) Append(text, character);
    return text;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (char32_t character : Decode(text)) {
        if (character < kFirstPaired) {
            units += static_cast<char16_t>(character);
        } else {
            // U+1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D. The subtraction
            // leaves the lower ten bits alone, so they give DE00 directly.
            units += static_cast<char16_t>(kHighSurrogates + ((character - kFirstPaired) >> 10));
            units += static_cast<char16_t>(kLowSurrogates + (character & 0x3FF));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        const bool paired = (character & ~0x3FF) == kHighSurrogates && i + 1 < units.size() &&
                            (units[i + 1] & ~0x3FF) == kLowSurrogates;
        if (paired) character = kFirstPaired + ((character & 0x3FF) << 10 | (units[++i] & 0x3FF));
        // A surrogate without its partner arrives here as it is, and Append replaces it.
        Append(text, character);
    }
    return text;
}

int Utf16Length(std::string_view text) {
    return static_cast<int>(ToUtf16(text).size());
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\uFEFF";
    return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

}  // namespace Unicode
