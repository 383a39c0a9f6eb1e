// Text that goes into a battle log as one argument. The player of the log splits lines at spaces, commas, tabs and
// line ends, so a name that holds one would be cut, and a line end from a peer's name would start a command of its
// own. Such characters become their full-width forms, which read the same on screen.
#pragma once

#include <string>
#include <string_view>

inline std::string LogText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r': result += "\u3000"; break;
            case ',': result += "\uff0c"; break;
            default: result += c;
        }
    }
    return result;
}
