/*
 * Plays short step lists through the tutorial manager and checks what a player sees and can press
 * while they run. A test writes its steps as YAML under one tutorial kind, starts that kind, then
 * steps frames until a text shows or the lesson ends. The manager and the lesson's window are
 * single instances shared with the game, so a test may run several lessons one after another and
 * what an earlier one left on the screen counts in the next. Times in the steps are in seconds,
 * and the frame counts beside them reckon with 30 frames a second.
 */
#include <gmock/gmock.h>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_commands.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_window.h"
#include "game/ui/back_button.h"
#include "support/game_ui_fixture.h"
#include "support/writable_content.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;

constexpr eTutorial kKind = eTutorial::Main03_Pickup001;

class TutorialStepsTest : public GameUiTest, protected WritableContent {
protected:
    static TutorialManager& Tutorials() { return *TutorialManager::Instance(); }
    // Overwrites the steps of the same kind, so a test can call it again once the lesson has
    // ended, even with the kind's flag already set. A failed ASSERT here returns from Start alone;
    // the test body goes on.
    void Start(const std::string& steps) {
        Write(kKind, steps);
        ASSERT_TRUE(Tutorials().ExecTutorial(kKind, nullptr, true));
    }
    // Steps until the lesson ends and gives the frames that took. A lesson that hangs gives
    // `most`, so it fails an upper bound such as 60 instead of looping forever.
    static int FramesToEnd(int most = 900) {
        int frames = 0;
        while (Tutorials().IsExec() && frames < most) {
            Step();
            ++frames;
        }
        return frames;
    }
    static TutorialWindow& Window() { return *TutorialWindow::Instance(); }
    static std::string Text(const char* label) { return SceneObject::Find(label)->Get<Label>()->text; }

    // Built before the test body runs, so steps can name A and B as their targets from the first
    // frame.
    Handle<SceneObject> m_screen = Spawn(R"(
        use: kit/Screen
        children:
          - {use: kit/Button, name: A, at: [-200, 100]}
          - {use: kit/Button, name: B, at: [200, 100]})");
};

TEST_F(TutorialStepsTest, EveryKindOfStepHasAHandler) {
    const Handle<SceneObject> host = SceneObject::Create("Host");
    for (int value = 0; value <= static_cast<int>(eExecKind::EnumMax); ++value) {
        const auto kind = static_cast<eExecKind>(value);
        const TutorialManager::StepHandler* handler = TutorialManager::GetStepHandler(kind);
        ASSERT_NE(handler, nullptr) << EnumName(kind);
        // Steps run as commands attach a component to the host through `add`; the other runners
        // must leave `add` null.
        if (handler->runner == TutorialManager::eStepRunner::Command)
            EXPECT_TRUE(handler->add(host)) << EnumName(kind);
        else
            EXPECT_EQ(handler->add, nullptr) << EnumName(kind);
    }
    // The loop demands a handler up to and including EnumMax, so 48 has to lie beyond it: raise
    // this number if the enum grows that far.
    EXPECT_EQ(TutorialManager::GetStepHandler(static_cast<eExecKind>(48)), nullptr);
    EXPECT_EQ(TutorialManager::GetStepHandler(eExecKind::FairyPick)->runner, TutorialManager::eStepRunner::Fairy);
}

TEST_F(TutorialStepsTest, AWaitWithoutANumberEndsAtOnceAndAReadOneTakesItsTime) {
    Start(R"([{eKind: Wait, strParamList: [しばらく]}])");
    EXPECT_LT(FramesToEnd(), 12);
    EXPECT_TRUE(Tutorials().GetFlag(kKind));
    Start(R"([{eKind: Wait, strParamList: ["1.5"]}])");
    // 1.5 seconds at 30 frames a second is 45 frames.
    EXPECT_GT(FramesToEnd(), 45);
    EXPECT_TRUE(CanTap("A"));
}

TEST_F(TutorialStepsTest, APopupEndsWhenItIsClosedAndAClickStepPressesTheButton) {
    int clicks = 0;
    SceneObject::Find("B")->Get<Button>()->onClick.Add(Unowned([&clicks] { ++clicks; }));
    // The popup comes last, so seeing it proves that the step for the missing button was passed
    // over and did not hold up the list.
    Start(R"([{eKind: ClickButton, strParamList: [B]}, {eKind: ClickButton, strParamList: [Missing]},
              {eKind: Popup, strParamList: [お知らせ, 採取をしてみましょう。, 分かった]}])");
    Wait("採取をしてみましょう。");
    EXPECT_TRUE(IsShown("お知らせ")) << "the popup's title";
    EXPECT_EQ(clicks, 1);
    // A popup left alone must not end by itself.
    Step(30);
    EXPECT_TRUE(Tutorials().IsExec());
    Tap("分かった");
    EXPECT_LT(FramesToEnd(), 60);
}

// A scenario step without a name says so; one with a name fetches its scenario.
TEST_F(TutorialStepsTest, AScenarioStepFetchesItsScenarioOrSaysThatItHasNone) {
    Start(R"([{eKind: ADV, strParamList: [""]}])");
    Wait("会話アセットがありません");
    Tap("Close");
    EXPECT_LT(FramesToEnd(), 60);
    Start(R"([{eKind: ADV, strParamList: [nowhere]}])");
    Wait("データのダウンロードに失敗しました*");  // there is no asset host here
    EXPECT_FALSE(IsShown("会話アセットがありません"));
}

TEST_F(TutorialStepsTest, ArrowsStayUntilAStepRemovesThemAndAMissingTargetIsGivenUp) {
    const auto arrows = [] { return SceneObject::FindAll<TutorialArrow>().Count(); };
    Start(R"([{eKind: Arrow, strParamList: ["1", A]}, {eKind: Arrow, strParamList: ["1", ""]}])");
    EXPECT_LT(FramesToEnd(), 30) << "an arrow for no object ends at once";
    // The lesson is over, yet A's arrow stays: its life is not tied to the lesson that made it.
    EXPECT_EQ(arrows(), 1);
    EXPECT_EQ(SceneObject::FindAll<TutorialArrow>()[0]->Object()->Parent()->Name(), "A");

    // The target does not exist yet. The step keeps looking for it, and ends soon after the button
    // appears 20 frames later.
    Start(R"([{eKind: Arrow, strParamList: ["1", Later]}])");
    Step(20);
    Spawn("{use: kit/Button, name: Later}", m_screen);
    EXPECT_LT(FramesToEnd(), 30);
    // A's arrow from the first lesson is still counted beside the new one.
    EXPECT_EQ(arrows(), 2);

    // The first step waits out the whole give-up time; the "0" step then removes the arrows that
    // both earlier lessons left.
    Start(R"([{eKind: Arrow, strParamList: ["1", Nowhere]}, {eKind: Arrow, strParamList: ["0"]}])");
    const int frames = FramesToEnd();
    EXPECT_GT(frames, 30 * TutorialCommandArrow::kGiveUpSeconds - 10);
    EXPECT_LT(frames, 30 * TutorialCommandArrow::kGiveUpSeconds + 30);
    Step(2);
    EXPECT_EQ(arrows(), 0);
}

TEST_F(TutorialStepsTest, TheWindowIsReadToTheEndBeforeItCloses) {
    // The WindowData steps after a WindowInfo become the pages of one window, so this list makes a
    // window of three pages and then one of a single page.
    Start(R"([{eKind: WindowInfo, strParamList: ["", "0.5"]},
              {eKind: WindowData, strParamList: [採取, 光る場所を調べましょう。, はじめての採取]},
              {eKind: WindowData, strParamList: [道具, 道具は自動で選ばれます。]},
              {eKind: WindowData, strParamList: [持ち物, 集めた物はリュックに入ります。, 忘れずに]},
              {eKind: WindowInfo}, {eKind: WindowData, strParamList: [一枚だけ, これで終わりです。]}])");
    // Eight frames fall within the 0.5 second delay, 15 frames: the window's object is active but
    // its content is not shown yet.
    Step(8);
    EXPECT_TRUE(Window().Object()->IsActive());
    EXPECT_FALSE(IsShown("TutorialOK"));
    Wait("光る場所を調べましょう。");
    EXPECT_EQ(Text("PageNumber"), "1/3");
    EXPECT_EQ(Text("CatchText"), "はじめての採取");
    EXPECT_FALSE(IsShown("PrevPage"));
    EXPECT_FALSE(CanTap("TutorialOK"));
    // OK is drawn faded while it closes nothing, as the page buttons beside it are not.
    const Handle<Button> ok = Window().Object()->FindDescendant("TutorialOK")->Get<Button>();
    Step(20);
    EXPECT_LT(ok->Tint().a, 0.7f);

    // A second press while the page turns is not counted: the turn back to the last page never comes.
    Tap("NextPage");
    Step();
    // Calls the handler directly, one frame after the tap, while the page is still turning.
    Window().ClickedButton(TutorialWindow::eButton::Prev);
    Wait("道具は自動で選ばれます。");
    Step(20);
    // Pages count from 0, so 1 is the second of three.
    EXPECT_EQ(Window().PageNow(), 1);
    EXPECT_FALSE(IsShown("CatchText"));
    EXPECT_FALSE(CanTap("TutorialOK"));
    Tap("NextPage");
    Wait("集めた物はリュックに入ります。");
    EXPECT_TRUE(IsShown("CatchText"));
    EXPECT_FALSE(IsShown("NextPage"));
    // OK depends on the last page having been read, not on the page now showing, so it stays
    // usable after turning back.
    Tap("PrevPage");
    Wait("道具は自動で選ばれます。");
    EXPECT_TRUE(CanTap("TutorialOK"));
    EXPECT_EQ(ok->Tint().a, 1.f);
    Tap("TutorialOK");

    Wait("これで終わりです。");
    // With a single page the first is also the last, and OK works without any turning.
    EXPECT_EQ(Text("PageNumber"), "1/1");
    EXPECT_FALSE(IsShown("PrevPage") || IsShown("NextPage"));
    Tap("TutorialOK");
    EXPECT_LT(FramesToEnd(), 60);
    EXPECT_FALSE(Window().Object()->IsActive());
}

// The back key belongs to the lesson's window while it is up: it presses OK once the last page has been read and
// nothing before, and never reaches the screen behind, whose close button it pressed while the window explained it.
TEST_F(TutorialStepsTest, TheBackKeyReachesOnlyTheWindowWhileItIsUp) {
    const Handle<SceneObject> close = SceneObject::Create("Close");
    close->SetParent(m_screen);
    close->Add<Button>();
    close->Add<BackButtonObject>();
    int closes = 0;
    close->Get<Button>()->onClick.Add(Unowned([&closes] { ++closes; }));
    Start(R"([{eKind: WindowInfo, strParamList: ["", "0.5"]},
              {eKind: WindowData, strParamList: [採取, 光る場所を調べましょう。]},
              {eKind: WindowData, strParamList: [道具, 道具は自動で選ばれます。]}])");
    // Also while it still waits to show.
    for (int frame = 0; frame < 30 && !Window().IsUp(); ++frame) Step();
    ASSERT_TRUE(Window().IsUp());
    EXPECT_FALSE(IsShown("TutorialOK"));
    // Pressed during the delay, the key must neither cancel the window nor reach Close.
    Back();
    Wait("光る場所を調べましょう。");
    Step(20);
    Back();
    Step(20);
    EXPECT_TRUE(Window().IsUp()) << "closed before its last page was read";
    EXPECT_EQ(Window().PageNow(), 0);
    Tap("NextPage");
    Wait("道具は自動で選ばれます。");
    Step(20);
    Back();
    EXPECT_LT(FramesToEnd(), 60) << "the key did not close the read window";
    EXPECT_EQ(closes, 0) << "the key reached the screen behind the lesson";
    // The same key now presses Close, which shows that the count of 0 above came from the window
    // holding the key and not from a dead button.
    Back();
    EXPECT_EQ(closes, 1) << "the screen's own key is back once the window has closed";
}

// A step's parameters: a missing or unreadable one gives its default; a flag of 2 is true only where true is the
// default.
TEST_F(TutorialStepsTest, ParametersReadTheirDefaultsAndFlagsReadByTheirDefault) {
    const Tutorial::Data data{eExecKind::Wait, {"2", "", "x", "1", "0", " 7 ", "1.5", "-1"}};
    // With true as default a flag is false for "0" alone; with false as default it is true for "1"
    // alone. Index 9 lies past the end of the list and reads like the empty entry at 1.
    const struct {
        int index;
        bool byTrue, byFalse;
    } flags[] = {{0, true, false},  {1, true, false}, {2, true, false}, {3, true, true},
                 {4, false, false}, {9, true, false}, {7, true, false}};
    for (const auto& c : flags) {
        EXPECT_EQ(data.GetParamBool(c.index, true), c.byTrue) << c.index;
        EXPECT_EQ(data.GetParamBool(c.index, false), c.byFalse) << c.index;
    }
    EXPECT_EQ(data.GetParamInt(2, 5), 5);
    // Spaces around a number do not spoil it: " 7 " reads as 7.
    EXPECT_EQ(data.GetParamInt(5, 5), 7);
    EXPECT_EQ(data.GetParamInt(-1, 5), 5);
    EXPECT_FLOAT_EQ(data.GetParamFloat(6, 0.5f), 1.5f);
    EXPECT_FLOAT_EQ(data.GetParamFloat(1, 0.5f), 0.5f);
    EXPECT_EQ(data.GetParam(9), "");
}

// The skip question names its two buttons; keeping on plays what comes before the skip's mark, skipping what comes
// after it.
TEST_F(TutorialStepsTest, TheSkipQuestionLeadsToTheStepsOfItsAnswer) {
    for (const auto& [answer, shown, passed] :
         {std::tuple{"続ける", "採取の説明", "あとの説明"}, std::tuple{"飛ばす", "あとの説明", "採取の説明"}}) {
        SCOPED_TRACE(answer);
        // OnSkip serves both answers: keeping on ends the lesson there, while skipping jumps to
        // the steps behind it.
        Start(R"([{eKind: SkipSelect, strParamList: [説明を見ますか？, 続ける, 飛ばす]},
                  {eKind: Popup, strParamList: ["", 採取の説明]}, {eKind: OnSkip},
                  {eKind: Popup, strParamList: ["", あとの説明]}])");
        Wait("説明を見ますか？");
        Tap(answer);
        Wait(shown);
        EXPECT_FALSE(IsShown(passed));
        Tap("OK");
        EXPECT_LT(FramesToEnd(), 120);
        EXPECT_FALSE(IsShown(passed));
    }
    // Without labels the buttons read はい and いいえ.
    Start(R"([{eKind: SkipSelect, strParamList: [説明を見ますか？]}])");
    Wait("はい");
    Wait("いいえ");
    // This list has no OnSkip to jump to, and the lesson must still end.
    Tap("いいえ");
    EXPECT_LT(FramesToEnd(), 60);
}

}  // namespace
