/*
 * Checks the tutorial lists that the game loads, first as data and then by playing some of them.
 * One test walks the kinds that name an asset and looks at the order and the handlers of their
 * steps. The other runs four lists through the interface, tapping as a player would until the
 * manager reports the end.
 */
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/content_ui_fixture.h"

namespace {

using namespace UiDriver;

class TutorialListsTest : public ContentUiTest {};

TEST_F(TutorialListsTest, EveryKindWithAnAssetHasAListThatCanRun) {
    int lists = 0;
    for (int value = 0; value < static_cast<int>(eTutorial::EnumMax); ++value) {
        const auto kind = static_cast<eTutorial>(value);
        const std::string name = Tutorial::Define::GetAssetName(kind);
        if (name.empty()) continue;
        // The name serves as both folder and file: Battle_002 gives
        // Tutorial/Battle_002/Battle_002.
        const auto unit = Resources::Load<Tutorial::DataUnit>(fmt::format("Tutorial/{0}/{0}", name));
        ASSERT_TRUE(unit) << name;
        ASSERT_FALSE(unit->clsDataList.empty()) << name;
        ++lists;
        bool inWindow = false;
        for (const Ref<Tutorial::Data>& step : unit->clsDataList) {
            ASSERT_TRUE(step && TutorialManager::GetStepHandler(step->eKind)) << name;
            // A window's pages follow it, and pages follow nothing else.
            if (step->eKind == eExecKind::WindowData) EXPECT_TRUE(inWindow) << name;
            // The order of these two checks matters. WindowInfo is itself not a page, so setting
            // the flag first would let the clearing line undo it, and the window's first page
            // would fail.
            if (inWindow && step->eKind != eExecKind::WindowData) inWindow = false;
            if (step->eKind == eExecKind::WindowInfo) inWindow = true;
        }
    }
    // Kinds without a name are passed over silently, so the exact count catches one that loses its
    // asset. It changes whenever a list is added or removed.
    EXPECT_EQ(lists, 57);
}

TEST_F(TutorialListsTest, ThePlayerCanReadEachListToItsEnd) {
    TutorialManager& tutorials = *TutorialManager::Instance();
    // Those that the server is not told of, with and without the fairy.
    for (const eTutorial kind : {eTutorial::Main02_Field001, eTutorial::Main03_Pickup001, eTutorial::Main04_Battle001,
                                 eTutorial::Main07_Gacha000}) {
        ASSERT_TRUE(tutorials.ExecTutorial(kind, nullptr, true)) << EnumName(kind);
        // The limit of ten taps keeps a list that never ends from hanging the test; the wait for
        // the end below then fails.
        for (int taps = 0; tutorials.IsExec() && taps < 10; ++taps) {
            ASSERT_TRUE(StepUntil([&] { return CanTap("TutorialOK") || CanTap("NextPage") || tutorials.IsEnd(); }, 150))
                << EnumName(kind);
            if (kind == eTutorial::Main02_Field001 && taps == 0) {
                Step(20);
                Screenshot::Save("tutorial_window_and_fairy.png");
            }
            // The window's OK is tried only when there is no next page to turn to.
            if (!TryTap("NextPage")) TryTap("TutorialOK");
            Step(30);
        }
        EXPECT_TRUE(StepUntil([&] { return tutorials.IsEnd(); }, 90)) << EnumName(kind);
        EXPECT_TRUE(tutorials.GetFlag(kind)) << EnumName(kind);
        EXPECT_FALSE(TutorialFairy::Instance()->Root()->Object()->IsActive()) << EnumName(kind);
    }
}

}  // namespace
