// VornUtil turns a room call's payload record into the one byte array that the call carries, and back.
// VornConvrter turns the loosely typed values of received maps into vectors, quaternions and numbered lists.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/message_pack.h"
#include "engine/base/ordered_map.h"
#include "engine/base/type_info.h"
#include "engine/base/value.h"

class ComponentType;
struct ComponentMethod;

namespace VORN {

class TimeChecker;

// A received value that breaks a conversion's rule. The record update under way stops, and the call is dropped.
struct ConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace VornUtil {

// A payload larger than this is refused as it arrives.
inline constexpr std::size_t kMaxPayloadBytes = 60 * 1024;

template <class T>
Bytes GetMsgPack(const T& param) {
    return MessagePack::Encode(param);
}

void LogDecodeFailure();

// Whether a record's values from a peer may be taken: a bounded number of short keys, finite numbers, short texts,
// lists of at most a few numbers within the reach of a map area, and maps one level deep of short texts. `why` names
// the first thing that does not.
bool IsSaneRecord(const ValueMap& obj, std::string* why = nullptr);

// The default of T (null for a record) for an empty array; otherwise the decoded value, or, when the bytes do not
// decode or are too many, the default and one error line.
template <class T>
T Analysis(const Bytes& msgpack) {
    if (msgpack.empty()) return T{};
    if (msgpack.size() > kMaxPayloadBytes) {
        LogDecodeFailure();
        return T{};
    }
    try {
        return MessagePack::Decode<T>(msgpack);
    } catch (const std::exception&) {
        LogDecodeFailure();
        return T{};
    }
}

// The room-call methods of a component type and its bases, by name: those named "Receive_…" or "Func_…", which peers
// may call. Throws ConvertError when two bear one name.
std::unordered_map<std::string, const ComponentMethod*> ScanMethods(const ComponentType& type);

// The time checker "UpdateProc", made on first use. While a developer has switched it on, the room object measures
// its frame's work with it and counts each room call it sends; otherwise nothing starts it.
TimeChecker& UpdateProc();
bool IsUpdateProcOn();
void SetUpdateProcOn(bool on);

}  // namespace VornUtil

namespace VornConvrter {

// The first two, three or four numbers of a list; an empty list gives zeros (the identity for a quaternion). A value
// that is not a list, an element that is no number, or a list too short for the vector throws ConvertError.
Vec2 ToVector2(const Value& obj);
Vec3 ToVector3(const Value& obj);
Quat ToQuaternion(const Value& obj);

// The wire form of a vector: a list of its floats, x first (w last for a quaternion).
Value ToObjectArray(Vec2 val);
Value ToObjectArray(Vec3 val);
Value ToObjectArray(Quat val);
// Other values are passed on as they are.
Value ToObjectArray(const Value& val);

// A map of numbered entries: keys parsed as integers, values in their text form. Throws ConvertError for a value that
// is not a map, a key that is not an integer of that width, or a null value.
OrderedMap<int, std::string> ToDictionary(const Value& obj);
OrderedMap<int64_t, std::string> ToDictionaryRckList(const Value& obj);

// A value's text form: texts as they are, numbers in decimal, booleans as True and False.
std::string TextOf(const Value& value);

}  // namespace VornConvrter

}  // namespace VORN
