// Bytes written out in a test, as "93 05 cd".
#pragma once

#include <string>
#include <string_view>

#include "engine/base/encoding.h"
#include "engine/base/strings.h"

inline std::string Hex(std::string_view digits) {
    return Encoding::FromHex(Strings::Replace(digits, " ", "")).value();
}
