// MessagePack for anything with a field list. A record is an array of its fields (a map when it is keyed by name),
// null is nil, and every integer and header is written in its shortest form.
//
// The reader is strict about forms: no 64-bit form in an int, no double in a float, no nil in a number. It skips
// surplus elements, and a field that the bytes do not reach is zero or null, whatever the constructor set.
//
// A dynamic Value keeps every integer exact up to the greatest unsigned one, and writes it back in the form it came in;
// it has no extension kind, so an extension or a timestamp reads as the string of its payload. No message of the game
// holds a Value.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "engine/base/type_info.h"

namespace MessagePack {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Arrays and maps may be nested this deep.
inline constexpr int kMaxDepth = 64;

// What a message may make in memory: this much, and this many bytes for each of its own. A message that would make
// more is refused as a damaged one is, before the allocation.
inline constexpr std::size_t kLeastBudget = std::size_t{8} << 20;
inline constexpr std::size_t kBudgetPerByte = 4;

// Appends to `out`.
void Write(const TypeInfo& type, const void* value, Bytes& out);
// Appends the header of an array of `count` elements, for a writer that puts an array together from elements it
// encoded before.
void WriteArrayHeader(std::size_t count, Bytes& out);
// Reads into a newly constructed `value` and returns the number of bytes it took. Throws DecodeError; `value` may then
// be partly set.
std::size_t Read(const TypeInfo& type, void* value, std::string_view bytes);

// Takes a record, a Ref, a List, a map, a Value or a plain value.
template <class T>
Bytes Encode(const T& value) {
    Bytes bytes;
    Write(TypeOf<T>(), &value, bytes);
    return bytes;
}

// Decode<Ref<Session>>(bytes) is empty for nil. Bytes after the value are ignored. Throws DecodeError.
template <class T>
T Decode(std::string_view bytes) {
    T value{};
    Read(TypeOf<T>(), &value, bytes);
    return value;
}

}  // namespace MessagePack
