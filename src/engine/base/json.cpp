#include "engine/base/json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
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

// Deeper nesting is refused where the parser meets it, before anything deeper is made: the parser recurses, and so
// does freeing a tree of values.
constexpr int kMaxDepth = 64;

// Vectors, colours and rectangles are runs of named floats.
std::span<const char* const> FloatNames(TypeKind kind) {
    // Shared by the three vector kinds: Vec2 takes the first two names, Vec3 the first three.
    static constexpr const char* kVector[] = {"x", "y", "z", "w"};
    static constexpr const char* kColor[] = {"r", "g", "b", "a"};
    static constexpr const char* kRect[] = {"x", "y", "width", "height"};
    switch (kind) {
        case TypeKind::Vec2: return {kVector, 2};
        case TypeKind::Vec3: return {kVector, 3};
        case TypeKind::Vec4: return kVector;
        case TypeKind::Color: return kColor;
        case TypeKind::Rect: return kRect;
        // An empty span is how callers learn that a kind is no run of floats.
        default: return {};
    }
}

[[noreturn]] void ThrowUnsupported(const TypeInfo& type) {
    throw std::logic_error(ReadableTypeName(*type.id) + " has no JSON form");
}

// The double whose digits are the float's shortest ones, so that 0.1f is written as 0.1.
double Widen(float value) {
    // A plain cast of 0.1f would give 0.10000000149011612. Printing the float yields "0.1", and
    // reading that back as a double gives the double nearest to 0.1.
    char digits[32];
    double widened = value;
    std::from_chars(digits, std::to_chars(digits, std::end(digits), value).ptr, widened);
    return widened;
}

// Declared ahead because the two overloads call each other: a dynamic list or map is written
// through its TypeInfo, and its elements may be dynamic again.
Document ToDocument(const TypeInfo& type, const void* value);

Document ToDocument(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Bool: return *value.ToBool();
        case Value::Kind::Integer:
            // An integer above the int64_t range, such as 9223372036854775808, has no signed form
            // and is taken as unsigned.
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
    // Comes before the switch because the cases read the value without a test of their own; Ref,
    // for one, goes straight on to its target.
    if (type.isNull && type.isNull(value)) return nullptr;
    // Made as an array or object from the start, so that an empty list is written as [] and an
    // empty map or record as {}.
    Document document = type.kind == TypeKind::List ? Document::array() : Document::object();
    switch (type.kind) {
        case TypeKind::Bool: return *static_cast<const bool*>(value);
        case TypeKind::Int:
        // Reads an enum through an int pointer, so an enum described this way must be stored as an
        // int. Reading stores it the same way.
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
            // entry takes a pointer to a map that may be changed, as Reader needs it; here it is
            // asked only for keys that the map has just listed.
            return document;
        default:
            if (FloatNames(type.kind).empty()) ThrowUnsupported(type);
            // Walks the value as consecutive floats, so the type's members must lie in memory in
            // the order of their names, with nothing between them.
            for (const auto* next = static_cast<const float*>(value); const char* name : FloatNames(type.kind))
                document[name] = Widen(*next++);
            return document;
    }
}

template <class T>
bool Store(std::optional<T> converted, void* to) {
    // A failed conversion leaves the target as it was and makes the whole read fail.
    if (converted) *static_cast<T*>(to) = *converted;
    return converted.has_value();
}

bool Assign(const Value& from, const TypeInfo& type, void* to);

// A scalar, or null, into its target.
bool AssignRef(const Value& from, const TypeInfo& type, void* to) {
    const TypeInfo& element = type.element();
    if (!element.create) ThrowUnsupported(element);
    // The new target is filled before the reference is pointed at it, so a scalar that does not
    // fit leaves the old target in place. The object that the reference held before is not written
    // to.
    std::shared_ptr<void> target = element.create();
    if (!Assign(from, element, target.get())) return false;
    type.point(to, std::move(target));
    return true;
}

bool Assign(const Value& from, const TypeInfo& type, void* to) {
    // Null resets a target of any kind, so it is handled before the kinds are told apart. A
    // reference therefore does not get a new element for it.
    if (from.IsNull()) {
        type.reset(to);
        return true;
    }
    // Text and string targets take only a JSON string: a 5 that meets a string field fails the
    // read and is not turned into "5".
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

// Takes the parser's events straight into their target, so that no tree stands in between: each member costs one
// lookup, and one that the target does not have costs nothing.
class Reader final {
public:
    Reader(const TypeInfo& type, void* value) : m_next(Target{&type, value}) {}

    bool Null() { return Put(Value()); }
    bool Boolean(bool value) { return Put(value); }
    bool Integer(int64_t value) { return Put(value); }
    bool Unsigned(uint64_t value) { return Put(value); }
    bool Double(double value) { return Put(value); }
    // This may empty the parser's buffer, which is fine because ParseString clears it before each
    // use.
    bool String(std::string& value) { return Put(std::move(value)); }

    bool StartObject() { return Open(true); }
    bool StartArray() { return Open(false); }
    bool EndObject() { return Close(); }
    bool EndArray() { return Close(); }

    bool Key(std::string& name) {
        // Skipped objects have no frame, so the top one belongs to an object further out and must
        // not see this name.
        if (m_skipping > 0) return true;
        Frame& frame = m_frames.back();
        switch (frame.shape) {
            case Shape::Record:
                // An unknown name leaves m_next empty, and that makes Put or Open skip its value.
                // A name that comes twice is stored twice, and the last one stays.
                if (const FieldInfo* field = frame.type->FindField(name))
                    m_next = Target{&field->type(), field->In(frame.value)};
                return true;
            case Shape::Map: m_next = Target{&frame.type->element(), frame.type->entry(frame.value, name)}; return true;
            case Shape::Floats: {
                const std::span<const char* const> names = FloatNames(frame.type->kind);
                // For a Color, "b" is found at index 2, so the target is the third float. Unknown
                // names are skipped, and floats that are not named keep their value.
                const auto found = std::ranges::find(names, std::string_view(name));
                if (found != names.end())
                    m_next = Target{&TypeOf<float>(), static_cast<float*>(frame.value) + (found - names.begin())};
                return true;
            }
            // Only a dynamic map gets here, as arrays have no keys. The name waits in the frame
            // until its value is complete; a nested object has a frame and a key of its own, so it
            // does not disturb this one.
            default: frame.key = std::move(name); return true;
        }
    }

private:
    struct Target {
        const TypeInfo* type;
        void* value;
    };
    enum class Shape { Record, Map, Floats, List, ValueMap, ValueList };
    // An open object or array. type and value are set when it has a target of its own; both stay
    // null for a dynamic value inside another one, and Finish goes by that.
    struct Frame {
        Shape shape;
        const TypeInfo* type = nullptr;
        void* value = nullptr;
        // A list's elements, made one by one and moved into it at its end.
        std::vector<std::shared_ptr<void>> elements;
        // A dynamic value's members.
        ::ValueMap::Builder members;
        ::ValueList items = ::ValueList::Empty();
        std::string key;
    };

    // While this holds, values go into the frame's builder and m_next plays no part.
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
            // Each element is an object of its own on the heap, so its address stays good for the
            // frames inside it while the vector grows.
            list.elements.push_back(element.create());
            return Target{&element, list.elements.back().get()};
        }
        // Emptied as it is taken, so that a target receives one value. Otherwise the value of a
        // following unknown name would land in the previous member.
        return std::exchange(m_next, std::nullopt);
    }

    bool Put(Value value) {
        if (m_skipping > 0) return true;
        if (IsBuildingValue()) {
            AddToValue(std::move(value));
            return true;
        }
        const std::optional<Target> target = TakeTarget();
        // No target means an unknown member, which is accepted and dropped.
        return !target || Assign(value, *target->type, target->value);
    }

    // Needs a dynamic map or list on top of m_frames. In a map the value goes under the key that
    // Key left there.
    void AddToValue(Value value) {
        Frame& frame = m_frames.back();
        if (frame.shape == Shape::ValueMap)
            frame.members.Add(std::move(frame.key)) = std::move(value);
        else
            frame.items.Add(std::move(value));
    }

    bool Open(bool isObject) {
        // Starts or deepens skipping when nothing takes this object or array. A list is excepted
        // because TakeTarget makes its element. For an unknown "a": {"b": [1]} the count goes 1,
        // 2, 1, 0, and the next member is read as usual.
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
        // Has a value here: the test above lets through only a set m_next or an open list.
        Target target = *TakeTarget();
        // Steps through references, also a reference to a reference, until something that can hold
        // an object or array is reached. Each one points at its new target before that is filled,
        // so a read that fails later leaves it partly filled.
        while (target.type->kind == TypeKind::Ref) {
            const TypeInfo& element = target.type->element();
            if (!element.create) ThrowUnsupported(element);
            std::shared_ptr<void> made = element.create();
            void* const into = made.get();
            target.type->point(target.value, std::move(made));
            target = {&element, into};
        }
        const TypeKind kind = target.type->kind;
        // A dynamic value takes either form. For the others an array is provisionally a List, and
        // the test below refuses it unless the target is one; an object goes by the target's kind.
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
        // A map is remade at size 0 before its entries arrive. A record is filled in place, and
        // members that the text leaves out keep what they had.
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
        // Undoes one step of Open's skipping. No frame was pushed for it, so none may be popped.
        if (m_skipping > 0) {
            --m_skipping;
            return true;
        }
        // Taken off the stack before it is finished, because Finish adds the value to the frame
        // that is then on top, the one around it.
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        switch (frame.shape) {
            case Shape::Record:
                // Runs once the members are in place, so inner records come before the outer one.
                // For a record in a list it runs on the separate element, before that is assigned
                // into the list.
                if (frame.type->afterRead) frame.type->afterRead(frame.value);
                return true;
            case Shape::List: {
                const TypeInfo& element = frame.type->element();
                // The list is touched only now that the number of elements is known, so a read
                // that fails inside the array leaves it unchanged.
                frame.type->remake(frame.value, frame.elements.size());
                for (std::size_t i = 0; i < frame.elements.size(); ++i)
                    element.assign(frame.type->at(frame.value, i), frame.elements[i].get());
                return true;
            }
            case Shape::ValueMap: return Finish(std::move(frame.members).Build(), frame);
            case Shape::ValueList: return Finish(std::move(frame.items), frame);
            // Maps and float runs were written in place as their members came.
            default: return true;
        }
    }

    // A dynamic value goes into the one around it, or where its own frame says.
    bool Finish(Value value, const Frame& frame) {
        // For {"a": [1]} read into a Value, the array's frame has no value of its own, so the list
        // goes into the outer map under "a"; the map's frame has one, and the result is stored
        // there.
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

// Reads the text strictly (no comments, no trailing commas, UTF-8 checked) and hands each part to the reader as it
// comes. The general JSON library's parser read a long text at a third of this pace: it copied every character it read
// into a token of its own, for its messages.
class Parser {
public:
    Parser(std::string_view text, Reader& reader)
        : m_next(text.data()), m_end(text.data() + text.size()), m_reader(reader) {
        // Passes over a UTF-8 byte order mark, which is not part of the JSON.
        if (text.starts_with("\xEF\xBB\xBF")) m_next += 3;
    }

    bool Run() {
        // Anything but white space or a NUL after the one outermost value fails the read.
        if (!ParseValue(0)) return false;
        SkipSpace();
        // A NUL after the value ends the text, as a C string's does.
        return m_next == m_end || *m_next == '\0';
    }

private:
    void SkipSpace() {
        while (m_next != m_end && (*m_next == ' ' || *m_next == '\n' || *m_next == '\r' || *m_next == '\t')) ++m_next;
    }

    // Skips white space even when the character is not there, but consumes only a match, so
    // callers can try one character and then another.
    bool Take(char c) {
        SkipSpace();
        if (m_next == m_end || *m_next != c) return false;
        ++m_next;
        return true;
    }

    bool TakeWord(std::string_view word) {
        if (static_cast<std::size_t>(m_end - m_next) < word.size() || std::string_view(m_next, word.size()) != word)
            return false;
        m_next += word.size();
        return true;
    }

    bool ParseValue(int depth) {
        SkipSpace();
        if (m_next == m_end) return false;
        switch (*m_next) {
            case '{': return ParseObject(depth + 1);
            case '[': return ParseArray(depth + 1);
            case '"': return ParseString(m_text) && m_reader.String(m_text);
            case 't': return TakeWord("true") && m_reader.Boolean(true);
            case 'f': return TakeWord("false") && m_reader.Boolean(false);
            case 'n': return TakeWord("null") && m_reader.Null();
            // Any other character ends up here, and ParseNumber refuses what does not begin a
            // number.
            default: return ParseNumber();
        }
    }

    bool ParseObject(int depth) {
        ++m_next;
        // The outermost object or array has depth 1, so 64 levels are read and the 65th is refused
        // before the reader hears of it.
        if (depth > kMaxDepth || !m_reader.StartObject()) return false;
        if (Take('}')) return m_reader.EndObject();
        do {
            SkipSpace();
            // The order counts: the reader gets the name before the value is parsed, as a nested
            // object reuses m_key. A comma must be followed by another quoted name, so {"a":1,} is
            // refused.
            if (m_next == m_end || *m_next != '"' || !ParseString(m_key) || !m_reader.Key(m_key) || !Take(':') ||
                !ParseValue(depth))
                return false;
        } while (Take(','));
        return Take('}') && m_reader.EndObject();
    }

    bool ParseArray(int depth) {
        ++m_next;
        if (depth > kMaxDepth || !m_reader.StartArray()) return false;
        if (Take(']')) return m_reader.EndArray();
        do {
            // After a comma a value must follow: in [1,] the closing bracket reaches ParseNumber
            // and fails.
            if (!ParseValue(depth)) return false;
        } while (Take(','));
        return Take(']') && m_reader.EndArray();
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The four hexadecimal digits after a \u, or -1.
    int TakeCodeUnit() {
        if (m_end - m_next < 4) return -1;
        int unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(*m_next++);
            if (digit < 0) return -1;
            // For "00e9" the unit goes 0, 0, 14, 233, which is 0xE9.
            unit = unit * 16 + digit;
        }
        return unit;
    }

    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC gives 0xE2, 0x82, 0xAC: the top four bits go into the lead byte, then six
            // bits into each following byte.
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Passes over one character of UTF-8 that begins with a byte of 0x80 or more: false when it is no well-formed
    // one (an overlong form, a surrogate, beyond U+10FFFF, or cut short).
    bool SkipMultibyte() {
        // Gives 0 past the end. That lies outside the ranges tested below, so a sequence cut short
        // is refused without reading beyond the text.
        const auto byte = [this](std::ptrdiff_t at) {
            return m_end - m_next > at ? static_cast<unsigned char>(m_next[at]) : 0u;
        };
        const unsigned lead = byte(0);
        // The second byte's range is narrowed for some leads: below 0xA0 after 0xE0 or 0x90 after
        // 0xF0 would be overlong, above 0x9F after 0xED a surrogate, and above 0x8F after 0xF4
        // beyond U+10FFFF. Leads 0xC0 and 0xC1 could only be overlong and match no branch.
        unsigned low = 0x80, high = 0xBF;
        int length;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (byte(1) < low || byte(1) > high) return false;
        for (int i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        m_next += length;
        return true;
    }

    // The characters that stand for themselves in a string, all but the quote, the backslash, controls and the
    // bytes of longer UTF-8 sequences.
    static constexpr auto kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
        return plain;
    }();

    bool ParseString(std::string& out) {
        ++m_next;
        out.clear();
        for (;;) {
            // Characters that need no change are passed over first and copied in one append; only
            // an escape breaks the run.
            const char* const run = m_next;
            while (m_next != m_end) {
                const auto c = static_cast<unsigned char>(*m_next);
                if (kPlain[c])
                    ++m_next;
                else if (c < 0x80)
                    break;
                else if (!SkipMultibyte())
                    return false;
            }
            out.append(run, m_next);
            // The run stopped at the end, a control character, a quote or a backslash. The first
            // two are errors, so what is left after the quote test is a backslash.
            if (m_next == m_end || static_cast<unsigned char>(*m_next) < 0x20) return false;
            if (*m_next++ == '"') return true;
            if (m_next == m_end) return false;
            switch (*m_next++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    const int unit = TakeCodeUnit();
                    // A low surrogate without a high one before it stands for no character.
                    if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
                    if (unit < 0xD800 || unit > 0xDBFF) {
                        AppendUtf8(out, static_cast<uint32_t>(unit));
                        break;
                    }
                    // A high surrogate is only the first half of a pair.
                    if (!TakeWord("\\u")) return false;
                    const int second = TakeCodeUnit();
                    // Also catches the -1 of malformed digits.
                    if (second < 0xDC00 || second > 0xDFFF) return false;
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                                        (static_cast<uint32_t>(second) - 0xDC00));
                    break;
                }
                default: return false;
            }
        }
    }

    bool TakeDigits() {
        const char* const first = m_next;
        while (m_next != m_end && *m_next >= '0' && *m_next <= '9') ++m_next;
        // False when there was no digit, so "1." and "1e" are refused.
        return m_next != first;
    }

    // An integer that fits 64 bits signed or unsigned is read exactly; any other number as a double, and one too
    // large for a double is refused.
    bool ParseNumber() {
        const char* const first = m_next;
        const bool negative = m_next != m_end && *m_next == '-';
        m_next += negative;
        if (m_next == m_end) return false;
        // A leading zero stands alone. In "012" the number ends after the 0, and the 1 then fails
        // where a comma or an end is expected.
        if (*m_next == '0')
            ++m_next;
        else if (!TakeDigits())
            return false;
        // Goes by how the number is written, not by its value: 1.0 and 1e3 are passed on as
        // doubles.
        bool integral = true;
        if (m_next != m_end && *m_next == '.') {
            ++m_next;
            if (!TakeDigits()) return false;
            integral = false;
        }
        if (m_next != m_end && (*m_next == 'e' || *m_next == 'E')) {
            ++m_next;
            if (m_next != m_end && (*m_next == '+' || *m_next == '-')) ++m_next;
            if (!TakeDigits()) return false;
            integral = false;
        }
        if (integral) {
            if (negative) {
                int64_t number;
                // An integer too large for 64 bits falls through to the double below, so
                // 18446744073709551616 is still read, though not always exactly.
                if (std::from_chars(first, m_next, number).ec == std::errc()) return m_reader.Integer(number);
            } else {
                uint64_t number;
                if (std::from_chars(first, m_next, number).ec == std::errc()) return m_reader.Unsigned(number);
            }
        }
        double number;
        const std::from_chars_result read = std::from_chars(first, m_next, number);
        // from_chars reports both directions with the same error and leaves the number unset.
        // strtod tells them apart: 1e-400 gives 0 and is kept, 1e400 gives infinity.
        if (read.ec == std::errc::result_out_of_range) {
            // Too small for a double's exponent is as near zero as a double comes; too large is refused.
            number = std::strtod(std::string(first, m_next).c_str(), nullptr);
            if (!std::isfinite(number)) return false;
        } else if (read.ec != std::errc()) {
            return false;
        }
        return m_reader.Double(number);
    }

    const char* m_next;
    const char* const m_end;
    Reader& m_reader;
    // Kept from one string to the next, so that a short one costs no allocation.
    std::string m_text;
    std::string m_key;
};
}  // namespace

std::optional<Value> Json::Parse(std::string_view text) {
    Value value;
    // The value is handed out only after a complete read, so a partly filled one does not reach
    // the caller.
    return Read(text, TypeOf<Value>(), &value) ? std::optional(std::move(value)) : std::nullopt;
}

std::string Json::Write(const TypeInfo& type, const void* value) {
    // Writes on one line without indentation. Bytes that are not valid UTF-8 are replaced with
    // U+FFFD, where the library would otherwise throw.
    return ToDocument(type, value).dump(-1, ' ', /*ensure_ascii=*/false, Document::error_handler_t::replace);
}

std::string Json::WriteAscii(const Value& value) {
    return ToDocument(value).dump(-1, ' ', /*ensure_ascii=*/true, Document::error_handler_t::replace);
}

// Fills the value in place as the text is read, so after false it may hold the members that came
// before the error.
bool Json::Read(std::string_view text, const TypeInfo& type, void* value) {
    Reader reader(type, value);
    return Parser(text, reader).Run();
}
