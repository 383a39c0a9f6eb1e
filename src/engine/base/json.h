// JSON for records, by their field lists, and for dynamic values. Output is compact and in field order; 64-bit
// integers are exact; enumerations are numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/type_info.h"
#include "engine/base/value.h"

namespace Json {

// No result for bad syntax or excessive nesting.
std::optional<Value> Parse(std::string_view text);

std::string Write(const TypeInfo& type, const void* value);
// Every character outside ASCII, and every control character, as \u and four lower-case hexadecimal digits.
std::string WriteAscii(const Value& value);
// Fields that the text does not name keep their values and unknown names are ignored. False for bad syntax or a
// value of the wrong type; `value` may then be partly set.
bool Read(std::string_view text, const TypeInfo& type, void* value);

// Takes a record, a Ref, a List, a ValueMap or a Value.
template <class T>
std::string Write(const T& value) {
    return Write(TypeOf<T>(), &value);
}

// Empty when the text is no such record.
template <class T>
Ref<T> Read(std::string_view text) {
    Ref<T> record;
    return Read(text, TypeOf<Ref<T>>(), &record) ? record : nullptr;
}

}  // namespace Json
