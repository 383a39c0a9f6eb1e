/*
 * Turns values into MessagePack bytes and back, guided by a TypeInfo that says what lies behind an
 * untyped pointer. Writer appends to the caller's buffer, switching on the type's kind and
 * recursing through fields, elements and entries. Reader mirrors that switch over a cursor, a
 * nesting depth and a memory budget: each step takes bytes only after checking that they are
 * there, and any mismatch throws DecodeError with the position. Dynamic Values take their own
 * path, where the bytes rather than a TypeInfo choose the result. The functions at the end wrap
 * one Writer or Reader for a single call.
 */
#include "engine/base/message_pack.h"

#include <endian.h>
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/value.h"

namespace {

using MessagePack::DecodeError;

// The first byte of each form.
// clang-format off
enum Code : uint8_t {
    // Names without a number go on from the one before, so their order is part of the format:
    // kTrue is 0xc3, kBin8 0xc4 and kMinNegativeFixInt 0xe0. The range tests below, and the shifts
    // that turn a code's place in its run into a length, rely on these runs.
    kMaxFixInt = 0x7f, kFixMap = 0x80, kFixArray = 0x90, kFixStr = 0xa0,
    kNil = 0xc0, kFalse = 0xc2, kTrue,
    kBin8, kBin16, kBin32, kExt8, kExt16, kExt32,
    kFloat32, kFloat64,
    kUint8, kUint16, kUint32, kUint64, kInt8, kInt16, kInt32, kInt64,
    kFixExt1, kFixExt2, kFixExt4, kFixExt8, kFixExt16,
    kStr8, kStr16, kStr32, kArray16, kArray32, kMap16, kMap32,
    kMinNegativeFixInt,
};
// clang-format on

constexpr std::size_t kMaxFixCount = 15;
// The fix forms keep the count in the low bits of the code itself: four bits for arrays and maps,
// so 15 at most, and five for strings, so 31.
constexpr std::size_t kMaxFixStrLength = 31;

// Small integers are their own code: 0x00 to 0x7f stand for 0 to 127, and 0xe0 to 0xff for -32 to
// -1.
bool IsInteger(uint8_t code) {
    return code <= kMaxFixInt || code >= kMinNegativeFixInt || (code >= kUint8 && code <= kInt64);
}
bool IsString(uint8_t code) {
    return (code >= kFixStr && code < kNil) || (code >= kStr8 && code <= kStr32);
}
// A fix form's range ends where the next one starts, so 0x90 to 0x9f are arrays of 0 to 15
// elements.
bool IsArray(uint8_t code) {
    return (code >= kFixArray && code < kFixStr) || code == kArray16 || code == kArray32;
}
bool IsMap(uint8_t code) {
    return (code >= kFixMap && code < kFixArray) || code == kMap16 || code == kMap32;
}

// Copies instead of casting the pointer, because a number in a message may start at any address
// and a misaligned read through a cast is undefined.
template <class T>
T Load(const char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Vectors, colours and rectangles are runs of floats.
std::size_t FloatCount(TypeKind kind) {
    // Every other kind counts as four, so call this only for the five kinds made of floats.
    return kind == TypeKind::Vec2 ? 2 : kind == TypeKind::Vec3 ? 3 : 4;
}

// A logic_error and not a DecodeError: the type is at fault here, whatever the bytes are, so a
// handler for damaged messages does not catch it.
[[noreturn]] void ThrowUnsupported(const TypeInfo& type) {
    throw std::logic_error(ReadableTypeName(*type.id) + " has no MessagePack form");
}

class Writer {
public:
    explicit Writer(Bytes& out) : m_out(out) {}

    void Write(const TypeInfo& type, const void* value) {
        // Comes before the switch so that a null of any nullable kind is a single nil and its
        // contents are never looked at.
        if (type.isNull && type.isNull(value)) return Put(kNil);
        switch (type.kind) {
            case TypeKind::Bool: return Put(*static_cast<const bool*>(value) ? kTrue : kFalse);
            case TypeKind::Int:
            case TypeKind::Enum: return WriteInteger(*static_cast<const int*>(value));
            case TypeKind::Long: return WriteInteger(*static_cast<const int64_t*>(value));
            case TypeKind::Float: return WriteFloat(*static_cast<const float*>(value));
            case TypeKind::Double: return WriteDouble(*static_cast<const double*>(value));
            case TypeKind::Text: {
                const Text& text = *static_cast<const Text*>(value);
                // Null and empty stay apart: a null text is nil (0xc0), an empty one a string of
                // length 0 (0xa0).
                return text.IsNull() ? Put(kNil) : WriteString(text);
            }
            case TypeKind::String: return WriteString(*static_cast<const std::string*>(value));
            case TypeKind::Vec2:
            case TypeKind::Vec3:
            case TypeKind::Vec4:
            case TypeKind::Color:
            case TypeKind::Rect: return WriteFloats(static_cast<const float*>(value), FloatCount(type.kind));
            case TypeKind::Record: return WriteRecord(type, value);
            // A Ref adds no bytes of its own; its target stands in its place, at the same level of
            // nesting.
            case TypeKind::Ref: return Write(type.element(), type.target(value));
            case TypeKind::List: return WriteList(type, value);
            case TypeKind::Map: return WriteMap(type, value);
            case TypeKind::Value: return WriteValue(*static_cast<const Value*>(value));
            default: ThrowUnsupported(type);
        }
    }

    void WriteArrayHeader(std::size_t count) {
        // 15 elements give the one byte 0x9f; 16 no longer fit in four bits and give 0xdc 0x00
        // 0x10.
        count <= kMaxFixCount ? Put(kFixArray + count) : WriteLongCount(count, kArray16, kArray32);
    }

private:
    void Put(std::size_t code) { m_out.push_back(static_cast<char>(code)); }

    // The code, then the low `size` bytes of `bits`, most significant first.
    void Put(Code code, uint64_t bits, int size) {
        // The loop lowers `size` before each shift, so two bytes of 0x0102 go out as a shift by 8
        // (0x01) and then by 0 (0x02). For a negative number the low bytes of its two's complement
        // are what the signed forms need.
        Put(code);
        while (size-- > 0) Put(bits >> 8 * size & 0xff);
    }

    // In the form of `code` when it is a fixed-width integer form that holds the value, else the shortest form.
    void WriteInteger(int64_t value, uint8_t code) {
        // Keeps a dynamic integer in the width it was read in: 5 with kUint16 becomes 0xcd 0x00
        // 0x05, not 0x05. If the value no longer fits, as 70000 would not, it breaks out to the
        // shortest form, here 0xce and four bytes. A code of 0 reaches the default and so also
        // means the shortest form.
        switch (code) {
            case kUint8:
                if (std::in_range<uint8_t>(value)) return Put(kUint8, value, 1);
                break;
            case kUint16:
                if (std::in_range<uint16_t>(value)) return Put(kUint16, value, 2);
                break;
            case kUint32:
                if (std::in_range<uint32_t>(value)) return Put(kUint32, value, 4);
                break;
            case kUint64:
                if (value >= 0) return Put(kUint64, value, 8);
                break;
            case kInt8:
                if (std::in_range<int8_t>(value)) return Put(kInt8, value, 1);
                break;
            case kInt16:
                if (std::in_range<int16_t>(value)) return Put(kInt16, value, 2);
                break;
            case kInt32:
                if (std::in_range<int32_t>(value)) return Put(kInt32, value, 4);
                break;
            case kInt64: return Put(kInt64, value, 8);
            default: break;
        }
        WriteInteger(value);
    }

    void WriteInteger(int64_t value) {
        // Masking to one byte yields the code itself: 127 is 0x7f, -1 is 0xff and -32 is 0xe0.
        if (value >= -32 && value <= kMaxFixInt) return Put(value & 0xff);
        // The unsigned forms are tried first, smallest to largest, and no negative number is in
        // their range; so 200 is 0xcc 0xc8, while -33 falls through to kInt8 as 0xd0 0xdf.
        if (std::in_range<uint8_t>(value)) return Put(kUint8, value, 1);
        if (std::in_range<uint16_t>(value)) return Put(kUint16, value, 2);
        if (std::in_range<uint32_t>(value)) return Put(kUint32, value, 4);
        // Only numbers above the 32-bit unsigned range are still positive here; without this test
        // they would end in kInt64.
        if (value > 0) return Put(kUint64, value, 8);
        if (std::in_range<int8_t>(value)) return Put(kInt8, value, 1);
        if (std::in_range<int16_t>(value)) return Put(kInt16, value, 2);
        if (std::in_range<int32_t>(value)) return Put(kInt32, value, 4);
        Put(kInt64, value, 8);
    }

    // The bits are sent as they are, so a negative zero and an infinity survive the trip.
    void WriteFloat(float value) { Put(kFloat32, std::bit_cast<uint32_t>(value), 4); }
    void WriteDouble(double value) { Put(kFloat64, std::bit_cast<uint64_t>(value), 8); }

    void WriteLongCount(std::size_t count, Code code16, Code code32) {
        std::in_range<uint16_t>(count) ? Put(code16, count, 2) : Put(code32, count, 4);
    }
    void WriteMapHeader(std::size_t count) {
        count <= kMaxFixCount ? Put(kFixMap + count) : WriteLongCount(count, kMap16, kMap32);
    }

    // Lengths are in bytes, not characters. 31 bytes fit in the code (0xbf), 32 need kStr8 (0xd9
    // 0x20), and from 256 on the length takes two or four bytes. Unlike arrays and maps, strings
    // have a form with a one-byte length.
    void WriteString(std::string_view text) {
        if (text.size() <= kMaxFixStrLength)
            Put(kFixStr + text.size());
        else if (std::in_range<uint8_t>(text.size()))
            Put(kStr8, text.size(), 1);
        else
            WriteLongCount(text.size(), kStr16, kStr32);
        m_out.append(text);
    }

    // Always kFloat32 per component, so a Vec3 takes 16 bytes: 0x93 and three times five.
    void WriteFloats(const float* floats, std::size_t count) {
        WriteArrayHeader(count);
        for (std::size_t i = 0; i < count; ++i) WriteFloat(floats[i]);
    }

    // In the array form a field is known only by its place, so the order of `type.fields` is the
    // wire format: moving or inserting a field changes what older bytes mean. Null fields are
    // written as nil rather than left out, which keeps the places and the count in the header
    // right.
    void WriteRecord(const TypeInfo& type, const void* record) {
        type.keyedByName ? WriteMapHeader(type.fields.size()) : WriteArrayHeader(type.fields.size());
        for (const FieldInfo& field : type.fields) {
            if (type.keyedByName) WriteString(field.name);
            Write(field.type(), field.In(record));
        }
    }

    void WriteList(const TypeInfo& type, const void* list) {
        const TypeInfo& element = type.element();
        const std::size_t count = type.count(list);
        WriteArrayHeader(count);
        for (std::size_t i = 0; i < count; ++i) Write(element, type.at(list, i));
    }

    // The header goes out first, so `count` and `keys` must agree. `entry` takes a mutable map
    // because ReadMap uses it to make entries; here the keys come from the map itself, so each
    // lookup is for an entry that exists.
    void WriteMap(const TypeInfo& type, const void* map) {
        WriteMapHeader(type.count(map));
        for (const std::string& key : type.keys(map)) {
            WriteString(key);
            Write(type.element(), type.entry(const_cast<void*>(map), key));
        }
    }

    void WriteValue(const Value& value) {
        switch (value.GetKind()) {
            case Value::Kind::Null: return Put(kNil);
            case Value::Kind::Bool: return Put(*value.ToBool() ? kTrue : kFalse);
            case Value::Kind::Integer:
                // ToLong gives nothing for an integer beyond int64_t. Such a number fits no form
                // but kUint64, so its wire code need not be asked.
                if (const std::optional<int64_t> number = value.ToLong())
                    return WriteInteger(*number, value.WireCode());
                return Put(kUint64, *value.ToUnsigned(), 8);
            case Value::Kind::Float: return WriteFloat(*value.ToFloat());
            case Value::Kind::Double: return WriteDouble(*value.ToDouble());
            case Value::Kind::String: return WriteString(value.AsText());
            // Lists and maps go back to the typed path, which calls Write for each element and so
            // returns here for nested Values.
            case Value::Kind::List: return WriteList(TypeOf<ValueList>(), &value.AsList());
            case Value::Kind::Map: return WriteMap(TypeOf<ValueMap>(), &value.AsMap());
        }
    }

    Bytes& m_out;
};

// The bytes come from outside: every count is checked against what is left before anything is allocated, and what is
// allocated against a budget that grows with the bytes, since a one-byte empty array can stand for a whole record.
class Reader {
public:
    // The view is not copied, and strings are handed out as views into it, so the bytes must
    // outlive the Reader. The initializers use one another and depend on the order in which the
    // members are declared. With these constants a message of 1000 bytes may spend 8 MiB and 4000
    // bytes.
    explicit Reader(std::string_view bytes)
        : m_begin(bytes.data()),
          m_next(m_begin),
          m_end(m_begin + bytes.size()),
          m_budget(MessagePack::kLeastBudget + MessagePack::kBudgetPerByte * bytes.size()) {}

    std::size_t Position() const { return m_next - m_begin; }

    // `depth` is the number of containers already entered. Kinds that open an array or a map pass
    // it through Deeper; a Ref passes it on unchanged, since only its target may open one. Nil is
    // tried first for nullable types, which resets the value; other types see the nil in their own
    // reader, where a number or a boolean refuses it.
    void Read(const TypeInfo& type, void* value, int depth) {
        if ((type.isNull || type.kind == TypeKind::Text) && TakeNil()) return type.reset(value);
        switch (type.kind) {
            case TypeKind::Bool: *static_cast<bool*>(value) = ReadBool(); return;
            case TypeKind::Int:
            case TypeKind::Enum: *static_cast<int*>(value) = ReadInt(); return;
            case TypeKind::Long: *static_cast<int64_t*>(value) = ReadLong(); return;
            case TypeKind::Float: *static_cast<float*>(value) = ReadFloat(); return;
            case TypeKind::Double: *static_cast<double*>(value) = ReadDouble(); return;
            case TypeKind::Text: *static_cast<Text*>(value) = ReadCountedString(); return;
            // A std::string has no null, so nil becomes an empty string.
            case TypeKind::String: *static_cast<std::string*>(value) = TakeNil() ? "" : ReadCountedString(); return;
            case TypeKind::Vec2:
            case TypeKind::Vec3:
            case TypeKind::Vec4:
            case TypeKind::Color:
            case TypeKind::Rect: return ReadFloats(static_cast<float*>(value), FloatCount(type.kind), Deeper(depth));
            case TypeKind::Record: return ReadRecord(type, value, Deeper(depth));
            case TypeKind::Ref: return ReadRef(type, type.element(), value, depth);
            case TypeKind::List: return ReadList(type, value, Deeper(depth));
            case TypeKind::Map: return ReadMap(type, value, Deeper(depth));
            case TypeKind::Value: *static_cast<Value*>(value) = ReadValue(depth); return;
            default: ThrowUnsupported(type);
        }
    }

private:
    [[noreturn]] void Fail(const char* problem) const {
        throw DecodeError(fmt::format("{} at byte {}", problem, Position()));
    }

    // Depths 0 to 63 may go one deeper, so 64 nested containers pass and the 65th fails. This also
    // bounds the recursion and with it the stack that a message can use.
    int Deeper(int depth) const {
        if (depth >= MessagePack::kMaxDepth) Fail("nested too deeply");
        return depth + 1;
    }

    void Require(std::size_t size) const {
        // Compares with the distance left rather than moving the pointer first, since a huge
        // `size` could take it far past the end.
        if (size > static_cast<std::size_t>(m_end - m_next)) Fail("the message ends too early");
    }

    // Before an allocation of about `bytes`.
    void Spend(std::size_t bytes) {
        // Tested before the subtraction, as an unsigned budget would wrap around to a huge one.
        // Nothing is ever given back, so the budget limits the sum over the whole message.
        if (bytes > m_budget) Fail("the message would take more memory than its size allows");
        m_budget -= bytes;
    }

    // For strings that the caller will copy. Map keys and field names use ReadString, and map
    // readers charge the key with its entry.
    std::string_view ReadCountedString() {
        const std::string_view text = ReadString();
        Spend(text.size());
        return text;
    }

    uint8_t Peek() const {
        Require(1);
        return static_cast<uint8_t>(*m_next);
    }

    uint8_t TakeByte() {
        const uint8_t byte = Peek();
        ++m_next;
        return byte;
    }

    std::string_view Take(std::size_t size) {
        Require(size);
        // exchange returns the old position while moving past the bytes, so the view starts where
        // the cursor was.
        return {std::exchange(m_next, m_next + size), size};
    }

    // Big-endian to host order, with zeros above the bytes read. A caller that wants a signed
    // number must narrow the result to its own width first.
    uint64_t TakeBits(int size) {
        const char* const bytes = Take(size).data();
        switch (size) {
            case 1: return static_cast<uint8_t>(*bytes);
            case 2: return be16toh(Load<uint16_t>(bytes));
            case 4: return be32toh(Load<uint32_t>(bytes));
            default: return be64toh(Load<uint64_t>(bytes));
        }
    }

    // Leaves the cursor alone when the next form is not nil, so a caller can go on to try others.
    // At the end of the bytes it fails rather than returning false.
    bool TakeNil() {
        if (Peek() != kNil) return false;
        ++m_next;
        return true;
    }

    bool ReadBool() {
        const uint8_t code = TakeByte();
        if (code != kTrue && code != kFalse) Fail("expected a boolean");
        return code == kTrue;
    }

    int ReadInt() {
        const uint8_t code = Peek();
        // The most common case first: the code is the value.
        if (code <= kMaxFixInt) return TakeByte();
        // Refused by form, even if the number would fit. The range test below is for kUint32,
        // whose 3000000000 is a valid long but not an int.
        if (code == kUint64 || code == kInt64) Fail("expected a 32-bit integer");
        const int64_t value = ReadLong();
        if (!std::in_range<int>(value)) Fail("integer out of range");
        return static_cast<int>(value);
    }

    int64_t ReadLong() {
        const uint8_t code = TakeByte();
        switch (code) {
            case kUint8: return static_cast<int64_t>(TakeBits(1));
            case kUint16: return static_cast<int64_t>(TakeBits(2));
            case kUint32: return static_cast<int64_t>(TakeBits(4));
            case kUint64: {
                const uint64_t bits = TakeBits(8);
                // From 2^63 on the cast would turn the number negative.
                if (!std::in_range<int64_t>(bits)) Fail("integer out of range");
                return static_cast<int64_t>(bits);
            }
            // Narrowing before widening restores the sign: 0xd0 0xff gives 255, then -1 as int8_t,
            // then -1 as int64_t.
            case kInt8: return static_cast<int8_t>(TakeBits(1));
            case kInt16: return static_cast<int16_t>(TakeBits(2));
            case kInt32: return static_cast<int32_t>(TakeBits(4));
            case kInt64: return static_cast<int64_t>(TakeBits(8));
            default:
                if (!IsInteger(code)) Fail("expected an integer");
                // Both short forms at once: 0x05 stays 5, and 0xe0 becomes -32.
                return static_cast<int8_t>(code);
        }
    }

    template <class Real>
    Real ReadIntegerAs() {
        // kUint64 is read here because ReadLong refuses numbers from 2^63 on, which a float or
        // double can hold approximately.
        if (Peek() != kUint64) return static_cast<Real>(ReadLong());
        TakeByte();
        return static_cast<Real>(TakeBits(8));
    }

    float ReadFloat() {
        // Integers are accepted too. A kFloat64 also goes this way and is refused by ReadLong as
        // not an integer.
        if (Peek() != kFloat32) return ReadIntegerAs<float>();
        TakeByte();
        return std::bit_cast<float>(static_cast<uint32_t>(TakeBits(4)));
    }

    double ReadDouble() {
        if (Peek() == kFloat32) return ReadFloat();
        if (Peek() != kFloat64) return ReadIntegerAs<double>();
        TakeByte();
        return std::bit_cast<double>(TakeBits(8));
    }

    std::string_view ReadString() {
        const uint8_t code = TakeByte();
        if (!IsString(code)) Fail("expected a string");
        // The code's place in its run gives the width of the length: kStr8 has 1 << 0 = 1 byte,
        // kStr16 two and kStr32 four.
        return Take(code < kNil ? code - kFixStr : TakeBits(1 << (code - kStr8)));
    }

    std::size_t ReadArrayHeader() {
        const uint8_t code = TakeByte();
        if (!IsArray(code)) Fail("expected an array");
        const std::size_t count = code < kFixStr ? code - kFixArray : TakeBits(code == kArray16 ? 2 : 4);
        // An element takes at least one byte, so a count above the bytes left cannot be true.
        // Failing here keeps a five-byte header from asking for four billion elements.
        Require(count);
        return count;
    }

    std::size_t ReadMapHeader() {
        const uint8_t code = TakeByte();
        if (!IsMap(code)) Fail("expected a map");
        const std::size_t count = code < kFixArray ? code - kFixMap : TakeBits(code == kMap16 ? 2 : 4);
        // An entry is a key and a value, so at least two bytes.
        Require(2 * count);
        return count;
    }

    // The payload of a binary or extension form; nothing else is left when this is called.
    std::string_view ReadOpaque() {
        const uint8_t code = TakeByte();
        if (code >= kBin8 && code <= kBin32) return Take(TakeBits(1 << (code - kBin8)));
        // An extension has a type byte before its payload that the length does not count: one byte
        // more is taken, then dropped from the view.
        if (code >= kExt8 && code <= kExt32) return Take(TakeBits(1 << (code - kExt8)) + 1).substr(1);
        // The fixed sizes are powers of two: kFixExt4 is third in its run, so 1 << 2 = 4 bytes of
        // payload and one of type.
        if (code >= kFixExt1 && code <= kFixExt16) return Take((1 << (code - kFixExt1)) + 1).substr(1);
        // Both callers have ruled out the other forms by now, so the only code that gets here is
        // the unassigned 0xc1.
        Fail("unknown form");
    }

    // Passes over `count` whole values. A container is skipped by its contents, a map as two
    // values per entry, so keys may have any form. Depth is still counted, or nesting inside an
    // unknown field would escape the limit. ReadPlainValue's result is tested for presence, not
    // truth, so a nil or a false counts as taken.
    void Skip(std::size_t count, int depth) {
        for (; count > 0; --count) {
            const uint8_t code = Peek();
            if (IsArray(code))
                Skip(ReadArrayHeader(), Deeper(depth));
            else if (IsMap(code))
                Skip(2 * ReadMapHeader(), Deeper(depth));
            else if (IsString(code))
                ReadString();
            else if (!ReadPlainValue())
                ReadOpaque();
        }
    }

    void ReadFloats(float* floats, std::size_t wanted, int depth) {
        const std::size_t count = ReadArrayHeader();
        // Components that were not sent become 0: two floats for a Vec3 leave the third at 0.
        for (std::size_t i = 0; i < wanted; ++i) floats[i] = i < count ? ReadFloat() : 0;
        if (count > wanted) Skip(count - wanted, depth);
    }

    // `afterRead` runs once all fields have been read or reset, and not at all if one of them
    // throws.
    void ReadRecord(const TypeInfo& type, void* record, int depth) {
        type.keyedByName ? ReadNamedFields(type, record, depth) : ReadOrderedFields(type, record, depth);
        if (type.afterRead) type.afterRead(record);
    }

    void ReadOrderedFields(const TypeInfo& type, void* record, int depth) {
        const std::span<const FieldInfo> fields = type.fields;
        const std::size_t sent = ReadArrayHeader();
        // With five fields and three sent, three are read and two reset; with seven sent, five are
        // read and two skipped. Fields can therefore be added at the end of a record without
        // breaking older bytes.
        const std::size_t known = std::min(sent, fields.size());
        // Most fields are small numbers: the getter's address tells so without a call, and the position stays in a
        // register from one to the next.
        const char* next = m_next;
        for (const FieldInfo& field : fields.first(known)) {
            // The end must be tested for each field: the header promised one byte per element, but
            // earlier elements may have taken more.
            if (field.type == &TypeOf<int> && next != m_end && static_cast<uint8_t>(*next) <= kMaxFixInt) {
                *static_cast<int*>(field.In(record)) = *next++;
                continue;
            }
            // m_next is stale while the loop runs on `next`. It must be stored before any call
            // that reads and loaded again afterwards, and stored once more after the loop, or
            // bytes would be read twice.
            m_next = next;
            ReadField(field, field.In(record), depth);
            next = m_next;
        }
        m_next = next;
        for (const FieldInfo& field : fields.subspan(known)) field.type().reset(field.In(record));
        if (sent > known) Skip(sent - known, depth);
    }

    // Sends the commonest types straight to their readers, past the nil test and the switch in
    // Read.
    void ReadField(const FieldInfo& field, void* value, int depth) {
        if (field.type == &TypeOf<int>)
            *static_cast<int*>(value) = ReadInt();
        else if (field.type == &TypeOf<int64_t>)
            *static_cast<int64_t*>(value) = ReadLong();
        else if (const TypeInfo& type = field.type(); type.kind == TypeKind::Ref)
            ReadRef(type, type.element(), value, depth);
        else
            Read(type, value, depth);
    }

    void ReadNamedFields(const TypeInfo& type, void* record, int depth) {
        // Any name may be absent from the map, and which ones is known only at its end, so all
        // fields are reset first. A name that comes twice is read twice into the same field.
        for (const FieldInfo& field : type.fields) field.type().reset(field.In(record));
        for (std::size_t left = ReadMapHeader(); left > 0; --left) {
            if (const FieldInfo* field = type.FindField(ReadString()))
                Read(field->type(), field->In(record), depth);
            else
                Skip(1, depth);
        }
    }

    void ReadRef(const TypeInfo& type, const TypeInfo& element, void* ref, int depth) {
        // Needed although Read tests for nil as well, because ReadField and ReadList call this
        // directly.
        if (TakeNil()) return type.reset(ref);
        if (!element.create) ThrowUnsupported(element);
        // A record that its owner's constructor made is filled where it is, which saves an allocation for each item.
        if (void* made = type.target(ref)) return ReadTarget(element, made, depth);
        Spend(kAllocationCost + element.size);
        std::shared_ptr<void> target = element.create();
        // Filled before the Ref points to it, so that if the reading throws, the Ref is still as
        // it was and the half-read target is freed.
        ReadTarget(element, target.get(), depth);
        type.point(ref, std::move(target));
    }

    // Nil was dealt with by ReadRef, so a record can skip the test in Read. Only the record goes
    // deeper here; Read does that itself for other kinds.
    void ReadTarget(const TypeInfo& type, void* target, int depth) {
        type.kind == TypeKind::Record ? ReadRecord(type, target, Deeper(depth)) : Read(type, target, depth);
    }

    void ReadList(const TypeInfo& type, void* list, int depth) {
        const TypeInfo& element = type.element();
        const std::size_t count = ReadArrayHeader();
        // The header bounds the count by the bytes left, but elements may be far larger than their
        // bytes: a million one-byte elements of 16 bytes each need 16 MB, while such a message has
        // a budget of about 12.4 MB and is refused.
        Spend(kAllocationCost + count * element.size);
        type.remake(list, count);
        // Refs to types that can be made in bulk share blocks, other Refs are read one by one
        // without the switch in Read, and everything else takes the general path. All three rely
        // on `remake` having made `count` elements to fill.
        if (element.kind == TypeKind::Ref && element.element().createMany) {
            ReadRecordsSideBySide(type, element, element.element(), list, count, depth);
        } else if (element.kind == TypeKind::Ref) {
            const TypeInfo& target = element.element();
            for (std::size_t i = 0; i < count; ++i) ReadRef(element, target, type.at(list, i), depth);
        } else {
            for (std::size_t i = 0; i < count; ++i) Read(element, type.at(list, i), depth);
        }
    }

    // Allocating the records of a list a few at a time saves most of the allocations, and a list that claims more than
    // it holds makes no more records than it reaches.
    void ReadRecordsSideBySide(const TypeInfo& type, const TypeInfo& ref, const TypeInfo& record, void* list,
                               std::size_t count, int depth) {
        // For 70 records without a nil the blocks hold 32, 32 and 6. `createMany` must lay records
        // `record.size` apart, and only types of kind Record may have it, since ReadRecord is
        // called without looking at the kind.
        constexpr std::size_t kRecordsAtATime = 32;
        std::shared_ptr<void> block;
        char* next = nullptr;
        std::size_t left = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // The element stays as `remake` left it, and no record of the block is used up.
            if (TakeNil()) continue;
            if (left == 0) {
                left = std::min(kRecordsAtATime, count - i);
                // Charged block by block, so the budget is spent only as far as the list is really
                // reached.
                Spend(kAllocationCost + left * record.size);
                block = record.createMany(left);
                next = static_cast<char*>(block.get());
            }
            void* const target = std::exchange(next, next + record.size);
            --left;
            ReadRecord(record, target, Deeper(depth));
            // Shares ownership of the whole block while pointing at one record, so a block is
            // freed only when the last Ref to any of its records is gone.
            ref.point(type.at(list, i), std::shared_ptr<void>(block, target));
        }
    }

    void ReadMap(const TypeInfo& type, void* map, int depth) {
        // Whatever the map held before is dropped; entries are then made one at a time, after each
        // has been paid for.
        type.remake(map, 0);
        for (std::size_t left = ReadMapHeader(); left > 0; --left) {
            const std::string_view key = ReadString();
            // For a two-byte key and an element of 8 bytes this is 160 + 2 + 8 = 170 bytes.
            Spend(kMapEntryCost + key.size() + type.element().size);
            Read(type.element(), type.entry(map, std::string(key)), depth);
        }
    }

    Value ReadValue(int depth) {
        // Paid for each value, even a nil, because one byte in the message becomes a whole Value
        // in memory.
        Spend(sizeof(Value));
        const uint8_t code = Peek();
        if (IsString(code)) return std::string(ReadCountedString());
        if (IsArray(code)) return ReadValueList(Deeper(depth));
        if (IsMap(code)) return ReadValueMap(Deeper(depth));
        if (const std::optional<Value> plain = ReadPlainValue()) return *plain;
        // Must come last: ReadOpaque expects every other form to have been ruled out.
        const std::string_view opaque = ReadOpaque();
        Spend(opaque.size());
        return std::string(opaque);
    }

    // Nil, a boolean or a number; nothing, and nothing taken, for any other form.
    std::optional<Value> ReadPlainValue() {
        // A present result that holds a null Value, unlike the nullopt at the end, which means
        // that the form is another one.
        if (TakeNil()) return Value();
        const uint8_t code = Peek();
        if (code == kTrue || code == kFalse) return ReadBool();
        if (code == kFloat32) return ReadFloat();
        if (code == kFloat64) return ReadDouble();
        // Must come before the general integer case, whose ReadLong would refuse the number.
        if (IsBeyondLong()) {
            TakeByte();
            return Value(TakeBits(8)).WithWireCode(kUint64);
        }
        if (IsInteger(code)) {
            // For the one-byte forms the code passed on is 0, which lets the writer choose the
            // shortest form: the same byte again.
            const bool fixedWidth = code >= kUint8 && code <= kInt64;
            return Value(ReadLong()).WithWireCode(fixedWidth ? code : 0);
        }
        return std::nullopt;
    }

    // The payload is big-endian, so the top bit of its first byte says whether the number is 2^63
    // or more. If that byte is absent the answer is false, and ReadLong then reports that the
    // message ends too early.
    bool IsBeyondLong() const { return Peek() == kUint64 && m_end - m_next > 1 && (m_next[1] & 0x80) != 0; }

    // Grows as it reads: nested lists could each claim all the bytes that are left.
    ValueList ReadValueList(int depth) {
        ValueList list = ValueList::Empty();
        for (std::size_t left = ReadArrayHeader(); left > 0; --left) list.Add(ReadValue(depth));
        return list;
    }

    ValueMap ReadValueMap(int depth) {
        ValueMap map = ValueMap::Packed();
        for (std::size_t left = ReadMapHeader(); left > 0; --left) {
            // Integer keys become decimal text, so 7 turns into "7" and is written back as a
            // string. One beyond int64_t is refused.
            const std::string key = IsInteger(Peek()) ? std::to_string(ReadLong()) : std::string(ReadString());
            Spend(kMapEntryCost + key.size());
            // The right side of an assignment is evaluated first, so the entry is made only after
            // its value has been read. A repeated key overwrites the earlier value.
            map[key] = ReadValue(depth);
        }
        return map;
    }

    // What an allocation costs beyond its contents: the allocator's header and a shared pointer's count.
    static constexpr std::size_t kAllocationCost = 32;
    // An entry of an ordered map, more than it takes: its entry, its slot and its share of the index.
    static constexpr std::size_t kMapEntryCost = 3 * kAllocationCost + 64;

    // Kept only to work out positions; m_next moves from here to m_end and never past it.
    const char* m_begin;
    const char* m_next;
    const char* m_end;
    std::size_t m_budget;
};

}  // namespace

void MessagePack::Write(const TypeInfo& type, const void* value, Bytes& out) {
    Writer(out).Write(type, value);
}

void MessagePack::WriteArrayHeader(std::size_t count, Bytes& out) {
    Writer(out).WriteArrayHeader(count);
}

std::size_t MessagePack::Read(const TypeInfo& type, void* value, std::string_view bytes) {
    Reader reader(bytes);
    // Starts outside any container, at depth 0. Bytes left over are no error: the position
    // returned tells the caller where the next value would start.
    reader.Read(type, value, 0);
    return reader.Position();
}
