// The dictionary order of kana readings.
#pragma once

#include <string>
#include <string_view>

// Keys compare as their readings do. Hiragana equals katakana and a long mark its vowel; voicing and small letters only
// break ties. An empty reading comes first.
std::u32string ReadingSortKey(std::string_view reading);
