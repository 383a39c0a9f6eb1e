/*
 * Opens the game's dialogs, answers them by tap or back key and checks which button kind comes
 * back, how often and when. Note gathers the answers in m_results, so a missing, doubled or
 * misplaced answer shows as a different list. Since an answer is reported only as the dialog
 * closes, the tests step on until the dialog or its text has gone before they compare. Stacked
 * dialogs, sounds, the shared background and the error console are looked at as well.
 */
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "engine/device/clipboard.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/net/schema/session.h"
#include "game/ui/dialog_common.h"
#include "game/ui/dialog_error.h"
#include "support/game_ui_fixture.h"

namespace {

using enum EButtonKind;
using testing::ElementsAre;

class DialogTest : public GameUiTest {
protected:
    // Adds each answer to the one list, so dialogs that share it also show the order in which they
    // answered.
    DialogCommon::Result Note() {
        return {m_systemUi, [this](EButtonKind result) { m_results.push_back(result); }};
    }
    // Builds a popup as the server would send it, with a caption, a message and one button for
    // each label; an empty list leaves it without buttons.
    static Ref<PopupInfo> Popup(std::initializer_list<const char*> buttons) {
        const auto popup = MakeRef(PopupInfo{.CAP = "caption", .MSG = "message"});
        for (const char* label : buttons) popup->BTN.Add(MakeRef(PopupInfo::ButtonInfo{.NA = label}));
        return popup;
    }

    std::vector<EButtonKind> m_results;
};

TEST_F(DialogTest, ReportsOnceAfterClosingAndBeforeItsHandleGoesEmpty) {
    // Declared before the dialog is made, so that the callback can look at the handle while it
    // reports.
    Handle<DialogCommon> dialog;
    bool aliveInCallback = false;
    dialog = DialogCommon::CreateYesNODialog("question", {m_systemUi, [&](EButtonKind result) {
                                                              m_results.push_back(result);
                                                              aliveInCallback = static_cast<bool>(dialog);
                                                          }});
    EXPECT_TRUE(DialogCommon::IsDisp());
    StepSeconds(1);
    UiDriver::Tap("はい");
    // The tap alone reports nothing yet. While the dialog closes, the other button is dead and the
    // back key adds no second answer, which is why a single result is expected in the end.
    EXPECT_TRUE(m_results.empty());
    EXPECT_FALSE(UiDriver::CanTap("いいえ"));
    UiDriver::Back();
    ASSERT_TRUE(StepUntil([&] { return !dialog; }));
    EXPECT_THAT(m_results, ElementsAre(eDECIDE));
    EXPECT_TRUE(aliveInCallback);
    EXPECT_FALSE(DialogCommon::IsDisp());
}

TEST_F(DialogTest, DialogsStackAndOnlyTheFrontOneAnswers) {
    const auto lower = DialogCommon::CreateOKDialog("lower", Note());
    const auto upper = DialogCommon::CreateYesNODialog("subject", "upper", Note());
    StepSeconds(1);
    EXPECT_EQ(upper->GetFrontDepth(), lower->GetFrontDepth() + 1);
    EXPECT_FALSE(UiDriver::CanTap("OK"));

    // The back key stands for a different button in each dialog: it cancels the question on top
    // and decides the plain OK notice below.
    UiDriver::Back();
    UiDriver::Gone("upper");
    EXPECT_THAT(m_results, ElementsAre(eCANCEL));
    UiDriver::Back();
    UiDriver::Gone("lower");
    Step(5);
    EXPECT_THAT(m_results, ElementsAre(eCANCEL, eDECIDE));
}

TEST_F(DialogTest, AForcedQuestionKeepsTheBackKeyFromWhatLiesBehind) {
    const auto behind = DialogCommon::CreateOKDialog("behind", Note());
    DialogCommon::CreateForceYesNODialog("forced", Note());
    StepSeconds(1);
    // The forced question ignores the back key but still takes it, so the OK dialog behind, which
    // would answer to it, stays open and silent.
    UiDriver::Back();
    StepSeconds(1);
    EXPECT_TRUE(m_results.empty());
    UiDriver::Tap("いいえ");
    StepSeconds(1);
    EXPECT_THAT(m_results, ElementsAre(eCANCEL));
    EXPECT_TRUE(behind);
}

TEST_F(DialogTest, AnAnswerPlaysTheCloseSoundAndItsOwn) {
    // The clip names of the one-shot sounds that exist at this moment; one that has ended no
    // longer counts.
    const auto sounds = [] {
        return SceneObject::FindAll<Sound_OneShot>().Map(
            [](const Handle<Sound_OneShot>& sound) { return std::string(sound->Get<AudioSource>()->clip->name); });
    };
    for (const bool yes : {false, true}) {
        DialogCommon::CreateYesNODialog("question", Note());
        Step();
        EXPECT_EQ(sounds().Count(), 1);
        // The opening sound must be over before the tap, or it would be counted with the two
        // sounds of the answer.
        ASSERT_TRUE(StepUntil([&] { return sounds().empty(); }));
        UiDriver::Tap(yes ? "はい" : "いいえ");
        const List<std::string> played = sounds();
        ASSERT_EQ(played.Count(), 2);
        // No is the close sound twice; yes is the close sound and the decision's own.
        EXPECT_EQ(played[0] == played[1], !yes) << played[0] << " " << played[1];
        // Sounds and dialog must both be gone, so that the second round starts from the same state
        // as the first.
        ASSERT_TRUE(StepUntil([&] { return sounds().empty() && !DialogCommon::IsDisp(); }));
    }
}

TEST_F(DialogTest, ServerPopupsByTheirNumberOfButtons) {
    // One button stands without a caption and decides. With two, the first decides and the second
    // cancels. A third label gets no button, and a popup with no labels leaves just the close
    // button, which cancels.
    const struct {
        Ref<PopupInfo> popup;
        bool captioned;
        int buttons;  // beside the close button
        const char* tap;
        EButtonKind result;
    } cases[] = {
        {Popup({}), true, 0, "Close", eCANCEL},
        {Popup({"first"}), false, 1, "first", eDECIDE},
        {Popup({"first", "second", "third"}), true, 2, "first", eDECIDE},
        {Popup({"first", "second"}), true, 2, "second", eCANCEL},
    };
    for (const auto& c : cases) {
        // The results are emptied for each case, as the list is compared whole.
        m_results.clear();
        DialogCommon::CreateDialog(c.popup, Note());
        StepSeconds(1);
        EXPECT_TRUE(UiDriver::IsShown("message"));
        EXPECT_EQ(UiDriver::IsShown("caption"), c.captioned);
        EXPECT_EQ(UiDriver::IsShown("Buttons/Slot0"), c.buttons > 0) << c.tap;
        EXPECT_EQ(UiDriver::IsShown("Buttons/Slot1"), c.buttons > 1) << c.tap;
        UiDriver::Tap(c.tap);
        StepSeconds(1);
        EXPECT_THAT(m_results, ElementsAre(c.result)) << c.tap;
    }
    // An empty popup opens nothing and gives back an empty handle.
    EXPECT_FALSE(DialogCommon::CreateDialog(Ref<PopupInfo>(), Note()));
}

TEST_F(DialogTest, APlainDialogHasOnlyItsCloseButton) {
    // The overloads with and without a subject must behave alike; the flag in each message tells
    // which one failed.
    for (const bool titled : {false, true}) {
        m_results.clear();
        if (titled)
            DialogCommon::CreateDialog("subject", "plain", Note());
        else
            DialogCommon::CreateDialog("plain", Note());
        StepSeconds(1);
        EXPECT_FALSE(UiDriver::IsShown("Buttons/Slot0")) << titled;
        EXPECT_FALSE(UiDriver::IsShown("Buttons/Slot1")) << titled;
        UiDriver::Tap("Close");
        StepSeconds(1);
        EXPECT_THAT(m_results, ElementsAre(eCANCEL)) << titled;
    }
}

// A notice with one button is closed by it: no close button beside it, where over another window two stood one above
// the other. The back key still answers it, as that button, and leaves the window behind alone.
TEST_F(DialogTest, ANoticeWithOneButtonShowsNoCloseButtonAndTheBackKeyPressesIt) {
    const auto behind = DialogCommon::CreateYesNODialog("behind", Note());
    StepSeconds(1);
    EXPECT_TRUE(UiDriver::CanTap("Close"));
    const auto notice = DialogCommon::CreateOKDialog("notice", Note());
    StepSeconds(1);
    const Handle<SceneObject> close = notice->Object()->FindDescendant("Close");
    ASSERT_TRUE(close);
    // The close button still exists in the notice, so its widgets are checked one by one for being
    // out of sight.
    for (const Handle<Widget>& part : close->GetAllInChildren<Widget>())
        EXPECT_FALSE(part->IsVisible()) << part->Name();
    EXPECT_FALSE(UiDriver::CanTap("Close")) << "the notice's close button takes a tap";
    UiDriver::Back();
    ASSERT_TRUE(StepUntil([&] { return !notice; }));
    EXPECT_THAT(m_results, ElementsAre(eDECIDE));
    EXPECT_TRUE(behind);

    // A question keeps its close button.
    UiDriver::Back();
    ASSERT_TRUE(StepUntil([&] { return !behind; }));
    EXPECT_THAT(m_results, ElementsAre(eDECIDE, eCANCEL));
}

TEST_F(DialogTest, TheRucksackWarningCountsWhatIsTooMuch) {
    // 105 against a limit of 100 is 5 too many, and that difference is the number in the text.
    DialogCommon::CreateCapacityOverDialog(MakeRef(InventoryList::Info{.RCK = MakeRef(InventoryList::Have{105, 100})}),
                                           Note());
    UiDriver::Wait("5つオーバーしています*");
    UiDriver::Tap("OK");
    StepSeconds(1);
    EXPECT_THAT(m_results, ElementsAre(eDECIDE));
}

TEST_F(DialogTest, OneBackgroundMovesBehindTheDialogThatAskedLast) {
    const auto first = DialogCommon::CreateOKDialog("first");
    const auto second = DialogCommon::CreateOKDialog("second");
    // Both ask for the background, but it is a single object: the second request takes it away
    // from the first dialog.
    first->CreateBackground();
    second->CreateBackground();
    EXPECT_FALSE(first->Object()->FindChild("Black_BoxC"));
    EXPECT_TRUE(second->Object()->FindChild("Black_BoxC"));
    UiDriver::Tap("OK");
    UiDriver::Gone("second");
}

TEST_F(DialogTest, TheErrorConsoleKeepsTheNewestOnTop) {
    const auto console = DialogError::Create();
    console->Init("old");
    console->Add("new");
    UiDriver::Tap("Copy");
    // The newer message stands above the older one with a ruled line between them, and the copy
    // takes the whole text.
    EXPECT_EQ(Clipboard::GetText(), "new\r\n-----------------------------------------\r\nold");
    UiDriver::Tap("Done");
    EXPECT_TRUE(StepUntil([&] { return !console; }));
}

TEST_F(DialogTest, AKeptDialogAnswersAgainAfterBringin) {
    const auto dialog = DialogCommon::CreateYesNODialog("question", Note());
    // With this off, closing only puts the dialog away, so the same handle can be brought in
    // again.
    dialog->m_bDestroy = false;
    UiDriver::Tap("はい");
    UiDriver::Gone("question");
    dialog->Bringin();
    UiDriver::Tap("いいえ", 2);
    UiDriver::Gone("question");
    Step(2);
    // Each showing gives its own answer: the first one does not block the second and is not
    // reported twice.
    EXPECT_THAT(m_results, ElementsAre(eDECIDE, eCANCEL));
}

}  // namespace
