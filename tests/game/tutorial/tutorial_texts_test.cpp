// The texts of the tutorial's windows, laid out in the window itself.
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/base/unicode.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/tutorial/tutorial_data.h"
#include "game/tutorial/tutorial_window.h"
#include "support/game_ui_fixture.h"

namespace {

using TutorialTexts = GameUiTest;

// The letters on each line of a laid-out text, and whether the line ends its paragraph.
struct Line {
    std::u32string letters;
    bool endsParagraph = false;
};

std::vector<Line> LinesOf(const TextLayout& layout) {
    std::vector<Line> lines(layout.lineWidths.size());
    for (const Letter& letter : layout.letters) {
        Line& line = lines.at(letter.line);
        if (letter.character == U'\n')
            line.endsParagraph = true;
        else
            line.letters += letter.character;
    }
    if (!lines.empty()) lines.back().endsParagraph = true;
    return lines;
}

// A paragraph that wraps ends in a line of a few words, never in a letter or two and a full stop ("ま" / "す。"):
// such a text says where it breaks itself.
TEST_F(TutorialTexts, NoWrappedParagraphOfAWindowEndsInAStrayLetterOrTwo) {
    constexpr size_t kShortestLastLine = 4;
    TutorialWindow& window = *TutorialWindow::Instance();
    const Handle<SceneObject> detail = window.Object()->FindDescendant("DetailText");
    ASSERT_TRUE(detail);
    const Label& label = *detail->Get<Label>();
    int pages = 0;
    // A tutorial's steps lie in a folder of its name: Tutorial/NAME/NAME.yaml.
    for (const Files::Path& file : Files::List(Files::ContentFolder() / "builtin" / "Tutorial")) {
        const std::string name = file.stem().string();
        if (file.parent_path().string() != name) continue;
        const Ref<Tutorial::DataUnit> unit = Resources::Load<Tutorial::DataUnit>("Tutorial/" + name + "/" + name);
        ASSERT_TRUE(unit) << name;
        for (const Ref<Tutorial::Data>& step : unit->clsDataList) {
            if (step->eKind != eExecKind::WindowData) continue;
            const std::string text = step->GetParam(static_cast<int>(Tutorial::Data::eWindowData::Detail));
            window.SetLabel(TutorialWindow::eLabel::Detail, text);
            ++pages;
            bool wrapped = false;
            for (const Line& line : LinesOf(label.Layout())) {
                if (line.endsParagraph && wrapped)
                    EXPECT_GE(line.letters.size(), kShortestLastLine)
                        << name << ": \"" << text << "\" ends a paragraph in \"" << Unicode::Encode(line.letters)
                        << "\"";
                wrapped = !line.endsParagraph;
            }
        }
    }
    EXPECT_GT(pages, 40);
}

}  // namespace
