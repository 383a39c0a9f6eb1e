// Cutting, joining and comparing UTF-8 text. Letter case means that of A to Z only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Strings {

enum class EmptyPieces { Keep, Drop };

// At every occurrence of the whole separator. Keeping empty pieces, an empty text gives one.
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               EmptyPieces empty = EmptyPieces::Keep);
std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty = EmptyPieces::Keep);
// At each of these ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  EmptyPieces empty = EmptyPieces::Keep);
// At CR, LF or CR LF. A break at the very end starts no further line.
std::vector<std::string> Lines(std::string_view text);
std::string Join(std::span<const std::string> pieces, std::string_view separator);

// White space includes the full-width and the no-break space.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
bool IsBlank(std::string_view text);

// Every occurrence, left to right. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
bool Contains(std::string_view text, std::string_view piece);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Up to `width` characters; a longer text stays as it is.
std::string PadLeft(std::string_view text, int width, char fill = ' ');
std::string PadRight(std::string_view text, int width, char fill = ' ');

}  // namespace Strings
