// UTF-8 text as characters. Each malformed byte reads as one replacement character.
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace Unicode {

constexpr char32_t kReplacement = 0xFFFD;

// The character at byte `offset`, which must be inside the text; moves `offset` past it.
char32_t Next(std::string_view text, size_t& offset);
void Append(std::string& text, char32_t character);

bool IsValid(std::string_view text);
// The text with malformed bytes replaced.
std::string Repair(std::string_view text);

int Length(std::string_view text);
// Counted in characters; what lies outside the text is left out.
std::string Substring(std::string_view text, int start, int count = std::numeric_limits<int>::max());

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

// For the formats and rules that count in 16-bit units.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
int Utf16Length(std::string_view text);

std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace Unicode
