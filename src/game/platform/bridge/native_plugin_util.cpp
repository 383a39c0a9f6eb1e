/*
 * Writes and reads the '$'-terminated fields of a bridge message. The writers append to the end of
 * a string, while the readers shorten a view from its front, so values must be read in the order
 * in which they were written. Numbers and counts share TakeNumber, and a text builds on the
 * integer field that holds its length.
 */
#include "game/platform/bridge/native_plugin_util.h"

#include <optional>

#include "engine/base/format.h"
#include "engine/base/unicode.h"

DateTime NativePluginUtil::ParseDate(std::string_view text) {
    if (text.empty()) return {};
    const std::optional<DateTime> date = DateTime::ParseExact(text, kDatePattern);
    if (!date) throw BridgeError("a date is malformed");
    return *date;
}

namespace NativePluginUtil::StringBuilder {
namespace {

constexpr int kMissing = -1;
constexpr char32_t kLastSingleUnit = 0xFFFF;

void AddField(std::string& message, std::string_view field) {
    message += field;
    message += DELIMETER;
}

// An unterminated tail is not a field. From "10$20$" this takes "10" and leaves "20$".
std::optional<std::string_view> TakeField(std::string_view& message) {
    const size_t end = message.find(DELIMETER);
    if (end == message.npos) return std::nullopt;
    const std::string_view field = message.substr(0, end);
    message.remove_prefix(end + 1);
    return field;
}

template <class Number>
Number TakeNumber(std::string_view& message, std::optional<Number> (*parse)(std::string_view)) {
    const std::optional<std::string_view> field = TakeField(message);
    // A missing field and a written -1 look the same to the caller.
    if (!field) return kMissing;
    const std::optional<Number> number = parse(*field);
    if (!number) throw BridgeError("a number is malformed");
    return *number;
}

}  // namespace

void AddIntValue(std::string& message, int value) {
    AddField(message, Format::Number(value));
}

void AddLongValue(std::string& message, int64_t value) {
    AddField(message, Format::Number(value));
}

void AddDoubleValue(std::string& message, double value) {
    AddField(message, Format::Number(value));
}

void AddBoolValue(std::string& message, bool value) {
    AddField(message, value ? STRING_TRUE : STRING_FALSE);
}

// The length lets a text contain '$' without escaping: "ab$c" becomes "4$ab$c$", and an empty text
// "0$$".
void AddStringValue(std::string& message, const Text& value) {
    if (value.IsNull()) throw BridgeError("a null text cannot be written");
    AddIntValue(message, Unicode::Utf16Length(value));
    AddField(message, value);
}

int GetIntValue(std::string_view& message) {
    return TakeNumber(message, Parse::Int);
}

int64_t GetLongValue(std::string_view& message) {
    return TakeNumber(message, Parse::Int64);
}

double GetDoubleValue(std::string_view& message) {
    return TakeNumber(message, Parse::Double);
}

bool GetBoolValue(std::string_view& message) {
    return TakeField(message) == STRING_TRUE;
}

Text GetStringValue(std::string_view& message) {
    // Tested before the length is read, since the -1 for a missing field would throw below.
    if (message.find(DELIMETER) == message.npos) return nullptr;
    int units = GetIntValue(message);
    // Counts UTF-16 units while stepping through whole characters; one above 0xFFFF uses two. A
    // stated length that ends inside such a pair leaves units at -1 and throws.
    size_t end = 0;
    while (units > 0 && end < message.size()) units -= Unicode::Next(message, end) > kLastSingleUnit ? 2 : 1;
    if (units != 0 || end == message.size()) throw BridgeError("a text does not have its stated length");

    Text value = message.substr(0, end);
    Unicode::Next(message, end);  // The closing delimiter, taken on trust.
    message.remove_prefix(end);
    return value;
}

int GetCount(std::string_view& message) {
    const int count = GetIntValue(message);
    // An entry takes at least one field, so the '$' left bound the count: "5$1$2$" leaves two and
    // throws.
    if (count > std::ranges::count(message, DELIMETER)) throw BridgeError("a list is shorter than its count");
    return std::max(count, 0);
}

}  // namespace NativePluginUtil::StringBuilder
