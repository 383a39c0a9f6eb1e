#include "engine/base/encoding.h"

#include <fmt/format.h>

#include "engine/base/format.h"

namespace Encoding {
namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~";

std::optional<char> ByteAt(std::string_view text, size_t offset) {
    const auto value = offset + 2 <= text.size() ? Parse::Hex(text.substr(offset, 2)) : std::nullopt;
    if (!value) return std::nullopt;
    return static_cast<char>(*value);
}

}  // namespace

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (unsigned char byte : bytes) text += fmt::format("{:02x}", byte);
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        const auto byte = ByteAt(text, i);
        if (!byte) return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    std::string text;
    unsigned pending = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        pending = pending << 8 | byte;
        for (bits += 8; bits >= 6; bits -= 6) text += kBase64[pending >> (bits - 6) & 63];
    }
    if (bits > 0) text += kBase64[pending << (6 - bits) & 63];
    while (text.size() % 4 != 0) text += '=';
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    if (digits.size() % 4 != 0) return std::nullopt;
    for (int i = 0; i < 2 && digits.ends_with('='); ++i) digits.pop_back();

    std::string bytes;
    unsigned pending = 0;
    int bits = 0;
    for (char digit : digits) {
        const size_t value = kBase64.find(digit);
        if (value == kBase64.npos) return std::nullopt;
        pending = pending << 6 | static_cast<unsigned>(value);
        for (bits += 6; bits >= 8; bits -= 8) bytes += static_cast<char>(pending >> (bits - 8));
    }
    return bytes;
}

std::string EscapeUrl(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (kUrlSafe.find(c) != kUrlSafe.npos) {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        }
    }
    return escaped;
}

std::string UnescapeUrl(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const auto byte = text[i] == '%' ? ByteAt(text, i + 1) : std::nullopt) {
            plain += *byte;
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

}  // namespace Encoding
