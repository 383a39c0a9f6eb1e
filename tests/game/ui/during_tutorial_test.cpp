/*
 * Checks which input gets through while a tutorial runs: taps on a dialog, the back key and a long
 * press. The fixture starts the same run for every test, and the tests that need the camera mask
 * set it themselves.
 */
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/widgets/ui_long_tap_button.h"
#include "support/game_ui_fixture.h"

namespace {

class DuringTutorial : public GameUiTest {
protected:
    // The run is held at its start.
    DuringTutorial() {
        m_tutorial->SetEnabled(false);
        m_tutorial->ExecTutorial(eTutorial::Main11_Quest, nullptr, true);
    }

    // Initialised before the constructor's body runs, though declared below it, so the body can
    // already use it.
    Handle<TutorialManager> m_tutorial = TutorialManager::Instance();
};

TEST_F(DuringTutorial, TheTutorialsOwnDialogStaysUnderTheMask) {
    m_tutorial->SetCameraMask();
    const auto dialog = DialogCommon::CreateYesNODialog("question", nullptr);
    // Marks the dialog before any frame is stepped. Without this call the mask would be lifted, as
    // the next test shows.
    dialog->SetTutorial(EButtonKind::eDECIDE);
    StepSeconds(1);
    EXPECT_FALSE(UiDriver::CanTap("いいえ"));
    const auto marked = dialog->GetAllInChildren<TutorialButton>();
    ASSERT_EQ(marked.Count(), 1);
    EXPECT_EQ(marked[0]->GetInChildren<Label>()->text, "はい");
}

// Any other dialog lifts the mask, so that it can be answered.
TEST_F(DuringTutorial, AnotherDialogLiftsTheMaskToBeAnswered) {
    m_tutorial->SetCameraMask();
    DialogCommon::CreateYesNODialog("question", nullptr);
    StepSeconds(1);
    EXPECT_FALSE(m_tutorial->IsCameraMask());
    EXPECT_TRUE(UiDriver::CanTap("いいえ"));
}

// The back key is a tap: while a step waits for one button, it closes nothing that the lesson still needs open.
TEST_F(DuringTutorial, TheBackKeyLeavesAMaskedOffBackButtonAlone) {
    Spawn("use: kit/Screen\nchildren: [{name: Close, use: kit/Button, BackButtonObject: {}}]");
    int closes = 0;
    Named<Button>("Close")->onClick.Add({m_tutorial, [&] { ++closes; }});
    m_tutorial->SetCameraMask();
    UiDriver::Back();
    EXPECT_EQ(closes, 0);
    m_tutorial->UndoCameraMask();
    // The same key press with the mask gone: it proves that the zero above came from the mask and
    // not from a button that ignores the back key.
    UiDriver::Back();
    EXPECT_EQ(closes, 1);
}

TEST_F(DuringTutorial, ALongPressIsATapUnlessTheButtonIsExempt) {
    Spawn("use: kit/Screen\nchildren: [{name: It, use: kit/HoldRow}]");
    const auto button = Named<UILongTapButton>("It");
    std::string log;
    button->m_sEvent.Add({button, [&] { log += "click "; }});
    button->m_sLongEvent.Add({button, [&] { log += "long "; }});
    // Both holds are alike; only IsCheckTutorial differs between them, so it alone turns the click
    // into a long press.
    UiDriver::Hold("It", 1);
    button->IsCheckTutorial = false;
    UiDriver::Hold("It", 1);
    EXPECT_EQ(log, "click long ");
}

}  // namespace
