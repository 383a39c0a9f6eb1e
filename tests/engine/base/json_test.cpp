#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

enum class Mood { Calm, Cross = 5 };

struct Leaf {
    int64_t id = 0;
    float ratio = 0.1f;
    FIELDS(id, ratio)
};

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
    const Tree tree{.name = "樫\"\n", .leaves = {MakeRef(Leaf{9007199254740993}), nullptr}};
    const std::string text = Json::Write(tree);
    EXPECT_EQ(text, R"({"name":"樫\"\n","mood":5,"tall":false,"at":{"x":1.0,"y":2.5},)"
                    R"("leaves":[{"id":9007199254740993,"ratio":0.1},null],"count":3})");
    EXPECT_EQ(Json::Write(Json::Read<Tree>(text)), text);
}

TEST(Json, MissingNamesKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    const Ref<Tree> tree = Json::Read<Tree>(R"({"other": [1], "leaves": [], "name": null})");
    EXPECT_EQ(tree->count, 3);
    EXPECT_TRUE(tree->name.IsNull());
    EXPECT_FALSE(tree->leaves.IsNull());
}

TEST(Json, WhatIsNotTheRecordGivesNothing) {
    for (const char* text : {"", "null", "5", "[]", "{", "{} x", R"({"count": 3000000000})", R"({"count": "many"})",
                             R"({"name": 1})", R"({"leaves": {}})", R"({"leaves": [{"ratio": 1e300}]})"})
        EXPECT_FALSE(Json::Read<Tree>(text)) << text;
    EXPECT_FALSE(Json::Parse(std::string(100'000, '[') + std::string(100'000, ']')));
    EXPECT_TRUE(Json::Parse("\"\\\"" + std::string(100, '[') + '"')) << "brackets in a string are no nesting";
}

TEST(Value, ConvertsOnlyWhatFits) {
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
