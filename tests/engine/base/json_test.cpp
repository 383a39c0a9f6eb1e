/*
 * Holds the JSON reader and writer to three measures: exact texts for records, refusal of what
 * doesn't fit a record, and agreement with nlohmann::json on valid and broken texts. Records list
 * their members in FIELDS, which sets the names and the order written. The last test but one
 * changes each sample text by a few bytes, drawn from a fixed random sequence, and passes it to
 * ExpectReadAsJudged, which compares the two readers by way of Judged.
 */
#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

namespace {

// Cross is 5, not 1, so the written number shows that the value goes out and not the position.
enum class Mood { Calm, Cross = 5 };

struct Leaf {
    int64_t id = 0;
    float ratio = 0.1f;
    FIELDS(id, ratio)
};

// Several defaults differ from zero, so a test can tell a member left alone from one that was
// cleared.
struct Tree {
    Text name;
    Mood mood = Mood::Cross;
    bool tall = false;
    Vec2 at = Vec2(1, 2.5f);
    List<Ref<Leaf>> leaves;
    int count = 3;
    FIELDS(name, mood, tall, at, leaves, count)
};

TEST(Json, RecordsAreCompactOrderedAndExact) {
    // The id is 2^53 + 1, which a reader or writer going through double would change to
    // 9007199254740992.
    const Tree tree{.name = "樫\"\n", .leaves = {MakeRef(Leaf{9007199254740993}), nullptr}};
    const std::string text = Json::Write(tree);
    EXPECT_EQ(text, R"({"name":"樫\"\n","mood":5,"tall":false,"at":{"x":1.0,"y":2.5},)"
                    R"("leaves":[{"id":9007199254740993,"ratio":0.1},null],"count":3})");
    EXPECT_EQ(Json::Write(Json::Read<Tree>(text)), text);
}

TEST(Json, MissingNamesKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    // The absent count keeps 3, while a given null makes name null and a given [] makes leaves
    // empty, not null.
    const Ref<Tree> tree = Json::Read<Tree>(R"({"other": [1], "leaves": [], "name": null})");
    EXPECT_EQ(tree->count, 3);
    EXPECT_TRUE(tree->name.IsNull());
    EXPECT_FALSE(tree->leaves.IsNull());
}

TEST(Json, WhatIsNotTheRecordGivesNothing) {
    // One wrong member refuses the whole record: 3000000000 is beyond int, and 1e300 beyond float.
    for (const char* text : {"", "null", "5", "[]", "{", "{} x", R"({"count": 3000000000})", R"({"count": "many"})",
                             R"({"name": 1})", R"({"leaves": {}})", R"({"leaves": [{"ratio": 1e300}]})"})
        EXPECT_FALSE(Json::Read<Tree>(text)) << text;
    EXPECT_FALSE(Json::Parse(std::string(100'000, '[') + std::string(100'000, ']')));
    // Nesting of 64 is read, of 65 refused, objects and lists alike.
    EXPECT_TRUE(Json::Parse(std::string(63, '[') + "{}" + std::string(63, ']')));
    // The innermost object counts as well: 64 lists and one object make 65.
    EXPECT_FALSE(Json::Parse(std::string(64, '[') + "{}" + std::string(64, ']')));
    EXPECT_FALSE(Json::Parse(std::string(65, '[') + std::string(65, ']')));
    EXPECT_TRUE(Json::Parse("\"\\\"" + std::string(100, '[') + '"')) << "brackets in a string are no nesting";
}

// The general JSON library, as an independent judge of what is JSON and what it says.
Value Judged(const nlohmann::ordered_json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::boolean: return json.get<bool>();
        case nlohmann::json::value_t::number_integer: return json.get<int64_t>();
        case nlohmann::json::value_t::number_unsigned: return json.get<uint64_t>();
        case nlohmann::json::value_t::number_float: return json.get<double>();
        case nlohmann::json::value_t::string: return json.get<std::string>();
        case nlohmann::json::value_t::array: {
            auto list = ValueList::Empty();
            for (const auto& item : json) list.Add(Judged(item));
            return list;
        }
        case nlohmann::json::value_t::object: {
            auto map = ValueMap::Empty();
            for (const auto& [key, item] : json.items()) map[key] = Judged(item);
            return map;
        }
        // Null comes here. A discarded parse would too, but the caller has ruled it out before it
        // asks.
        default: return {};
    }
}

void ExpectReadAsJudged(const std::string& text) {
    // Without exceptions a refused text gives a discarded value, which the check below sets
    // against an empty optional.
    const nlohmann::ordered_json judged = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    const std::optional<Value> read = Json::Parse(text);
    // A failed ASSERT leaves only this function, so the caller goes on to the next text.
    ASSERT_EQ(read.has_value(), !judged.is_discarded()) << testing::PrintToString(text);
    if (read) EXPECT_EQ(*read, Judged(judged)) << testing::PrintToString(text) << " read as " << Json::Write(*read);
}

// Every text, and thousands of texts one to three bytes away from them, is read as JSON or refused as the general
// library reads or refuses it, to the same values: numbers at the edges of their kinds, escapes, surrogates, UTF-8
// that is overlong, a surrogate or beyond the last character, keys given twice, and what may stand around a value.
TEST(Json, ReadsWhatIsJsonAndRefusesTheRest) {
    const std::string texts[] = {
        R"({"a":[1,-2,3.5e2,true,false,null,"x\u00e9\ud83d\ude00\n\/\b\f\r\t\\\""],"b":{"c":"樫"},"":{}})",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "9223372036854775808",
        "-0",
        "0.5E-3",
        "1e400",
        "-1e400",
        "1e-400",
        "2.5e+2",
        "1E5",
        "01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "[1,]",
        R"({"a":1,})",
        "[1 2]",
        R"({"a" 1})",
        R"({1:2})",
        R"({"a":1,"b":2,"a":3})",
        "\"\\uD800\"",
        "\"\\uDC00\"",
        "\"\\uD83D\\u0041\"",
        "\"\\uD83Dx\"",
        "\"\\u00\"",
        "\"\\x\"",
        "\"\\u0000\"",
        "\"\t\"",
        "\"\x7f\"",
        "\"\xC0\x80\"",
        "\"\xC2\x80\"",
        "\"\xE0\x9F\xBF\"",
        "\"\xED\xA0\x80\"",
        "\"\xEF\xBF\xBF\"",
        "\"\xF0\x8F\xBF\xBF\"",
        "\"\xF4\x8F\xBF\xBF\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE6\xA8\"",
        "\"\xFF\"",
        "\xEF\xBB\xBF{}",
        "\xEF\xBB{}",
        " \n\r\t[ ]\t",
        "[] x",
        "",
        " ",
        "nul",
        "truex",
        "[true,false,null]",
        std::string("\"a\0b\"", 5),
        std::string("[0]\0", 4),
        "\"unterminated",
        R"(["a\)",
    };
    // A fixed seed makes each run try the same texts, so a failure can be repeated.
    uint64_t state = 11;
    const auto next = [&state](std::size_t below) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short cycles, so the upper ones are used.
        return static_cast<std::size_t>((state >> 33) % below);
    };
    constexpr std::string_view kBytes = "{}[],:\"\\u0189-.eE+ \ntfnDd\x80\xBF\xC3\xE0\xED\xF0\xF4\xFF";
    for (const std::string& text : texts) {
        ExpectReadAsJudged(text);
        for (int round = 0; round < 300; ++round) {
            std::string changed = text;
            for (std::size_t edits = 1 + next(3); edits > 0; --edits) {
                // One past the last byte is allowed so that an insertion can append; replacing and
                // erasing there do nothing.
                const std::size_t at = next(changed.size() + 1);
                // On average three edits in four use a byte that matters to JSON or UTF-8, and the
                // fourth any of the 256 values.
                const char byte = next(4) == 0 ? static_cast<char>(next(256)) : kBytes[next(kBytes.size())];
                switch (next(3)) {
                    case 0: changed.insert(at, 1, byte); break;
                    case 1:
                        if (at < changed.size()) changed[at] = byte;
                        break;
                    default:
                        if (at < changed.size()) changed.erase(at, 1);
                }
            }
            ExpectReadAsJudged(changed);
        }
    }
}

TEST(Value, ConvertsOnlyWhatFits) {
    // Reals round to the nearest integer and halves to the even one, so 2.5 gives 2 and -3.5 gives
    // -4. 2^31 is one beyond int and gives nothing, as do NaN and a string with a tail.
    const std::pair<Value, std::optional<int>> cases[] = {
        {2.5, 2},
        {-3.5f, -4},
        {"12", 12},
        {true, 1},
        {int64_t{1} << 31, {}},
        {1e300, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
        {"12x", {}},
        {nullptr, {}},
        {ValueList{1}, {}},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value.ToInt(), expected) << Json::Write(value);
}

}  // namespace
