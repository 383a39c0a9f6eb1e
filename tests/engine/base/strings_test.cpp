/*
 * Exercises the text helpers where they are easiest to get wrong: empty pieces, mixed line ends,
 * characters of one to four bytes, malformed input and very long subjects.
 */
#include "engine/base/strings.h"

#include <gmock/gmock.h>

#include "engine/base/regex.h"
#include "engine/base/unicode.h"

using testing::ElementsAre;

TEST(Strings, SplitsTrimsAndReplaces) {
    EXPECT_THAT(Strings::Split("a::::b::", "::"), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(Strings::Split("", ','), ElementsAre(""));
    EXPECT_THAT(Strings::SplitAny(" a,,b", " ,", Strings::EmptyPieces::Drop), ElementsAre("a", "b"));
    // A \r\n pair is one line end, a lone \r is one too, and the final \n opens no empty last
    // line.
    EXPECT_THAT(Strings::Lines("a\r\n\nb\rc\n"), ElementsAre("a", "", "b", "c"));
    EXPECT_EQ(Strings::Trim("\u3000 む だ\t\u3000"), "む だ");
    EXPECT_EQ(Strings::Replace("aXa", "a", "aa"), "aaXaa");
    EXPECT_EQ(Strings::Replace("abc", "", "-"), "abc");
}

TEST(Unicode, CountsAndCutsCharacters) {
    const std::string text = "aé錬𠮷z";
    EXPECT_EQ(Unicode::Length(text), 5);
    // Positions count characters, not bytes: after a (1 byte) and é (2 bytes), character 2 starts
    // at byte 3.
    EXPECT_EQ(Unicode::Substring(text, 2, 2), "錬𠮷");
    EXPECT_EQ(Unicode::Substring(text, 9), "");
    EXPECT_EQ(Unicode::ToUtf16(text), u"aé錬𠮷z");
    EXPECT_EQ(Unicode::FromUtf16(u"aé錬𠮷z"), text);
}

TEST(Unicode, ReplacesWhatIsMalformed) {
    // Cut short, overlong, a surrogate, past the last character, a stray continuation.
    for (const char* text : {"\xE9\x8C", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_FALSE(Unicode::IsValid(text));
        // Each bad byte gives a replacement of its own, so the two bytes E9 8C decode to two.
        EXPECT_EQ(Unicode::Decode(text), std::u32string(std::strlen(text), Unicode::kReplacement));
    }
    EXPECT_TRUE(Unicode::IsValid("\uFFFD"));
    EXPECT_EQ(Unicode::FromUtf16(std::u16string{0xD842, u'a'}), "\uFFFDa");
}

TEST(Regex, FindsGroupsAndEveryMatch) {
    // A group that took no part still holds its place as an empty string, which keeps the later
    // indexes right.
    EXPECT_THAT(Regex("(\\d+)-(x)?").Match("ab12-"), ElementsAre("12-", "12", ""));
    EXPECT_THAT(Regex("z").Match("ab"), ElementsAre());
    EXPECT_THAT(Regex("[A-Z]([a-z0-9]|_)*").Matches("FieldQuest2Deliver"), ElementsAre("Field", "Quest2", "Deliver"));
    EXPECT_EQ(Regex("\\[(\\w+)\\]").Replace("[b]x[c]", "<$1>"), "<b>x<c>");
}

TEST(Regex, LongTextDoesNotOverflowTheStack) {
    const Regex address("^https?://[a-z/]+$");
    const std::string text = "https://" + std::string(100'000, 'a');
    EXPECT_TRUE(address.IsMatch(text));
    EXPECT_FALSE(address.IsMatch(text + " "));
}
