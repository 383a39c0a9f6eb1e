/*
 * Stores a dynamic value in a variant and converts it on request. Constructors bring the input to
 * one stored form, the To methods convert between numbers, booleans and texts and give no result
 * on failure, and the As methods expose contents without converting. Kind follows the order of the
 * variant's alternatives, except that integers have two of them. Copies of a value share its list
 * or map, which works because these are const.
 */
#include "engine/base/value.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/format.h"

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(bool value) : m_data(value) {}
Value::Value(int value) : m_data(int64_t{value}) {}
Value::Value(int64_t value) : m_data(value) {}
Value::Value(uint64_t value) {
    // Each integer has one stored form: 5 is an int64_t even when it comes in unsigned. Equality
    // relies on this, since it compares the alternatives as well as the numbers.
    if (std::in_range<int64_t>(value))
        m_data = static_cast<int64_t>(value);
    else
        m_data = value;
}
Value::Value(float value) : m_data(value) {}
Value::Value(double value) : m_data(value) {}
Value::Value(const char* text) : Value(Text(text)) {}
Value::Value(std::string text) : m_data(std::move(text)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

Value Value::WithWireCode(uint8_t code) const {
    Value copy = *this;
    // The code has a meaning for integers alone, so other kinds get 0. It takes no part in
    // equality.
    copy.m_wireCode = GetKind() == Kind::Integer ? code : 0;
    return copy;
}

Value::Value(const Text& text) {
    if (!text.IsNull()) m_data = std::string(text);
}

Value::Value(ValueList list) {
    if (!list.IsNull()) m_data = std::make_shared<const ValueList>(std::move(list));
}

Value::Value(ValueMap map) {
    if (!map.IsNull()) m_data = std::make_shared<const ValueMap>(std::move(map));
}

Value::Value(Vec3 vector) : Value(ValueList{vector.x, vector.y, vector.z}) {}

std::optional<bool> Value::ToBool() const {
    const std::optional<double> number = ToDouble();
    return number ? std::optional(*number != 0) : std::nullopt;
}

std::optional<int> Value::ToInt() const {
    const std::optional<int64_t> number = ToLong();
    return number && std::in_range<int>(*number) ? std::optional(static_cast<int>(*number)) : std::nullopt;
}

std::optional<int64_t> Value::ToLong() const {
    // Integers and texts are handled before the way through double, which is exact only up to 2^53
    // and would change 2^53 + 1.
    if (const auto* integer = std::get_if<int64_t>(&m_data)) return *integer;
    if (std::holds_alternative<uint64_t>(m_data)) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&m_data)) return Parse::Int64(*text);
    constexpr double kLimit = 0x1p63;
    const std::optional<double> number = ToDouble();
    // 2^63 is exact as a double while the greatest int64_t is not, hence the strict upper bound.
    // The negated form also turns away NaN, for which both comparisons are false.
    if (!number || !(*number >= -kLimit && *number < kLimit)) return std::nullopt;
    return Math::ToLong(std::nearbyint(*number));
}

std::optional<uint64_t> Value::ToUnsigned() const {
    if (const auto* integer = std::get_if<uint64_t>(&m_data)) return *integer;
    const std::optional<int64_t> number = ToLong();
    return number && *number >= 0 ? std::optional(static_cast<uint64_t>(*number)) : std::nullopt;
}

std::optional<float> Value::ToFloat() const {
    const std::optional<double> number = ToDouble();
    if (!number) return std::nullopt;
    const float narrowed = static_cast<float>(*number);
    // A finite number such as 1e300 that becomes infinite does not fit; one that was infinite
    // already passes.
    return std::isinf(narrowed) && !std::isinf(*number) ? std::nullopt : std::optional(narrowed);
}

std::optional<double> Value::ToDouble() const {
    switch (GetKind()) {
        case Kind::Bool: return std::get<bool>(m_data) ? 1 : 0;
        case Kind::Integer:
            if (const auto* above = std::get_if<uint64_t>(&m_data)) return static_cast<double>(*above);
            return static_cast<double>(std::get<int64_t>(m_data));
        case Kind::Float: return std::get<float>(m_data);
        case Kind::Double: return std::get<double>(m_data);
        case Kind::String: return Parse::Double(std::get<std::string>(m_data));
        default: return std::nullopt;
    }
}

std::optional<Vec3> Value::ToVec3() const {
    // Any other kind gives the shared empty list here. Elements convert one by one and those after
    // the third are ignored.
    const ValueList& list = AsList();
    const std::optional<float> x = list.At(0).ToFloat(), y = list.At(1).ToFloat(), z = list.At(2).ToFloat();
    return x && y && z ? std::optional(Vec3(*x, *y, *z)) : std::nullopt;
}

Text Value::AsText() const {
    const auto* text = std::get_if<std::string>(&m_data);
    return text ? Text(*text) : Text();
}

const ValueList& Value::AsList() const {
    static const ValueList kNone;
    // The reference points into storage shared with copies of this value, so it lasts as long as
    // one of them holds the list.
    const auto* list = std::get_if<std::shared_ptr<const ValueList>>(&m_data);
    return list ? **list : kNone;
}

const ValueMap& Value::AsMap() const {
    static const ValueMap kNone;
    const auto* map = std::get_if<std::shared_ptr<const ValueMap>>(&m_data);
    return map ? **map : kNone;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: the integer 1 and the double 1.0 differ.
    if (GetKind() != other.GetKind()) return false;
    // Comparing the variants would compare the pointers, and two equal lists built apart would
    // differ.
    if (GetKind() == Kind::List) return std::ranges::equal(AsList(), other.AsList());
    if (GetKind() != Kind::Map) return m_data == other.m_data;
    for (const auto& [key, value] : AsMap()) {
        const Value* counterpart = other.AsMap().Find(key);
        if (!counterpart || *counterpart != value) return false;
    }
    // The loop looks up keys, so their order is free, but it misses extra keys in the other map:
    // {a: 1} passes it against {a: 1, b: 2}, and the counts 1 and 2 settle it.
    return AsMap().Count() == other.AsMap().Count();
}
