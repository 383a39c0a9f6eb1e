// Value: a dynamically typed value, as JSON and MessagePack know it. Lists and maps inside one are immutable. An
// integer is one from the least 64-bit integer to the greatest unsigned one, exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/text.h"

class Value;
using ValueList = List<Value>;
using ValueMap = OrderedMap<std::string, Value>;

class Value {
public:
    enum class Kind { Null, Bool, Integer, Float, Double, String, List, Map };

    // Out of line, as is all that builds, copies or destroys the variant: its templates cost every includer.
    Value();
    Value(std::nullptr_t);
    Value(bool value);
    Value(int value);
    Value(int64_t value);
    Value(uint64_t value);
    Value(float value);
    Value(double value);
    Value(const char* text);
    Value(std::string text);
    // A null text, list or map gives a null value.
    Value(const Text& text);
    Value(ValueList list);
    Value(ValueMap map);
    // A list of three floats.
    Value(Vec3 vector);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Kind GetKind() const { return m_data.index() == kAboveLong ? Kind::Integer : static_cast<Kind>(m_data.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }

    // Numbers, booleans and decimal texts convert to each other; a fraction is rounded to the nearest integer.
    // There is no result for any other kind, or when the value does not fit.
    std::optional<bool> ToBool() const;
    std::optional<int> ToInt() const;
    std::optional<int64_t> ToLong() const;
    // Without a result for a negative number.
    std::optional<uint64_t> ToUnsigned() const;
    std::optional<float> ToFloat() const;
    std::optional<double> ToDouble() const;
    std::optional<Vec3> ToVec3() const;

    // Null unless the value is of that kind.
    Text AsText() const;
    const ValueList& AsList() const;
    const ValueMap& AsMap() const;

    // By kind and contents.
    bool operator==(const Value& other) const;

    // An integer read from MessagePack in a form of fixed width keeps that form's code, so that it is written back in
    // the same width; 0 for the shortest form.
    uint8_t WireCode() const { return m_wireCode; }
    Value WithWireCode(uint8_t code) const;

private:
    // An integer above the greatest int64_t; every other integer is an int64_t.
    static constexpr std::size_t kAboveLong = 8;

    uint8_t m_wireCode = 0;
    std::variant<std::monostate, bool, int64_t, float, double, std::string, std::shared_ptr<const ValueList>,
                 std::shared_ptr<const ValueMap>, uint64_t>
        m_data;
};
