// Bytes written as plain text, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Encoding {

// Two lower-case digits a byte.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view text);

// The standard alphabet, padded with '='. Reading skips white space.
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

// For a query value: everything but letters, digits and "-_.~" becomes %XX.
std::string EscapeUrl(std::string_view text);
// Also reads '+' as a space. A '%' without two digits stays as it is.
std::string UnescapeUrl(std::string_view text);

}  // namespace Encoding
