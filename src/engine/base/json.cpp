#include "engine/base/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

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
        case Value::Kind::Integer:
            if (const std::optional<int64_t> number = value.ToLong()) return *number;
            return *value.ToUnsigned();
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

template <class T>
bool Store(std::optional<T> converted, void* to) {
    if (converted) *static_cast<T*>(to) = *converted;
    return converted.has_value();
}

bool Assign(const Value& from, const TypeInfo& type, void* to);

// A scalar, or null, into its target.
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
        // What takes an object or an array.
        case TypeKind::List:
        case TypeKind::Record:
        case TypeKind::Map: return false;
        default:
            if (FloatNames(type.kind).empty()) ThrowUnsupported(type);
            return false;
    }
}

// Checked before parsing, because freeing a deep tree of values is recursive.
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

// Takes the parser's events straight into their target, so that no tree stands in between: each member costs one
// lookup, and one that the target does not have costs nothing.
class Reader final : public nlohmann::json_sax<nlohmann::json> {
public:
    Reader(const TypeInfo& type, void* value) : m_next(Target{&type, value}) {}

    bool null() override { return Put(Value()); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(int64_t{value}); }
    bool number_unsigned(number_unsigned_t value) override { return Put(uint64_t{value}); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (m_skipping > 0) return true;
        Frame& frame = m_frames.back();
        switch (frame.shape) {
            case Shape::Record:
                if (const FieldInfo* field = frame.type->FindField(name))
                    m_next = Target{&field->type(), field->In(frame.value)};
                return true;
            case Shape::Map: m_next = Target{&frame.type->element(), frame.type->entry(frame.value, name)}; return true;
            case Shape::Floats: {
                const std::span<const char* const> names = FloatNames(frame.type->kind);
                const auto found = std::ranges::find(names, std::string_view(name));
                if (found != names.end())
                    m_next = Target{&TypeOf<float>(), static_cast<float*>(frame.value) + (found - names.begin())};
                return true;
            }
            default: frame.key = std::move(name); return true;
        }
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    struct Target {
        const TypeInfo* type;
        void* value;
    };
    enum class Shape { Record, Map, Floats, List, ValueMap, ValueList };
    struct Frame {
        Shape shape;
        const TypeInfo* type = nullptr;
        void* value = nullptr;
        // A list's elements, made one by one and moved into it at its end.
        std::vector<std::shared_ptr<void>> elements;
        // A dynamic value's members.
        ::ValueMap members = ::ValueMap::Packed();
        ::ValueList items = ::ValueList::Empty();
        std::string key;
    };

    bool IsBuildingValue() const {
        return !m_frames.empty() &&
               (m_frames.back().shape == Shape::ValueMap || m_frames.back().shape == Shape::ValueList);
    }

    // Where the value that begins now goes; none when it is to be skipped.
    std::optional<Target> TakeTarget() {
        if (!m_frames.empty() && m_frames.back().shape == Shape::List) {
            Frame& list = m_frames.back();
            const TypeInfo& element = list.type->element();
            if (!element.create) ThrowUnsupported(element);
            list.elements.push_back(element.create());
            return Target{&element, list.elements.back().get()};
        }
        return std::exchange(m_next, std::nullopt);
    }

    bool Put(Value value) {
        if (m_skipping > 0) return true;
        if (IsBuildingValue()) {
            AddToValue(std::move(value));
            return true;
        }
        const std::optional<Target> target = TakeTarget();
        return !target || Assign(value, *target->type, target->value);
    }

    void AddToValue(Value value) {
        Frame& frame = m_frames.back();
        if (frame.shape == Shape::ValueMap)
            frame.members[frame.key] = std::move(value);
        else
            frame.items.Add(std::move(value));
    }

    bool Open(bool isObject) {
        if (m_skipping > 0 ||
            (!IsBuildingValue() && !m_next && (m_frames.empty() || m_frames.back().shape != Shape::List))) {
            ++m_skipping;
            return true;
        }
        const Shape valueShape = isObject ? Shape::ValueMap : Shape::ValueList;
        if (IsBuildingValue()) {
            m_frames.push_back({.shape = valueShape});
            return true;
        }
        Target target = *TakeTarget();
        while (target.type->kind == TypeKind::Ref) {
            const TypeInfo& element = target.type->element();
            if (!element.create) ThrowUnsupported(element);
            std::shared_ptr<void> made = element.create();
            void* const into = made.get();
            target.type->point(target.value, std::move(made));
            target = {&element, into};
        }
        const TypeKind kind = target.type->kind;
        Shape shape;
        if (kind == TypeKind::Value)
            shape = valueShape;
        else if (!isObject)
            shape = Shape::List;
        else if (kind == TypeKind::Record)
            shape = Shape::Record;
        else if (kind == TypeKind::Map)
            shape = Shape::Map;
        else if (!FloatNames(kind).empty())
            shape = Shape::Floats;
        else if (kind == TypeKind::List)
            return false;
        else
            return FailOrThrow(*target.type);
        if (shape == Shape::List && kind != TypeKind::List) return FailOrThrow(*target.type);
        if (shape == Shape::Map) target.type->remake(target.value, 0);
        m_frames.push_back({.shape = shape, .type = target.type, .value = target.value});
        return true;
    }

    // A scalar that meets an object or an array is the text's fault; a type with no JSON form is the program's.
    static bool FailOrThrow(const TypeInfo& type) {
        if (type.kind == TypeKind::Asset || type.kind == TypeKind::Handle || type.kind == TypeKind::Handlers)
            ThrowUnsupported(type);
        return false;
    }

    bool Close() {
        if (m_skipping > 0) {
            --m_skipping;
            return true;
        }
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        switch (frame.shape) {
            case Shape::Record:
                if (frame.type->afterRead) frame.type->afterRead(frame.value);
                return true;
            case Shape::List: {
                const TypeInfo& element = frame.type->element();
                frame.type->remake(frame.value, frame.elements.size());
                for (std::size_t i = 0; i < frame.elements.size(); ++i)
                    element.assign(frame.type->at(frame.value, i), frame.elements[i].get());
                return true;
            }
            case Shape::ValueMap: return Finish(std::move(frame.members), frame);
            case Shape::ValueList: return Finish(std::move(frame.items), frame);
            default: return true;
        }
    }

    // A dynamic value goes into the one around it, or where its own frame says.
    bool Finish(Value value, const Frame& frame) {
        if (frame.value) {
            *static_cast<Value*>(frame.value) = std::move(value);
            return true;
        }
        AddToValue(std::move(value));
        return true;
    }

    std::optional<Target> m_next;
    std::vector<Frame> m_frames;
    // How deep inside a member that no target takes.
    int m_skipping = 0;
};

}  // namespace

std::optional<Value> Json::Parse(std::string_view text) {
    Value value;
    return Read(text, TypeOf<Value>(), &value) ? std::optional(std::move(value)) : std::nullopt;
}

std::string Json::Write(const TypeInfo& type, const void* value) {
    return ToDocument(type, value).dump(-1, ' ', /*ensure_ascii=*/false, Document::error_handler_t::replace);
}

std::string Json::WriteAscii(const Value& value) {
    return ToDocument(value).dump(-1, ' ', /*ensure_ascii=*/true, Document::error_handler_t::replace);
}

bool Json::Read(std::string_view text, const TypeInfo& type, void* value) {
    if (IsNestedTooDeeply(text)) return false;
    Reader reader(type, value);
    return nlohmann::json::sax_parse(text, &reader);
}
