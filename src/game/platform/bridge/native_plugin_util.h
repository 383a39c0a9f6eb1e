// The bridge message: the one text in which data crosses to the SDK's native half and back. It is a run of fields that
// each end in '$'. A text is preceded by its length in UTF-16 units, a list or a dictionary by its count:
//
//   MakeMessage(7, "ab$c", true, List<int>{10, 20})   is   7$4$ab$c$true$2$10$20$
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/date_time.h"
#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "engine/base/text.h"

// A value that cannot be written, or a text that cannot be read. It never quotes the text, which may hold a ticket.
struct BridgeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using OrvDictionary = OrderedMap<std::string, Text>;

namespace NativePluginUtil {

// The form of every date that crosses the bridge.
inline constexpr std::string_view kDatePattern = "yyyyMMddHHmmss";

// No text gives the smallest date; any other form throws.
DateTime ParseDate(std::string_view text);

namespace StringBuilder {

inline constexpr char DELIMETER = '$';
inline constexpr std::string_view STRING_TRUE = "true";
inline constexpr std::string_view STRING_FALSE = "false";

void AddIntValue(std::string& message, int value);
void AddLongValue(std::string& message, int64_t value);
void AddDoubleValue(std::string& message, double value);
void AddBoolValue(std::string& message, bool value);
// Throws for a null text.
void AddStringValue(std::string& message, const Text& value);

template <class T>
void AddList(std::string& message, const List<T>& list);
template <class K, class V>
void AddDictionary(std::string& message, const OrderedMap<K, V>& dictionary);

template <class T>
void AddValue(std::string& message, const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        AddBoolValue(message, value);
    else if constexpr (std::is_same_v<T, int> || std::is_enum_v<T>)
        AddIntValue(message, static_cast<int>(value));
    else if constexpr (std::is_same_v<T, int64_t>)
        AddLongValue(message, value);
    else if constexpr (std::is_same_v<T, double>)
        AddDoubleValue(message, value);
    else if constexpr (std::is_convertible_v<T, Text>)
        AddStringValue(message, value);
    else if constexpr (requires { value.Keys(); })
        AddDictionary(message, value);
    else
        AddList(message, value);
}

template <class T>
void AddList(std::string& message, const List<T>& list) {
    AddIntValue(message, list.Count());
    for (const T& item : list) AddValue(message, item);
}

template <class K, class V>
void AddDictionary(std::string& message, const OrderedMap<K, V>& dictionary) {
    AddIntValue(message, dictionary.Count());
    for (const auto& [key, value] : dictionary) {
        AddValue(message, key);
        AddValue(message, value);
    }
}

// A null text, list or dictionary writes nothing, and the fields after it move up.
template <class... Parameters>
std::string MakeMessage(const Parameters&... parameters) {
    std::string message;
    [[maybe_unused]] const auto add = [&](const auto& parameter) {
        if constexpr (requires { parameter.IsNull(); })
            if (parameter.IsNull()) return;
        AddValue(message, parameter);
    };
    (add(parameters), ...);
    return message;
}

// Each takes one field off the front. When none is left they give -1, false or null and leave the message as it is;
// a field that is there but malformed throws.
int GetIntValue(std::string_view& message);
int64_t GetLongValue(std::string_view& message);
double GetDoubleValue(std::string_view& message);
bool GetBoolValue(std::string_view& message);
Text GetStringValue(std::string_view& message);
// The count of a list or a dictionary: never negative. Throws when so many entries cannot be in what is left.
int GetCount(std::string_view& message);

}  // namespace StringBuilder
}  // namespace NativePluginUtil
