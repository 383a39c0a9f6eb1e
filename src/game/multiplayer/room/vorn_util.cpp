/*
 * Collects the methods that peers may call by name, tests received records against fixed limits,
 * and converts loosely typed values into vectors, quaternions, numbered entries and texts. The
 * conversions throw ConvertError at the first value that does not fit, while IsSaneRecord returns
 * false with a reason, so a caller has to handle both ways of refusing. The only state kept here
 * is the UpdateProc time checker and its switch, and setting the switch does not touch the
 * checker.
 */
#include "game/multiplayer/room/vorn_util.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "game/multiplayer/room/vorn_photon_driver.h"

namespace VORN {

void VornUtil::LogDecodeFailure() {
    Log::Error("原因不明のエラーが発生しました");
}

// Walks from the type up through its bases and keeps pointers into their ownMethods, so the map
// must not outlive the component types. Names alone are compared: a derived type that lists a
// Receive_ method which its base also lists throws, rather than hiding the base's one.
std::unordered_map<std::string, const ComponentMethod*> VornUtil::ScanMethods(const ComponentType& type) {
    std::unordered_map<std::string, const ComponentMethod*> methods;
    for (const ComponentType* each = &type; each; each = each->Base())
        for (const ComponentMethod& method : each->ownMethods) {
            if (!method.name.starts_with("Receive_") && !method.name.starts_with("Func_")) continue;
            if (!methods.emplace(std::string(method.name), &method).second)
                throw ConvertError(fmt::format("two room calls are named {}", method.name));
        }
    return methods;
}

namespace {
bool g_updateProcOn = false;
}  // namespace

TimeChecker& VornUtil::UpdateProc() {
    static TimeChecker checker("UpdateProc");
    return checker;
}

bool VornUtil::IsUpdateProcOn() {
    return g_updateProcOn;
}

void VornUtil::SetUpdateProcOn(bool on) {
    g_updateProcOn = on;
}

namespace {

// The numbers of a list, at least `needed` of them unless the list is empty.
std::vector<float> Numbers(const Value& obj, std::size_t needed) {
    if (obj.GetKind() != Value::Kind::List) throw ConvertError("a vector that is not a list");
    const ValueList& list = obj.AsList();
    std::vector<float> numbers;
    for (const Value& element : list) {
        // Elements past the needed ones are neither read nor checked: for two numbers, the list 1,
        // 2, "x" gives 1 and 2 without an error.
        if (numbers.size() == needed) break;
        const std::optional<float> number = element.ToFloat();
        if (!number) throw ConvertError("a vector element that is no number");
        numbers.push_back(*number);
    }
    // An empty list passes as an empty result, from which each caller makes its own default. With
    // three needed, a list of two throws here, so callers may index freely once they have tested
    // for empty.
    if (!numbers.empty() && numbers.size() < needed) throw ConvertError("a vector that is too short");
    return numbers;
}

template <class Key>
OrderedMap<Key, std::string> Numbered(const Value& obj) {
    if (obj.GetKind() != Value::Kind::Map) throw ConvertError("numbered entries that are not a map");
    OrderedMap<Key, std::string> result = OrderedMap<Key, std::string>::Empty();
    for (const auto& [text, value] : obj.AsMap()) {
        std::optional<Key> key;
        if constexpr (sizeof(Key) == sizeof(int))
            key = Parse::Int(text);
        else
            key = Parse::Int64(text);
        if (!key) throw ConvertError("an entry number that does not parse: " + text);
        if (value.IsNull()) throw ConvertError("an entry without a value");
        // Keys arrive as texts, so two different ones could parse to the same number. Add then
        // returns false and the whole conversion fails, instead of one entry silently winning.
        if (!result.Add(*key, VornConvrter::TextOf(value))) throw ConvertError("an entry number given twice");
    }
    return result;
}

}  // namespace

Vec2 VornConvrter::ToVector2(const Value& obj) {
    const std::vector<float> n = Numbers(obj, 2);
    return n.empty() ? Vec2(0) : Vec2(n[0], n[1]);
}

Vec3 VornConvrter::ToVector3(const Value& obj) {
    const std::vector<float> n = Numbers(obj, 3);
    return n.empty() ? Vec3(0) : Vec3(n[0], n[1], n[2]);
}

Quat VornConvrter::ToQuaternion(const Value& obj) {
    const std::vector<float> n = Numbers(obj, 4);
    // The wire puts w last but the constructor takes it first, hence n[3] in front: the list 0, 0,
    // 0, 1 becomes Quat(1, 0, 0, 0), the identity.
    return n.empty() ? Quat(1, 0, 0, 0) : Quat(n[3], n[0], n[1], n[2]);
}

Value VornConvrter::ToObjectArray(Vec2 val) {
    return Value(ValueList{Value(val.x), Value(val.y)});
}

Value VornConvrter::ToObjectArray(Vec3 val) {
    return Value(ValueList{Value(val.x), Value(val.y), Value(val.z)});
}

Value VornConvrter::ToObjectArray(Quat val) {
    return Value(ValueList{Value(val.x), Value(val.y), Value(val.z), Value(val.w)});
}

Value VornConvrter::ToObjectArray(const Value& val) {
    return val;
}

OrderedMap<int, std::string> VornConvrter::ToDictionary(const Value& obj) {
    return Numbered<int>(obj);
}

OrderedMap<int64_t, std::string> VornConvrter::ToDictionaryRckList(const Value& obj) {
    return Numbered<int64_t>(obj);
}

std::string VornConvrter::TextOf(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null: return "";
        case Value::Kind::Bool: return *value.ToBool() ? "True" : "False";
        case Value::Kind::Integer:
            // A number beyond the signed 64-bit range, such as 9223372036854775808, has no ToLong
            // result and is written from its unsigned form.
            if (const std::optional<int64_t> number = value.ToLong()) return std::to_string(*number);
            return std::to_string(*value.ToUnsigned());
        // Formatted as a float, not widened to double first: 0.1f gives 0.1, where the widened
        // value would print as 0.10000000149011612.
        case Value::Kind::Float: return fmt::format("{}", *value.ToFloat());
        case Value::Kind::Double: return fmt::format("{}", *value.ToDouble());
        case Value::Kind::String: return std::string(value.AsText());
        // A nested list or map has the same text as null, so ToDictionary, which refuses only
        // null, keeps such an entry with an empty text.
        case Value::Kind::List:
        case Value::Kind::Map: return "";
    }
    return "";
}

}  // namespace VORN

namespace {

constexpr std::size_t kMaxRecordKeys = 256;
constexpr std::size_t kMaxKeyLength = 16;
constexpr std::size_t kMaxTextBytes = 16 * 1024;
constexpr std::size_t kMaxListLength = 8;
constexpr std::size_t kMaxMembers = 64;
// Farther from the origin along an axis than any map area reaches: a list of numbers is a place, a turn or a scale.
constexpr double kFarthest = 10'000;

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Null, booleans and integers pass by the default case. A lone float need only be finite, since
// kFarthest is applied to the elements of lists alone.
bool IsSaneScalar(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Float:
        case Value::Kind::Double: return std::isfinite(*value.ToDouble());
        case Value::Kind::String: return std::string(value.AsText()).size() <= kMaxTextBytes;
        case Value::Kind::List:
        case Value::Kind::Map: return false;
        default: return true;
    }
}

}  // namespace

bool VORN::VornUtil::IsSaneRecord(const ValueMap& obj, std::string* why) {
    if (obj.IsNull()) return Fail(why, "no map");
    if (obj.Count() > static_cast<int>(kMaxRecordKeys)) return Fail(why, "too many keys");
    for (const auto& [key, value] : obj) {
        if (key.empty() || key.size() > kMaxKeyLength)
            return Fail(why, "a key of " + std::to_string(key.size()) + " bytes");
        if (value.GetKind() == Value::Kind::List) {
            const ValueList& list = value.AsList();
            if (list.Count() > static_cast<int>(kMaxListLength)) return Fail(why, "a long list under " + key);
            for (const Value& each : list) {
                const std::optional<double> number = each.ToDouble();
                // The finite test must come before the distance test: NaN compares false with
                // everything, so the comparison with kFarthest would let it through. The bound
                // itself is allowed, so 10000 and -10000 pass and 10000.5 does not.
                if (!number || !std::isfinite(*number)) return Fail(why, "a list of non-numbers under " + key);
                if (std::fabs(*number) > kFarthest) return Fail(why, "a place outside every map area under " + key);
            }
        } else if (value.GetKind() == Value::Kind::Map) {
            const ValueMap& map = value.AsMap();
            if (map.Count() > static_cast<int>(kMaxMembers)) return Fail(why, "too many members under " + key);
            for (const auto& [index, member] : map)
                if (index.size() > kMaxKeyLength || member.GetKind() != Value::Kind::String || !IsSaneScalar(member))
                    return Fail(why, "a member under " + key + " that is not a short text");
        } else if (!IsSaneScalar(value)) {
            return Fail(why, "a value under " + key + " that is not finite or too long");
        }
    }
    return true;
}
