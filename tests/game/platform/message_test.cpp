// The bridge message, the getters' texts and the SDK's conversions.
#include <gtest/gtest.h>

#include "game/platform/bridge/message_reader.h"
#include "game/platform/sdk/orv_utility.h"

namespace {

using namespace NativePluginUtil::StringBuilder;
using OrvNativeBridge::ConvertValue;

// Values stand one after the other, each closed by a $. A text is led by its length and a list by
// its count, which is why the $ inside ab$c needs no escape. Lengths count UTF-16 units: a𠮷 is 3,
// as its second character takes two.
TEST(BridgeMessage, IsWrittenToTheByte) {
    // Doubles keep 15 digits, so 0.1 + 0.2 is 0.3, and turn to an exponent below 0.0001 and from
    // 1e15 on. A null text, list or dictionary leaves nothing behind, while an empty list leaves
    // 0$. Dictionary entries keep the order given, z before a.
    const std::pair<std::string, const char*> cases[] = {
        {MakeMessage(), ""},
        {MakeMessage(7, "ab$c", true, List<int>{10, 20}), "7$4$ab$c$true$2$10$20$"},
        {MakeMessage(-5, int64_t{-9007199254740993}, false), "-5$-9007199254740993$false$"},
        {MakeMessage("", "錬金", "a𠮷"), "0$$2$錬金$3$a𠮷$"},
        {MakeMessage(1234.5, 0.0001, 0.00001, 1e14, 1e15, 1.5e-7, 1.0 / 3),
         "1234.5$0.0001$1E-05$100000000000000$1E+15$1.5E-07$0.333333333333333$"},
        {MakeMessage(0.1 + 0.2, 123456789012345678.0, -2.5e-300), "0.3$1.23456789012346E+17$-2.5E-300$"},
        {MakeMessage(Text(), List<int>(), OrvDictionary(), 1), "1$"},
        {MakeMessage(List<Text>::Empty(), List<Text>{"a", ""}), "0$2$1$a$0$$"},
        {MakeMessage(OrvDictionary{{"z", "1"}, {"a", "22"}}), "2$1$z$1$1$1$a$2$22$"},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
    // A null inside a list or dictionary throws, as skipping it would make the count before it
    // wrong.
    EXPECT_THROW(MakeMessage(List<Text>{Text("a"), Text()}), BridgeError);
    EXPECT_THROW(MakeMessage(OrvDictionary{{"a", Text()}}), BridgeError);
}

TEST(BridgeMessage, IsReadFromTheFront) {
    // Each getter takes its value off the front of the view, so the reads must follow the order of
    // the text. True with a capital reads as false here, and true as true.
    std::string_view message = " +7 $4$ab$c$3$a𠮷$0$$True$true$-9007199254740993$1E-05$1$x#rest";
    EXPECT_EQ(GetIntValue(message), 7);
    EXPECT_EQ(GetStringValue(message), "ab$c");
    EXPECT_EQ(GetStringValue(message), "a𠮷");
    EXPECT_FALSE(GetStringValue(message).IsNull());
    EXPECT_FALSE(GetBoolValue(message));
    EXPECT_TRUE(GetBoolValue(message));
    EXPECT_EQ(GetLongValue(message), -9007199254740993);
    EXPECT_EQ(GetDoubleValue(message), 0.00001);
    EXPECT_EQ(GetStringValue(message), "x") << "the closing character is not tested";

    // With no $ left, the getters give -1, false or a null text and leave the rest unread.
    EXPECT_EQ(GetIntValue(message), -1);
    EXPECT_EQ(GetLongValue(message), -1);
    EXPECT_EQ(GetDoubleValue(message), -1.0);
    EXPECT_FALSE(GetBoolValue(message));
    EXPECT_TRUE(GetStringValue(message).IsNull());
    EXPECT_EQ(message, "rest");
}

TEST(BridgeMessage, RefusesWhatIsMalformed) {
    // In turn: too few characters, no closing character, a negative length, a length far beyond
    // the text, a length that would split a surrogate pair, and no number.
    for (const char* text : {"3$ab", "3$abc", "-1$a$", "2147483647$a$", "1$𠮷$", "x$a$"})
        EXPECT_THROW(MessageReader(text).Read<Text>(), BridgeError) << text;
    for (const char* text : {"$", "1.5$", "2147483648$"})
        EXPECT_THROW(MessageReader(text).Read<int>(), BridgeError) << text;
    EXPECT_THROW(MessageReader("2147483647$1$2$").Read<List<int>>(), BridgeError);
    EXPECT_THROW(MessageReader("2$1$a$1$x$1$a$1$y$").Read<OrvDictionary>(), BridgeError);
    for (const char* text : {"", "0$", "-3$1$"}) {
        const auto list = MessageReader(text).Read<List<int>>();
        EXPECT_TRUE(list.empty() && !list.IsNull()) << text;
    }
}

TEST(BridgeGetter, ConvertsItsText) {
    // Unlike the message's getter, this trims spaces and takes the capital. Null gives false or 0,
    // but an empty text throws for a number.
    EXPECT_TRUE(ConvertValue<bool>(" True "));
    EXPECT_EQ(ConvertValue<double>("1234.5"), 1234.5);
    EXPECT_FALSE(ConvertValue<bool>(nullptr));
    EXPECT_EQ(ConvertValue<int64_t>(nullptr), 0);
    EXPECT_THROW(ConvertValue<bool>("1"), BridgeError);
    EXPECT_THROW(ConvertValue<int>(""), BridgeError);

    EXPECT_EQ(NativePluginUtil::ParseDate(""), DateTime());
    EXPECT_EQ(NativePluginUtil::ParseDate("20240131235958"), DateTime(2024, 1, 31, 23, 59, 58));
    EXPECT_THROW(NativePluginUtil::ParseDate("2024-01-31"), BridgeError);
}

TEST(RetrieveJsonString, CountsOnlyTheBracesOutsideStrings) {
    // Braces count outside strings, a k that is a value or lies within a string is passed over,
    // and an object that is cut off comes back up to the end of the text.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"k":{"a":{"b":1}},"z":{}})", R"({"a":{"b":1}})"},
        {R"({"k":{"memo":"{\"p\":{\"q\":[1]}}"},"z":1})", R"({"memo":"{\"p\":{\"q\":[1]}}"})"},
        {R"({"k":{"a":"x } y","b":"\\"},"z":1})", R"({"a":"x } y","b":"\\"})"},
        {R"({"k":{"a":"x { y"},"z":{}})", R"({"a":"x { y"})"},
        {R"({"k":{"a":"x\"}"},"z":1})", R"({"a":"x\"}"})"},
        {R"({"a":"k","b":"\"k\":{","k" : {}})", "{}"},
        {R"({"k":{"a":{)", R"({"a":{)"},
    };
    for (const auto& [json, object] : cases) EXPECT_EQ(ORVUtility::RetrieveJsonString(json, "k"), object) << json;
    for (const char* json : {R"({"a":{}})", R"({"k":1})", R"({"k\)", ""})
        EXPECT_THROW(ORVUtility::RetrieveJsonString(json, "k"), std::invalid_argument) << json;
}

// The SDK's levels and the engine's: a warning has no level of the SDK's.
TEST(LogLevels, ConvertBetweenTheSdksAndTheEngines) {
    using Engine = LogLevelType;
    using Sdk = ORVLogLevelType;
    // Two tables, as the way up does not undo the way down: WARN goes down to NONE, and NONE comes
    // back as NONE.
    const std::pair<Engine, Sdk> down[] = {{Engine::DEBUG, Sdk::HIGH},
                                           {Engine::INFO, Sdk::MIDDLE},
                                           {Engine::WARN, Sdk::NONE},
                                           {Engine::ERROR, Sdk::LOW},
                                           {Engine::NONE, Sdk::NONE}};
    for (const auto& [engine, sdk] : down) EXPECT_EQ(ORVUtility::ConvertLogLevelTypeToORVLogLevelType(engine), sdk);
    const std::pair<Sdk, Engine> up[] = {
        {Sdk::LOW, Engine::ERROR}, {Sdk::MIDDLE, Engine::INFO}, {Sdk::HIGH, Engine::DEBUG}, {Sdk::NONE, Engine::NONE}};
    for (const auto& [sdk, engine] : up) EXPECT_EQ(ORVUtility::ConvertORVLogLevelTypeToLogLevelType(sdk), engine);
}

}  // namespace
