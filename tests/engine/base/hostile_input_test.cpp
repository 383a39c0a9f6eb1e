// Inputs from a hostile server, asset host or damaged bundle, at sizes that once froze the client: each must cost work
// that grows about linearly with its size. Work is counted, never timed.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/base/json.h"
#include "engine/base/yaml.h"
#include "support/work_meter.h"

namespace {

constexpr int kKeys = 50'000;

// Keys of one length, so that every comparison of two of them reaches memcmp and is counted.
std::string Key(int i) {
    return fmt::format("k{:05}", i);
}

std::string YamlMap(int keys) {
    std::string text;
    for (int i = 0; i < keys; ++i) text += fmt::format("{}: {}\n", Key(i), i);
    return text;
}

std::string JsonObject(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) text += fmt::format("{}\"{}\":{}", i ? "," : "", Key(i), i);
    return text + "}";
}

TEST(HostileInput, ALongYamlMapIsCheckedAndSearchedInLinearWork) {
    REQUIRE_WORK_METER();
    // As many keys as a text that is not refused holds.
    constexpr int kYamlKeys = 15'000;
    const std::string text = YamlMap(kYamlKeys);
    ASSERT_LE(text.size(), Yaml::kMostBytes);
    WorkMeter meter;
    const Yaml map = Yaml::Parse(text, "keys.yaml");
    for (int i = 0; i < kYamlKeys; ++i) ASSERT_EQ(map.Find(Key(i))->Scalar(), std::to_string(i));
    EXPECT_FALSE(map.Find("k5"));
    EXPECT_FALSE(map.Find("k99999"));
    // About log2(n) each for the duplicate check and for a lookup; a search from the start took n.
    EXPECT_LT(meter.Comparisons(), 50u * kYamlKeys);
}

TEST(HostileInput, YamlNamesTheFirstKeyWrittenTwice) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {YamlMap(40) + "k00007: x\nk00003: y\n", "keys.yaml:41: duplicate key 'k00007'"},
        {"{a: 1, b: 2, a: 3, b: 4}", "keys.yaml:1: duplicate key 'a'"},
        {"a: 1\nb: {c: 1, c: 2}\n", "keys.yaml:2: duplicate key 'c'"},
        {std::string(Yaml::kMostBytes + 1, '#'), "keys.yaml:1: 262145 bytes is more than a content file may hold"},
    };
    for (const auto& [text, error] : cases) {
        try {
            Yaml::Parse(text, "keys.yaml");
            ADD_FAILURE() << "accepted " << error;
        } catch (const ContentError& refused) {
            EXPECT_STREQ(refused.what(), error);
        }
    }
    EXPECT_NO_THROW(Yaml::Parse(std::string(Yaml::kMostBytes, '#'), "keys.yaml"));
}

struct Versions {
    int count = 0;
    OrderedMap<std::string, int> sizes;
    FIELDS(count, sizes)
};

TEST(HostileInput, ALongJsonObjectIsReadInLinearWork) {
    REQUIRE_WORK_METER();
    const std::string object = JsonObject(kKeys);
    {
        std::optional<Value> parsed;
        {
            WorkMeter meter;
            parsed = Json::Parse(object);
            EXPECT_LT(meter.Comparisons(), 10u * kKeys);
            // Each member's key and value, its slot and its share of the index.
            EXPECT_LT(meter.PeakBytes(), 140u * kKeys);
        }
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->AsMap().Count(), kKeys);
        EXPECT_EQ(parsed->AsMap().Keys()[kKeys - 1], Key(kKeys - 1)) << "in the text's order";
        EXPECT_EQ(parsed->AsMap().At(Key(4321)), Value(4321));
    }
    {
        WorkMeter meter;
        const Ref<Versions> read = Json::Read<Versions>(R"({"sizes":)" + object + R"(,"count":2})");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->sizes.At(Key(123)), 123);
        EXPECT_EQ(read->count, 2);
        EXPECT_LT(meter.Comparisons(), 10u * kKeys);
    }
    {
        // Members that the record does not have are passed over, not built.
        WorkMeter meter;
        const Ref<Versions> read = Json::Read<Versions>(object);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->count, 0);
        EXPECT_LT(meter.PeakBytes(), object.size() / 10);
    }
}

}  // namespace
