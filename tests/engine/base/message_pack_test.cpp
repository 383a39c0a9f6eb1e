/*
 * Checks the MessagePack encoder and decoder byte by byte, partly against msgpack-c through
 * Reference and partly against bytes written out in hex. Sample, Named and Chain are the records
 * under test: one keyed by position, one by name, one that nests in itself. Accepts turns a
 * DecodeError into false, so a table can say which type takes which form. The later tests cover
 * dynamic values, shared allocations and input that claims more than it holds.
 */
#include "engine/base/message_pack.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <limits>

#include "engine/base/json.h"
#include "engine/base/value.h"
#include "support/hex.h"

namespace {

using MessagePack::Decode;
using MessagePack::DecodeError;
using MessagePack::Encode;

// The defaults of the listed members differ from what an absent element gives, so a test can see
// whether a member was set, cleared or left as constructed.
struct Sample {
    int number = 7;
    Text text = "made";
    List<int> list = {1};
    FIELDS(number, text, list)
    int unlisted = 9;
};

struct Named {
    // Switches the record from an array of its members to a map from their names.
    static constexpr bool kKeyedByName = true;
    bool on = false;
    int64_t size = 5;
    FIELDS(on, size)
};

struct Chain {
    Ref<Chain> next;
    FIELDS(next)
};

template <class T>
std::string Reference(const T& value) {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, value);
    return {buffer.data(), buffer.size()};
}

template <class T>
bool Accepts(std::string_view hex) {
    try {
        Decode<T>(Hex(hex));
        return true;
    } catch (const DecodeError&) {
        return false;
    }
}

TEST(MessagePack, IntegersAgreeWithAnotherImplementationAtEveryBoundary) {
    std::vector<int64_t> values{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    // Each power of two with its neighbours, of either sign: bit 7 gives 127, 128, 129 and -129,
    // -128, -127. 2^63 doesn't fit int64_t, so the loop ends at bit 62 and the two limits are
    // listed above.
    for (int bit = 0; bit < 63; ++bit)
        for (const int64_t offset : {-1, 0, 1})
            for (const int64_t sign : {-1, 1}) values.push_back(sign * (int64_t{1} << bit) + offset);
    for (const int64_t value : values) {
        SCOPED_TRACE(value);
        const std::string bytes = Reference(value);
        // Equal bytes also mean that the shortest form was chosen, as msgpack-c does.
        EXPECT_EQ(Encode(value), bytes);
        EXPECT_EQ(Decode<int64_t>(bytes), value);
        if (std::in_range<int>(value))
            EXPECT_EQ(Decode<int>(bytes), value);
        else
            EXPECT_THROW(Decode<int>(bytes), DecodeError);
    }
}

TEST(MessagePack, HeadersAgreeWithAnotherImplementationAtEveryBoundary) {
    // The last count a header form can hold and the first it can't: 15 for a short array or map,
    // 31 for a short string, 255 for an 8-bit string length and 65535 for 16 bits.
    for (const int size : {0, 15, 16, 31, 32, 255, 256, 65535, 65536}) {
        SCOPED_TRACE(size);
        const std::string text(size, 'x');
        EXPECT_EQ(Encode(Text(text)), Reference(text));
        EXPECT_EQ(Decode<Text>(Reference(text)), text);
        const std::vector<int> numbers(size, 300);
        EXPECT_EQ(Encode(List<int>(numbers)), Reference(numbers));
        EXPECT_EQ(Decode<List<int>>(Reference(numbers)), numbers);
        Bytes joined;
        MessagePack::WriteArrayHeader(numbers.size(), joined);
        for (const int number : numbers) joined += Encode(number);
        EXPECT_EQ(joined, Reference(numbers));

        std::map<std::string, int> entries;
        for (int i = 0; i < std::min(size, 300); ++i) entries[std::to_string(i)] = i;
        // std::map sorts its keys as text; equal bytes show that OrderedMap kept the order it
        // read.
        EXPECT_EQ(Encode(Decode<OrderedMap<std::string, int>>(Reference(entries))), Reference(entries));
    }
}

TEST(MessagePack, RealsKeepTheirWidthEvenWhenWhole) {
    EXPECT_EQ(Encode(1.5f), Hex("ca 3f c0 00 00"));
    EXPECT_EQ(Encode(2.0), Hex("cb 40 00 00 00 00 00 00 00"));
    EXPECT_EQ(Encode(Vec3(0, 1.5f, 0)), Hex("93 ca 00 00 00 00 ca 3f c0 00 00 ca 00 00 00 00"));
    // Four elements: the integers 01 and ff, which is -1, are taken as reals, and the fourth, the
    // string "x", is skipped.
    EXPECT_EQ(Decode<Vec3>(Hex("94 01 ca 3f c0 00 00 ff a1 78")), Vec3(1, 1.5f, -1));
}

TEST(MessagePack, EachTypeAcceptsExactlyItsForms) {
    // i int, l long, f float, d double, b bool, t text, a list, m map, r record, n record keyed by name, v vector
    const std::pair<const char*, std::string> forms[] = {
        {"05", "ilfd"},
        {"e0", "ilfd"},
        {"cc 05", "ilfd"},
        {"cd 00 05", "ilfd"},
        {"ce 7f ff ff ff", "ilfd"},
        {"ce 80 00 00 00", "lfd"},
        {"cf 00 00 00 00 00 00 00 05", "lfd"},
        {"cf ff 00 00 00 00 00 00 00", "fd"},
        {"d0 05", "ilfd"},
        {"d1 00 05", "ilfd"},
        {"d2 00 00 00 05", "ilfd"},
        {"d3 00 00 00 00 00 00 00 05", "lfd"},
        {"ca 3f c0 00 00", "fd"},
        {"cb 3f f8 00 00 00 00 00 00", "d"},
        {"c2", "b"},
        {"c3", "b"},
        {"c0", "tamrn"},
        {"a0", "t"},
        {"d9 00", "t"},
        {"da 00 00", "t"},
        {"db 00 00 00 00", "t"},
        {"90", "arv"},
        {"dc 00 00", "arv"},
        {"dd 00 00 00 00", "arv"},
        {"80", "mn"},
        {"de 00 00", "mn"},
        {"df 00 00 00 00", "mn"},
        {"c4 00", ""},
        {"d4 01 00", ""},
        {"c1", ""},
        {"", ""},
    };
    const std::pair<char, bool (*)(std::string_view)> types[] = {
        {'i', Accepts<int>},         {'l', Accepts<int64_t>},    {'f', Accepts<float>},     {'d', Accepts<double>},
        {'b', Accepts<bool>},        {'t', Accepts<Text>},       {'a', Accepts<List<int>>}, {'m', Accepts<ValueMap>},
        {'r', Accepts<Ref<Sample>>}, {'n', Accepts<Ref<Named>>}, {'v', Accepts<Vec3>},
    };
    // Accepted letters are joined in the order of the types table, so expected must use that order
    // too. The form decides as well as the value: int refuses 5 in the 64-bit d3, yet takes it
    // from the 32-bit d2.
    for (const auto& [hex, expected] : forms) {
        std::string accepted;
        for (const auto& [letter, accepts] : types)
            if (accepts(hex)) accepted += letter;
        EXPECT_EQ(accepted, expected) << hex;
    }
}

TEST(MessagePack, NullEmptyAndAbsentStayDistinct) {
    for (const char* hex : {"93 01 c0 c0", "93 01 a0 90", "c0"})
        EXPECT_EQ(Encode(Decode<Ref<Sample>>(Hex(hex))), Hex(hex));

    // An array of no elements clears the listed members instead of keeping their defaults;
    // unlisted isn't part of the format and keeps 9.
    const auto absent = Decode<Sample>(Hex("90"));
    EXPECT_EQ(absent.number, 0);
    EXPECT_TRUE(absent.text.IsNull());
    EXPECT_TRUE(absent.list.IsNull());
    EXPECT_EQ(absent.unlisted, 9);
}

TEST(MessagePack, SurplusElementsAreSkippedWholeAndTrailingBytesIgnored) {
    // 97 announces seven elements: three fill Sample, then come a nested list, a binary and two
    // extensions. The payloads of the last three contain c1, which starts no valid value, so
    // skipping must go by length and not read it. The c1 added below lies after the record.
    const std::string record = Hex("97 01 a0 90  92 81 01 90 c3  c4 02 c1 c1  c7 01 05 c1  d5 05 c1 c1");
    Sample sample;
    EXPECT_EQ(MessagePack::Read(TypeOf<Sample>(), &sample, record + Hex("c1")), record.size());
    EXPECT_EQ(sample.number, 1);
}

TEST(MessagePack, RecordsKeyedByNameTakeAnyOrder) {
    EXPECT_EQ(Encode(Named{true, 1}), Hex("82 a2 6f 6e c3 a4 73 69 7a 65 01"));
    // size comes twice and the later 2 stays; the unknown name "x" is skipped with its list.
    const auto shuffled = Decode<Named>(Hex("84 a4 73 69 7a 65 01  a1 78 91 00  a2 6f 6e c3  a4 73 69 7a 65 02"));
    EXPECT_TRUE(shuffled.on);
    EXPECT_EQ(shuffled.size, 2);
    EXPECT_EQ(Decode<Named>(Hex("80")).size, 0);
}

TEST(MessagePack, DynamicValuesKeepTheirKindAndOrder) {
    const ValueMap map{{"z", -3},
                       {"big", int64_t{1} << 40},
                       {"f", 0.5f},
                       {"d", 0.5},
                       {"none", nullptr},
                       {"list", ValueList{true, "text", ValueMap::Empty()}},
                       {"at", Vec3(1, 2, 3)}};
    const auto read = Decode<ValueMap>(Encode(map));
    EXPECT_EQ(Value(read), Value(map));
    EXPECT_EQ(read.Keys(), map.Keys());
    EXPECT_EQ(read.At("at").ToVec3(), Vec3(1, 2, 3));
    // 0.5 is exact in both widths, so only the kind of real tells the two apart.
    EXPECT_NE(read.At("f"), read.At("d"));
}

// An id above 2^63 keeps its low bits, read and written back in its own form, alone, in a map and through JSON; a
// signed field still refuses it. Deliberate: a Value has no extension kind, and an extension or a timestamp comes as
// the string of its payload.
TEST(MessagePack, DynamicValuesKeepEveryUnsignedIntegerExactly) {
    for (const char* hex : {"cf ff ff ff ff ff ff ff ff", "cf 80 00 00 00 00 00 00 00", "cf 80 00 00 00 00 00 00 01"}) {
        SCOPED_TRACE(hex);
        const Value read = Decode<Value>(Hex(hex));
        EXPECT_EQ(read.GetKind(), Value::Kind::Integer);
        EXPECT_EQ(Encode(read), Hex(hex));
        EXPECT_FALSE(read.ToLong());
        EXPECT_EQ(Value(*read.ToUnsigned()), read);
        const std::string json = Json::Write(read);
        EXPECT_EQ(json, std::to_string(*read.ToUnsigned()));
        EXPECT_EQ(Json::Parse(json), read);
        const auto map = Decode<ValueMap>(Encode(ValueMap{{"ID", read}}));
        EXPECT_EQ(map.At("ID").ToUnsigned(), read.ToUnsigned());
        EXPECT_FALSE(Accepts<int64_t>(hex));
    }
    EXPECT_EQ(Decode<Value>(Hex("cf ff ff ff ff ff ff ff ff")).ToUnsigned(), std::numeric_limits<uint64_t>::max());
    EXPECT_NE(Value(std::numeric_limits<uint64_t>::max()), Value(std::numeric_limits<uint64_t>::max() - 1));
    EXPECT_EQ(Value(uint64_t{5}), Value(5)) << "one form for what int64_t holds";
    EXPECT_EQ(Decode<Value>(Hex("cf 7f ff ff ff ff ff ff ff")), Value(std::numeric_limits<int64_t>::max()));
    EXPECT_FALSE(Value(-1).ToUnsigned());
    EXPECT_EQ(Decode<double>(Hex("cf ff ff ff ff ff ff ff ff")), 18446744073709551615.0);
    // d6 is an extension with four payload bytes and ff its type; the explicit length keeps the
    // zeros in the expected string.
    EXPECT_EQ(Decode<Value>(Hex("d6 ff 00 00 00 01")), Value(std::string("\0\0\0\1", 4)));
    EXPECT_EQ(Decode<Value>(Hex("c7 02 05 61 62")), Value("ab"));
}

TEST(MessagePack, TheRecordsOfAListStandAloneThoughTheyShareTheirAllocations) {
    List<Ref<Sample>> sent;
    // Nulls at 7, 16, 25 and so on leave gaps among the records.
    for (int i = 0; i < 70; ++i) sent.Add(i % 9 == 7 ? nullptr : MakeRef(Sample{.number = i}));
    const Bytes bytes = Encode(sent);
    // Held past the list's end, to show that one record keeps alive what it needs.
    Ref<Sample> kept;
    {
        auto read = Decode<List<Ref<Sample>>>(bytes);
        EXPECT_EQ(Encode(read), bytes);
        read[3]->number = -1;
        read[3]->list.Add(2);
        EXPECT_EQ(read[2]->number, 2);
        EXPECT_EQ(read[4]->list, List<int>{1});
        EXPECT_EQ(read[69]->unlisted, 9) << "made by its constructor";
        kept = read[40];
    }
    EXPECT_EQ(kept->number, 40);
    EXPECT_EQ(kept->text, "made");

    // A failure halfway through a chunk unmakes what stands.
    EXPECT_FALSE(Accepts<List<Ref<Sample>>>("95 93 01 a0 90 93 02 a0 90 93 c3"));
}

TEST(MessagePack, HugeCountsAndDeepNestingFailBeforeTheyCostAnything) {
    // These headers claim 2^32 - 1 elements or bytes with next to nothing behind them; reserving
    // for the claim would take gigabytes.
    EXPECT_FALSE(Accepts<List<Sample>>("dd ff ff ff ff 90"));
    EXPECT_FALSE(Accepts<ValueMap>("df ff ff ff ff a0 00"));
    EXPECT_FALSE(Accepts<Text>("db ff ff ff ff 78"));

    const auto nested = [](int depth) { return std::string(depth, '\x91') + '\xc0'; };
    EXPECT_NO_THROW(Decode<Chain>(nested(MessagePack::kMaxDepth)));
    EXPECT_THROW(Decode<Chain>(nested(MessagePack::kMaxDepth + 1)), DecodeError);
    EXPECT_THROW(Decode<Value>(nested(1'000'000)), DecodeError);
    // The depth limit holds in a surplus element too, where the nesting is only skipped.
    EXPECT_THROW(Decode<Sample>(Hex("94 01 a0 90") + nested(1'000'000)), DecodeError);
}

}  // namespace
