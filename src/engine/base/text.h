// Text: a UTF-8 string that can also be null. Null reads as empty; only IsNull() tells them apart.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// Raw bytes. Functions that only read them take a std::string_view.
using Bytes = std::string;

class Text : public std::string {
public:
    Text() = default;  // null
    Text(std::nullptr_t) {}
    Text(const char* text) : std::string(text ? text : ""), m_startedNull(!text) {}
    Text(std::string text) : std::string(std::move(text)), m_startedNull(false) {}
    Text(std::string_view text) : std::string(text), m_startedNull(false) {}

    bool IsNull() const { return m_startedNull && empty(); }
    bool operator==(std::nullptr_t) const = delete;

private:
    bool m_startedNull = true;
};

template <>
struct std::hash<Text> : std::hash<std::string> {};
