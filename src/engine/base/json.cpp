#include "engine/base/json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <utility>

#include "engine/base/errors.h"

namespace {

// Keeps the order of an object's members.
using Document = nlohmann::ordered_json;

constexpr int kMaxDepth = 64;

// Vectors, colours and rectangles are runs of named floats.
std::span<const char* const> FloatNames(TypeKind kind) {
    static constexpr const char* kVector[] = {"x", "y", "z", "w"};
    static constexpr const char* kColor[] = {"r", "g", "b", "a"};
    static constexpr const char* kRect[] = {"x", "y", "width", "height"};
    switch (kind) {
        case TypeKind::Vec2: return {kVector, 2};
        case TypeKind::Vec3: return {kVector, 3};
        case TypeKind::Vec4: return kVector;
        case TypeKind::Color: return kColor;
        case TypeKind::Rect: return kRect;
        default: return {};
    }
}

[[noreturn]] void ThrowUnsupported(const TypeInfo& type) {
    throw std::logic_error(ReadableTypeName(*type.id) + " has no JSON form");
}

// The double whose digits are the float's shortest ones, so that 0.1f is written as 0.1.
double Widen(float value) {
    char digits[32];
    double widened = value;
    std::from_chars(digits, std::to_chars(digits, std::end(digits), value).ptr, widened);
    return widened;
}

Document ToDocument(const TypeInfo& type, const void* value);

Document ToDocument(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Bool: return *value.ToBool();
        case Value::Kind::Integer: return *value.ToLong();
        case Value::Kind::Float: return Widen(*value.ToFloat());
        case Value::Kind::Double: return *value.ToDouble();
        case Value::Kind::String: return std::string(value.AsText());
        case Value::Kind::List: return ToDocument(TypeOf<ValueList>(), &value.AsList());
        case Value::Kind::Map: return ToDocument(TypeOf<ValueMap>(), &value.AsMap());
        default: return nullptr;
    }
}

Document ToDocument(const TypeInfo& type, const void* value) {
    if (type.isNull && type.isNull(value)) return nullptr;
    Document document = type.kind == TypeKind::List ? Document::array() : Document::object();
    switch (type.kind) {
        case TypeKind::Bool: return *static_cast<const bool*>(value);
        case TypeKind::Int:
        case TypeKind::Enum: return *static_cast<const int*>(value);
        case TypeKind::Long: return *static_cast<const int64_t*>(value);
        case TypeKind::Float: return Widen(*static_cast<const float*>(value));
        case TypeKind::Double: return *static_cast<const double*>(value);
        case TypeKind::Text: return ToDocument(Value(*static_cast<const Text*>(value)));
        case TypeKind::String: return *static_cast<const std::string*>(value);
        case TypeKind::Value: return ToDocument(*static_cast<const Value*>(value));
        case TypeKind::Ref: return ToDocument(type.element(), type.target(value));
        case TypeKind::Record:
            for (const FieldInfo& field : type.fields)
                document[std::string(field.name)] = ToDocument(field.type(), field.In(value));
            return document;
        case TypeKind::List:
            for (std::size_t i = 0; i < type.count(value); ++i)
                document.push_back(ToDocument(type.element(), type.at(value, i)));
            return document;
        case TypeKind::Map:
            for (const std::string& key : type.keys(value))
                document[key] = ToDocument(type.element(), type.entry(const_cast<void*>(value), key));
            return document;
        default:
            if (FloatNames(type.kind).empty()) ThrowUnsupported(type);
            for (const auto* next = static_cast<const float*>(value); const char* name : FloatNames(type.kind))
                document[name] = Widen(*next++);
            return document;
    }
}

Value ToValue(const Document& document) {
    if (document.is_boolean()) return document.get<bool>();
    if (document.is_number_unsigned() && !std::in_range<int64_t>(document.get<uint64_t>()))
        return document.get<double>();
    if (document.is_number_integer()) return document.get<int64_t>();
    if (document.is_number()) return document.get<double>();
    if (document.is_string()) return document.get<std::string>();
    if (document.is_array()) {
        ValueList list = ValueList::Empty();
        for (const Document& element : document) list.Add(ToValue(element));
        return list;
    }
    if (!document.is_object()) return {};
    ValueMap map = ValueMap::Empty();
    for (const auto& member : document.items()) map[member.key()] = ToValue(member.value());
    return map;
}

template <class T>
bool Store(std::optional<T> converted, void* to) {
    if (converted) *static_cast<T*>(to) = *converted;
    return converted.has_value();
}

bool Assign(const Value& from, const TypeInfo& type, void* to);

bool AssignMembers(const ValueMap& members, const TypeInfo& type, void* to) {
    if (members.IsNull()) return false;
    if (type.kind == TypeKind::Map) {
        type.remake(to, 0);
        for (const auto& [key, member] : members)
            if (!Assign(member, type.element(), type.entry(to, key))) return false;
    } else if (type.kind == TypeKind::Record) {
        for (const auto& [key, member] : members) {
            const FieldInfo* field = type.FindField(key);
            if (field && !Assign(member, field->type(), field->In(to))) return false;
        }
        if (type.afterRead) type.afterRead(to);
    } else {
        if (FloatNames(type.kind).empty()) ThrowUnsupported(type);
        for (auto* next = static_cast<float*>(to); const char* name : FloatNames(type.kind)) {
            if (members.Contains(name) && !Store(members.At(name).ToFloat(), next)) return false;
            ++next;
        }
    }
    return true;
}

bool AssignList(const ValueList& elements, const TypeInfo& type, void* to) {
    if (elements.IsNull()) return false;
    type.remake(to, elements.size());
    for (int i = 0; i < elements.Count(); ++i)
        if (!Assign(elements[i], type.element(), type.at(to, i))) return false;
    return true;
}

bool AssignRef(const Value& from, const TypeInfo& type, void* to) {
    const TypeInfo& element = type.element();
    if (!element.create) ThrowUnsupported(element);
    std::shared_ptr<void> target = element.create();
    if (!Assign(from, element, target.get())) return false;
    type.point(to, std::move(target));
    return true;
}

bool Assign(const Value& from, const TypeInfo& type, void* to) {
    if (from.IsNull()) {
        type.reset(to);
        return true;
    }
    const bool isText = from.GetKind() == Value::Kind::String;
    switch (type.kind) {
        case TypeKind::Bool: return Store(from.ToBool(), to);
        case TypeKind::Int:
        case TypeKind::Enum: return Store(from.ToInt(), to);
        case TypeKind::Long: return Store(from.ToLong(), to);
        case TypeKind::Float: return Store(from.ToFloat(), to);
        case TypeKind::Double: return Store(from.ToDouble(), to);
        case TypeKind::Text: return isText && Store<Text>(from.AsText(), to);
        case TypeKind::String: return isText && Store<std::string>(from.AsText(), to);
        case TypeKind::Value: return Store(std::optional(from), to);
        case TypeKind::Ref: return AssignRef(from, type, to);
        case TypeKind::List: return AssignList(from.AsList(), type, to);
        default: return AssignMembers(from.AsMap(), type, to);
    }
}

// Checked before parsing, because what follows it is recursive.
bool IsNestedTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && depth <= kMaxDepth; ++i) {
        const char c = text[i];
        if (c == '"')
            inString = !inString;
        else if (inString)
            i += c == '\\';
        else
            depth += (c == '[' || c == '{') - (c == ']' || c == '}');
    }
    return depth > kMaxDepth;
}

}  // namespace

std::optional<Value> Json::Parse(std::string_view text) {
    if (IsNestedTooDeeply(text)) return std::nullopt;
    const Document document = Document::parse(text, nullptr, /*allow_exceptions=*/false);
    return document.is_discarded() ? std::nullopt : std::optional(ToValue(document));
}

std::string Json::Write(const TypeInfo& type, const void* value) {
    return ToDocument(type, value).dump(-1, ' ', /*ensure_ascii=*/false, Document::error_handler_t::replace);
}

bool Json::Read(std::string_view text, const TypeInfo& type, void* value) {
    const std::optional<Value> parsed = Parse(text);
    return parsed && Assign(*parsed, type, value);
}
