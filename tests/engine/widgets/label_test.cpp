/*
 * Lays out text with LayOutText to check line breaks, fitting, cutting and markup without a scene,
 * then shows Label objects through the UI fixture to check when they lay out again, what they
 * draw, where the caret stands and how a Typewriter reveals them. Lines flattens a layout into one
 * string, so that the expected breaks can be read in the test. Many cases count in kanji, which
 * are as wide as the font size: a box 80 wide holds four at size 20.
 */
#include "engine/widgets/label.h"

#include "engine/base/strings.h"
#include "engine/base/unicode.h"
#include "engine/render/font.h"
#include "engine/render/screenshot.h"
#include "engine/widgets/typewriter.h"
#include "support/ui_fixture.h"

namespace {

constexpr int kSize = 20;  // a kanji is as wide as that

// The lines, joined by '|'.
std::string Lines(const TextLayout& layout) {
    // Sized by the line widths rather than by the letters, so a line without letters still shows:
    // "一\n" gives "一|". Newlines are among the letters and are left out here.
    std::vector<std::string> lines(layout.lineWidths.size());
    for (const Letter& letter : layout.letters)
        if (letter.character != U'\n') Unicode::Append(lines[letter.line], letter.character);
    return Strings::Join(lines, "|");
}

TEST(TextLayout, BreaksLinesByJapaneseAndWesternRules) {
    // In "一二三四。五" the four kanji would fill the line, but a full stop may not begin the next one,
    // so 四 goes down with it. In the same way an opening bracket does not end a line.
    const struct {
        const char *text, *lines;
    } cases[] = {
        {"一二三四五六", "一二三四|五六"},
        {"一二三四。五", "一二三|四。五"},
        {"一二三「四」", "一二三|「四」"},
        {"一二三四ー", "一二三|四ー"},
        {"一二三12345", "一二三|12345"},
        {"一二エーテル", "一二|エーテル"},
        {"一二三ル×1", "一二三|ル×1"},
        {"一ドリ・ル", "一ドリ・|ル"},
        {"エーテルエーテル", "エーテル|エーテル"},
        {"one two three", "one two |three"},
        {"一\r\n二\n\n三\r四", "一|二||三|四"},
        {"一\n", "一|"},
        {"", ""},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(LayOutText(text, {kSize, {4 * kSize, 0}})), lines);

    // A word wider than the box has no place to break, so it is split between letters and none is
    // lost. Even a box narrower than one letter takes one on each line.
    const TextLayout longWord = LayOutText(std::string(40, 'W'), {kSize, {4 * kSize, 0}});
    EXPECT_EQ(longWord.letters.size(), 40u);
    EXPECT_LE(longWord.size.x, 4 * kSize);
    EXPECT_EQ(Lines(LayOutText("一二", {kSize, {1, 0}})), "一|二");
}

// The typeface sets the sign of a count close against the letter before it: bold, their ink touched.
TEST(TextLayout, ACountsSignStandsClearOfTheNameBeforeIt) {
    for (const char* text : {"薬草×1", "チケット×5", "W×2"}) {
        const TextLayout layout = LayOutText(text, {kSize, {0, 0}});
        // The texts end in the sign and one digit, so the sign is the last letter but one.
        const size_t sign = layout.letters.size() - 2;
        const Letter& before = layout.letters[sign - 1];
        const GlyphStyle bold{.size = kSize, .bold = true};
        const Rect& left = Font::GetGlyph(before.character, bold).Bounds();
        const Rect& right = Font::GetGlyph(U'×', bold).Bounds();
        // Measured between the inked edges of the two glyphs, not their advances, which include
        // the blank around the ink. At size 20 the gap must be at least 2.
        const float gap = layout.letters[sign].x + right.x - (before.x + left.x + left.width);
        EXPECT_GE(gap, 0.1f * kSize) << text;
    }
    EXPECT_EQ(LayOutText("一 ×1", {kSize, {0, 0}}).letters[1].advance, Font::Advance(U' ', kSize))
        << "a space before the sign is room enough";
}

TEST(TextLayout, ShrinksToFitAndThenCuts) {
    // Five kanji at size 20 need 100 where the box has 80, so the font becomes 20 * 80 / 100 = 16.
    // Below, three lines in a height of 45 leave 15 for each.
    const TextLayout shrunk = LayOutText("一二三四五", {kSize, {4 * kSize, 0}, 1});
    EXPECT_EQ(Lines(shrunk), "一二三四五");
    EXPECT_EQ(shrunk.fontSize, 16);

    EXPECT_EQ(LayOutText("一\n二\n三", {kSize, {0, 45}}).fontSize, 15);
    EXPECT_EQ(LayOutText("一\r\n", {kSize, {0, kSize}}).fontSize, kSize) << "an empty last line needs no room";
    // Without shrinking the size stays 20, and the mark of the cut takes the fourth place in the
    // line, leaving room for three letters.
    EXPECT_EQ(
        Lines(LayOutText("一二三四五", {.fontSize = kSize, .box = {4 * kSize, 0}, .maxLines = 1, .shrink = false})),
        "一二三…");
    // At size 5 the six letters would take 30 by 5 and fit, so the cut shows that shrinking stops
    // at a larger size. One line is kept even when it is higher than the box.
    EXPECT_EQ(Lines(LayOutText("一二三四五六", {kSize, {40, 5}})), "一二三…");
    // Text that fits but for an empty last line is whole, without the mark of a cut.
    EXPECT_EQ(Lines(LayOutText("一二三\n", {.fontSize = kSize, .box = {4 * kSize, 0}, .maxLines = 1, .shrink = false})),
              "一二三");
}

TEST(TextLayout, ReadsMarkup) {
    // Colours nest: after red, green is put on top for c, the first [-] returns d to red, the
    // second returns e to white, and the third finds nothing left to undo. The [b] is not closed,
    // so it lasts to the end.
    const std::vector<Letter> letters = LayOutText("a[ff0000]b[c][00FF0080][b]c[-]d[/c][-][-]e", {}).letters;
    ASSERT_EQ(letters.size(), 5u);
    EXPECT_EQ(letters[0].color, Color::White());
    EXPECT_EQ(letters[1].color, Color::FromRgb(0xff0000));
    EXPECT_TRUE(letters[1].tinted);
    EXPECT_EQ(letters[2].color, Color::FromRgb(0x00ff00, 128 / 255.0f));
    EXPECT_FALSE(letters[2].tinted);
    EXPECT_EQ(letters[3].color, Color::FromRgb(0xff0000));
    EXPECT_EQ(letters[4].color, Color::White());
    EXPECT_TRUE(letters[4].bold);

    // Brackets that do not form a known tag are text and stay as they were written.
    for (const char* plain : {"[", "[]", "[ff00]", "[gg0000]", "[#ff0000]", "[素材]", "a[b", "]["})
        EXPECT_EQ(StripMarkup(plain), plain);
    EXPECT_EQ(StripMarkup("[[b]x"), "[x");
    EXPECT_EQ(Lines(LayOutText("[b]x", {.markup = false})), "[b]x");
}

using LabelTest = UiTest;

TEST_F(LabelTest, KnowsItsSizeAtOnceAndLaysOutOnlyWhatChanged) {
    // The object is inactive, so its size has to be worked out when asked for, not in a frame. A
    // width of 40 holds two of the three kanji, and two lines with their spacing are 20 + 5 + 20 =
    // 45 high.
    const Handle<Label> label = Show("{active: false, Label: {fontSize: 20, spacing: [0, 5]}}")->Get<Label>();
    label->text = "一二三";
    EXPECT_EQ(label->Size(), Vec2(60, 20));
    label->SetWidth(40);
    EXPECT_EQ(label->Size(), Vec2(40, 45));

    // Taken after Size() has brought the layout up to date, so that a later layout can come only
    // from the changes below: the same text again, a colour, a move and being shown.
    const int layouts = label->LayoutCount();
    label->Object()->SetActive(true);
    label->text = "一二三";
    label->color = Color::Black();
    label->Object()->SetLocalPosition({30, 40, 0});
    Step(3);
    EXPECT_EQ(label->LineCount(), 2);
    EXPECT_EQ(label->LayoutCount(), layouts);
}

TEST_F(LabelTest, DrawsWhateverItIsGiven) {
    const Handle<Label> label = Show("{use: kit/LightText, size: [90, 30]}")->Get<Label>();
    const Bitmap blank = Screenshot::Take();
    // Broken UTF-8, tags closed without being opened, the highest code point with a control
    // character, and more lines than the box holds.
    for (const char* text : {"\xff\xe3\x81", "[c][ff0000][-][-][/b][", "\U0010FFFF\x01", "[u]a\n\n\n\n\n\n\n\nb"}) {
        label->text = text;
        EXPECT_NE(Screenshot::Take().pixels, blank.pixels) << text;
    }
}

// The caret before a letter stands on that letter's line, a font size high, within the label: a line lower for a
// letter of the next line.
TEST_F(LabelTest, TheCaretStandsOnItsLettersLine) {
    const Handle<Label> label = Show(R"({at: [30, 80], Label: {text: "一二\n三四", fontSize: 20}})")->Get<Label>();
    const Rect whole = label->LocalRect();
    // Letter 2 is the newline and is passed over; 5 is one past the last letter, where the caret
    // stands at the end of the text.
    for (const int letter : {0, 1, 3, 4, 5}) {
        const Rect caret = label->CaretRect(letter);
        EXPECT_EQ(caret.height, 20) << letter;
        EXPECT_GE(caret.y, whole.y - 0.5f) << letter;
        EXPECT_LE(caret.y + caret.height, whole.y + whole.height + 0.5f) << letter;
    }
    EXPECT_EQ(label->CaretRect(1).y, label->CaretRect(0).y);
    EXPECT_LT(label->CaretRect(3).y, label->CaretRect(0).y - 15);
    EXPECT_EQ(label->CaretRect(5).y, label->CaretRect(3).y);
}

TEST_F(LabelTest, TypewriterRevealsLettersNotTags) {
    const Handle<SceneObject> object =
        Show(R"({Label: {text: "[ff0000]一二三四"}, Typewriter: {lettersPerSecond: 4}})");
    const Handle<Typewriter> typewriter = object->Get<Typewriter>();
    int finished = 0;
    typewriter->onFinished.Add(Unowned([&] { ++finished; }));

    // Four letters a second give 2.4 after 0.6 seconds, so two show; after 1.1 seconds the count
    // has passed four and the reveal is over.
    StepSeconds(0.6f);
    EXPECT_EQ(object->Get<Label>()->visibleLetters, 2);
    StepSeconds(0.5f);
    EXPECT_FALSE(typewriter->IsRevealing());
    EXPECT_EQ(finished, 1);

    typewriter->Restart();
    EXPECT_EQ(object->Get<Label>()->visibleLetters, 0);
    // None of the letters shows until the first is revealed.
    const Bitmap revealing = Screenshot::Take();
    // An emptied label serves as the picture of nothing shown, to be compared with the restarted
    // one.
    object->Get<Label>()->text = "";
    EXPECT_TRUE(revealing.pixels == Screenshot::Take().pixels) << "a letter shows before its time";
    object->Get<Label>()->text = "[ff0000]一二三四";
    // The second call finds nothing to finish and must not notify again: one end before the
    // restart and one after it make two.
    typewriter->Finish();
    typewriter->Finish();
    EXPECT_EQ(object->Get<Label>()->visibleLetters, Label::kAllLetters);
    EXPECT_EQ(finished, 2);
}

}  // namespace
