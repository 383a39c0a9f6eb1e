/*
 * Checks number formatting, composite patterns and number parsing against exact texts. A broken
 * composite pattern still gives a text, while parsing takes the whole input or returns nothing.
 */
#include "engine/base/format.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/base/text.h"

using Format::Composite;
using Format::Number;

TEST(Format, Numbers) {
    // Halves round away from zero, judged on the decimal digits rather than the binary value:
    // 2.675 is stored slightly below itself and still gives 2.68. A value rounded to zero loses
    // its minus sign, and sections split by semicolons serve positive, negative and zero.
    const std::pair<std::string, const char*> cases[] = {
        {Number(12, "D4"), "0012"},
        {Number(-12, "d4"), "-0012"},
        {Number(123450, "D4"), "123450"},
        {Number(0, "N0"), "0"},
        {Number(-1234567, "N0"), "-1,234,567"},
        {Number(std::numeric_limits<int>::min()), "-2147483648"},
        {Number(std::numeric_limits<int64_t>::min(), "N0"), "-9,223,372,036,854,775,808"},
        {Number(1048575 / 1024.0f, "N1"), "1,024.0"},
        {Number(2.5f, "F0"), "3"},
        {Number(2.675, "F2"), "2.68"},
        {Number(0.006, "F2"), "0.01"},
        {Number(-0.0004, "F2"), "0.00"},
        {Number(0.995f, "P0"), "100%"},
        {Number(0.12345f, "P"), "12.35%"},
        {Number(0.0f, "P"), "0.00%"},
        {Number(10, "X2"), "0A"},
        {Number(-1, "x"), "ffffffff"},
        {Number(0.1f), "0.1"},
        {Number(1234.5678f), "1234.568"},
        {Number(1500.0f), "1500"},
        {Number(1e7f), "1E+07"},
        {Number(0.0001f), "0.0001"},
        {Number(-1.5e-5f), "-1.5E-05"},
        {Number(std::numeric_limits<float>::quiet_NaN(), "F1"), "NaN"},
        {Number(3.14159f, "00.000"), "03.142"},
        {Number(-2.5f, "0.0#"), "-2.5"},
        {Number(1234, "#,0"), "1,234"},
        {Number(7, "+#;-#;"), "+7"},
        {Number(-7, "+#;-#;"), "-7"},
        {Number(0, "+#;-#;0"), "0"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(Format, CompositePatterns) {
    EXPECT_EQ(Composite("{0}年{1,2:d}月 {2:N0}{0}", 2024, 4, int64_t{1500}), "2024年 4月 1,5002024");
    // Width counts characters, not UTF-8 bytes, so one three-byte character gets two spaces.
    // Inserted text isn't scanned again for braces.
    EXPECT_EQ(Composite("{0,-3}|{1}{2}|{{{3}}}", Text("薬"), "a", std::string("{0}"), 0.5f), "薬  |a{0}|{0.5}");
    // What can't be filled, be it an index without an argument, a huge width or an unclosed brace,
    // stays as written.
    EXPECT_EQ(Composite("{1} {x} {-1} {0,99999999} {0", 1), "{1} {x} {-1} {0,99999999} {0");
}

TEST(Parse, TakesWholeDecimalNumbersOnly) {
    // A leading zero doesn't mean octal.
    EXPECT_EQ(Parse::Int(" +010\r\n"), 10);
    // The size is 2^53 + 1, which a double would round.
    EXPECT_EQ(Parse::Int64("-9007199254740993"), -9007199254740993);
    for (const char* text : {"", "+", "+-1", "1.0", "1 2", "0x10", "2147483648"})
        EXPECT_EQ(Parse::Int(text), std::nullopt) << text;

    EXPECT_EQ(Parse::Float("1,000.5"), 1000.5f);
    EXPECT_EQ(Parse::Float("-.5e1"), -5.0f);
    for (const char* text : {"", "nan", "inf", "1e99", "1.0,5", "1f"})
        EXPECT_EQ(Parse::Float(text), std::nullopt) << text;
}
