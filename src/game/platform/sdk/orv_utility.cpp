/*
 * Maps log levels between the game and the SDK, wraps Base64, and cuts one object out of raw JSON
 * text without parsing it in full. The cut runs in two steps: the member name is located first,
 * then braces are counted from its colon onward. Both steps jump over quoted strings through the
 * same helper.
 */
#include "game/platform/sdk/orv_utility.h"

#include "engine/base/encoding.h"

namespace ORVUtility {
namespace {

// The position of the quote that closes the string opening at `start`, or the end of the text.
size_t EndOfString(std::string_view json, size_t start) {
    // A backslash takes the next character along, so an escaped quote does not end the string.
    for (size_t i = start + 1; i < json.size(); i += json[i] == '\\' ? 2 : 1)
        if (json[i] == '"') return i;
    return json.size();
}

size_t EndOfMemberName(std::string_view json, std::string_view name) {
    for (size_t start = json.find('"'); start != json.npos;) {
        const size_t end = EndOfString(json, start);
        const size_t next = json.find_first_not_of(" \t\r\n", end + 1);
        // A string counts as a name only when a colon follows it, past any white space; the same
        // text used as a value is passed over.
        if (json.substr(start + 1, end - start - 1) == name && next != json.npos && json[next] == ':') return next;
        start = json.find('"', end + 1);
    }
    return json.size();
}

}  // namespace

ORVLogLevelType ConvertLogLevelTypeToORVLogLevelType(LogLevelType level) {
    switch (level) {
        case LogLevelType::DEBUG: return ORVLogLevelType::HIGH;
        case LogLevelType::INFO: return ORVLogLevelType::MIDDLE;
        case LogLevelType::ERROR: return ORVLogLevelType::LOW;
        default: return ORVLogLevelType::NONE;
    }
}

LogLevelType ConvertORVLogLevelTypeToLogLevelType(ORVLogLevelType level) {
    switch (level) {
        case ORVLogLevelType::LOW: return LogLevelType::ERROR;
        case ORVLogLevelType::MIDDLE: return LogLevelType::INFO;
        case ORVLogLevelType::HIGH: return LogLevelType::DEBUG;
        default: return LogLevelType::NONE;
    }
}

std::string EncodeToBase64(std::string_view text) {
    return Encoding::ToBase64(text);
}

std::string DecodeFromBase64(std::string_view text) {
    std::optional<std::string> bytes = Encoding::FromBase64(text);
    if (!bytes) throw BridgeError("a text is not Base64");
    return std::move(*bytes);
}

std::string RetrieveJsonString(std::string_view jsonString, std::string_view key) {
    size_t start = jsonString.npos;
    int depth = 0;
    // A missing name gives the text's size, so the loop is skipped and the throw below is reached.
    for (size_t i = EndOfMemberName(jsonString, key); i < jsonString.size(); ++i) {
        if (jsonString[i] == '"') {
            i = EndOfString(jsonString, i);
        } else if (jsonString[i] == '{') {
            if (depth++ == 0) start = i;
        } else if (jsonString[i] == '}' && depth > 0 && --depth == 0) {
            // For key a in {"a":{"b":"}"}} the object opens at 5 and closes at 13, so 9 characters
            // are returned; the brace inside the string is not counted.
            return std::string(jsonString.substr(start, i + 1 - start));
        }
    }
    if (start == jsonString.npos) throw std::invalid_argument("no object follows " + std::string(key));
    return std::string(jsonString.substr(start));
}

}  // namespace ORVUtility
