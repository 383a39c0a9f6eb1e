#include <gmock/gmock.h>

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/ui_camera.h"
#include "game/core/util/util.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/tutorial/tutorial_arrow.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_commands.h"
#include "game/tutorial/tutorial_fairy.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/ui_layer.h"
#include "support/arrow_shape.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/writable_content.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;

// Neither is reported to the server. Skipping the second also finishes Main04_Battle003 and 004.
constexpr eTutorial kFirst = eTutorial::Main03_Pickup001;
constexpr eTutorial kSecond = eTutorial::Main04_Battle002;

class TutorialRunTest : public GameUiTest, protected WritableContent {
protected:
    static TutorialManager& Tutorials() { return *TutorialManager::Instance(); }

    bool Start(eTutorial kind, bool force = false) {
        const auto note = [this](eTutorial ended, bool ran, bool skipped) {
            m_ends.push_back(fmt::format("{} {}", EnumName(ended), !ran ? "refused" : skipped ? "skipped" : "ran"));
        };
        return Tutorials().ExecTutorial(kind, Unowned(note), force);
    }
    static bool Reaches(const char* button) {
        const bool reached = StepUntil([=] { return Tutorials().IsRequestButtonNow(button); }, 30);
        Step(3);
        return reached;
    }
    static bool Ends() {
        return StepUntil([] { return Tutorials().IsEnd(); }, 60);
    }
    static int Arrows() { return SceneObject::FindAll<TutorialArrow>().Count(); }
    // The field's camera rig, with the player it follows.
    Handle<Game_MA_CameraManager> SpawnRig() {
        Spawn("{name: Player, at: [2, 0, 3], Game_Chara_MA_Player: {}}");
        return Spawn(R"(
            name: Rig
            Game_MA_CameraManager: {m_cameraMain: [Eye]}
            children: [{name: Eye, Camera: {fieldOfView: 18}}])")
            ->Get<Game_MA_CameraManager>();
    }
    // Points a lesson's arrow at the screen's `Target` and lets it settle: where the arrow and its target stand.
    struct Pointed {
        Box arrow, target;
    };
    Pointed PointAtTarget(std::string screen) {
        const Handle<SceneObject> made = Spawn(std::move(screen), m_systemUi);
        const Handle<SceneObject> target = made->FindDescendant("Target");
        Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), target, false, false, true)
            ->Add<TutorialArrow>();
        Step(15);
        const Pointed pointed{
            BoxOf(*target->GetInChildren<TutorialArrow>()->Object()->FindChild("Arrow")->Get<UiRect>()),
            BoxOf(*target->Get<UiRect>())};
        DestroyImmediate(made);
        return pointed;
    }
    // The arrow lies wholly on the middle's side of its target (to its right here), level with it.
    static void ExpectOnTheMiddlesSide(const Pointed& pointed) {
        EXPECT_GE(pointed.arrow.min.x, pointed.target.max.x) << "the arrow left the middle's side";
        EXPECT_LT(pointed.arrow.min.y, pointed.target.max.y);
        EXPECT_GT(pointed.arrow.max.y, pointed.target.min.y);
    }

    std::vector<std::string> m_ends;
    Handle<SceneObject> m_screen = Spawn(R"(
        use: kit/Screen
        children:
          - {use: kit/Button, name: A, at: [-200, 100], TutorialButton: {}}
          - {use: kit/Button, name: B, at: [200, 100], TutorialButton: {}}
          - {use: kit/Button, name: Late, at: [0, -100], TutorialButton: {}, active: false})");
};

TEST_F(TutorialRunTest, NothingIsBlockedBeforeALessonRuns) {
    EXPECT_FALSE(Tutorials().IsBlockingTouches());
    EXPECT_TRUE(CanTap("A"));
}

TEST_F(TutorialRunTest, OnlyTheRequestedButtonTakesTouches) {
    Write(kFirst, R"([{eKind: Button, strParamList: [A]}, {eKind: Button, strParamList: [Row, "0"]},
                      {eKind: Button, strParamList: [Late]}])");
    Named<TutorialButton>("B")->SetDummyName("Row");
    ASSERT_TRUE(Start(kFirst));
    Step(2);
    EXPECT_FALSE(CanTap("A") || CanTap("B"));

    ASSERT_TRUE(Reaches("A"));
    Step(10);
    Screenshot::Save("tutorial_button_arrow.png");
    EXPECT_FALSE(CanTap("B"));
    EXPECT_FALSE(Tutorials().ClickedButton("B"));
    const Handle<TutorialArrow> arrow = SceneObject::Find("A")->GetInChildren<TutorialArrow>();
    EXPECT_EQ(arrow->Object()->Layer(), UILayer::kMask);
    EXPECT_LT(glm::distance(arrow->Object()->Rotation() * Math::kUp, glm::normalize(Vec3(-2, 1, 0))), 0.001f);
    Named<TutorialButton>("A")->SetIgnoreDecide(true);
    Tap("A");
    EXPECT_FALSE(Reaches("Row"));
    Named<TutorialButton>("A")->SetIgnoreDecide(false);
    Tap("A");

    ASSERT_TRUE(Reaches("Row"));
    EXPECT_EQ(Arrows(), 0);
    EXPECT_FALSE(CanTap("A"));
    SceneObject::Find("B")->SetLayerRecursively(UILayer::kScreens);
    Tap("B", 1.5f);

    ASSERT_TRUE(Reaches("Late"));
    m_screen->FindChild("Late")->SetActive(true);
    m_screen->FindChild("Late")->Get<TutorialButton>()->SetDummyName("Other");
    EXPECT_EQ(Arrows(), 1);
    Tap("Late");

    ASSERT_TRUE(Ends());
    EXPECT_THAT(m_ends, ElementsAre("Main03_Pickup001 ran"));
    EXPECT_TRUE(Tutorials().GetFlag(kFirst));
    EXPECT_EQ(Tutorials().GetNowCommand(), eExecKind::EnumMax);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_TRUE(CanTap("A") && CanTap("B") && CanTap("Late"));
    EXPECT_TRUE(UiCamera::CurrentCamera()->Sees(UILayer::kMask));
}

// Beside the screen's edge the arrow swells where it lies: as 調合する, at the lower right with やめる beside it, whose
// arrow stood at its right and jumped above it while it beckoned.
TEST_F(TutorialRunTest, ABeckoningArrowStaysOnItsSide) {
    Spawn(R"(
        use: kit/Screen
        children:
          - name: Row
            at: [0, -246]
            children:
              - {use: kit/Button, name: Run, Sprite: {size: [216, 60]}, at: [394, 0], TutorialButton: {}}
              - {use: kit/Button, name: Stop, Sprite: {size: [216, 60]}, at: [154, 0]})",
          m_systemUi);
    Write(kFirst, "[{eKind: Button, strParamList: [Run]}]");
    ASSERT_TRUE(Start(kFirst));
    ASSERT_TRUE(Reaches("Run"));
    const Handle<TutorialArrow> arrow = SceneObject::Find("Run")->GetInChildren<TutorialArrow>();
    ASSERT_TRUE(arrow);
    // The way it points, in degrees.
    const auto turn = [&] { return arrow->Object()->Euler().z; };
    const float resting = turn();
    Tap("0,0");
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        EXPECT_NEAR(turn(), resting, 0.5f) << "frame " << frame;
    }
}

// A tab at the left end of a row under the screen's title bar, its list close below it, as the quest board's メイン:
// where its button says so, the arrow stands straight below the tab and points up at its middle. Left to choose, it
// came aslant from below left, its tip on the list's top left corner, and a player tapped there four times.
TEST_F(TutorialRunTest, AButtonCanSendItsArrowToTheSideItsLayoutLeaves) {
    const Handle<SceneObject> screen = Spawn(R"(
        use: kit/Screen
        children:
          - {use: kit/TitleBar, name: Bar, title: クエスト}
          - name: Tabs
            at: [0, 204]
            children:
              - {use: kit/Button, name: Main, Sprite: {size: [100, 52]}, at: [-492, 0], TutorialButton: {m_vArrowFrom: [0, -1]}}
              - {use: kit/Button, name: Side, Sprite: {size: [100, 52]}, at: [-388, 0]}
          - name: List
            Sprite: {sprite: white, size: [520, 420]}
            at: [-284, -32]
            children:
              - {use: kit/Button, name: Row, Sprite: {size: [480, 80]}, at: [0, 124], children: [{use: kit/Text, text: 保健室のおつかい, at: [40, 0]}]})",
                                             m_systemUi);
    Write(kFirst, "[{eKind: Button, strParamList: [Main]}]");
    ASSERT_TRUE(Start(kFirst));
    ASSERT_TRUE(Reaches("Main"));
    const Handle<SceneObject> target = screen->FindDescendant("Main");
    const Handle<SceneObject> picture = target->GetInChildren<TutorialArrow>()->Object()->FindChild("Arrow");
    const Box tab = BoxOf(*target->Get<UiRect>());
    const float unit = (tab.max.x - tab.min.x) / target->Get<UiRect>()->Width();
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        const Box arrow = BoxOf(*picture->Get<UiRect>());
        const Vec2 tip = ArrowTip(*picture);
        EXPECT_NEAR((arrow.min.x + arrow.max.x) / 2, (tab.min.x + tab.max.x) / 2, unit) << "frame " << frame;
        EXPECT_LT(arrow.max.y, tab.min.y) << "frame " << frame;
        EXPECT_NEAR(tip.x, (tab.min.x + tab.max.x) / 2, unit) << "the tip is beside the tab's middle, frame " << frame;
        EXPECT_LT((tab.min.y - tip.y) / unit, 30) << "the tip stands off from the tab, frame " << frame;
    }
}

// A touch that the mask swallows makes the arrow beckon, so that the player sees which button the lesson waits for.
TEST_F(TutorialRunTest, ATouchBesideTheRequestedButtonMakesItsArrowBeckon) {
    Write(kFirst, "[{eKind: Button, strParamList: [A]}]");
    ASSERT_TRUE(Start(kFirst));
    ASSERT_TRUE(Reaches("A"));
    const Handle<TutorialArrow> arrow = SceneObject::Find("A")->GetInChildren<TutorialArrow>();
    ASSERT_TRUE(arrow);
    const float rest = arrow->Object()->LocalScale().x;
    EXPECT_FALSE(arrow->IsBeckoning());
    Tap("200,100");
    float widest = rest;
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        widest = std::max(widest, arrow->Object()->LocalScale().x);
    }
    EXPECT_GT(widest, rest * 1.2f) << "the arrow swells";
    Step(30);
    EXPECT_FLOAT_EQ(arrow->Object()->LocalScale().x, rest) << "and comes back to its size";
    EXPECT_FALSE(Tutorials().GetFlag(kFirst)) << "the lesson still waits";
    Tap("A");
    EXPECT_TRUE(Ends());
}

// A battle slows its time to a tenth while a lesson waits for its skill; the requested button is still put back on the
// mask layer within a second when something else has moved it.
TEST_F(TutorialRunTest, TheRequestedButtonKeepsToTheMaskWhileTimeStandsAlmostStill) {
    Write(kFirst, "[{eKind: Button, strParamList: [B]}]");
    ASSERT_TRUE(Start(kFirst));
    ASSERT_TRUE(Reaches("B"));
    Time::SetScale(0.1f);
    SceneObject::Find("B")->SetLayerRecursively(UILayer::kScreens);
    Tap("B", 1.5f);
    EXPECT_TRUE(Ends());
    Time::SetScale(1);
}

// A button that stood apart from its screen's layer before the lesson comes back onto the screen's layer after it.
TEST_F(TutorialRunTest, AButtonLeavesTheMaskForItsParentsLayer) {
    Spawn("{use: kit/Screen, children: [{use: kit/Button, name: Raised, at: [0, -200], TutorialButton: {}}]}");
    const Handle<SceneObject> raised = SceneObject::Find("Raised");
    raised->SetLayerRecursively(UILayer::kSystem);
    Write(kFirst, "[{eKind: Button, strParamList: [Raised]}]");
    ASSERT_TRUE(Start(kFirst));
    ASSERT_TRUE(Reaches("Raised"));
    EXPECT_EQ(raised->Layer(), UILayer::kMask);
    Tap("Raised");
    ASSERT_TRUE(Ends());
    EXPECT_EQ(raised->Layer(), UILayer::kScreens);
}

TEST_F(TutorialRunTest, TheMaskSparesTaggedCamerasAndRestoresTheOthers) {
    const auto camera = [this](const char* tag) {
        return Spawn(fmt::format("{{use: kit/Root, layers: [5], tag: {}}}", tag))->GetInChildren<Camera>();
    };
    const Handle<Camera> spared = camera("IgnoreMask"), masked = camera("Plain"), lost = camera("Plain");
    Tutorials().SetCameraMask();
    Tutorials().SetCameraMask();
    EXPECT_EQ(spared->EventMask(), 1 << 5);
    EXPECT_EQ(masked->EventMask(), 1 << UILayer::kMask);
    DestroyImmediate(lost->Object());
    Tutorials().UndoCameraMask();
    EXPECT_EQ(masked->EventMask(), 1 << 5);
    EXPECT_FALSE(masked->Sees(UILayer::kMask));
}

TEST_F(TutorialRunTest, RefusesWhatCannotRunAndEndsAnEmptyRun) {
    Write(kFirst, "[]");
    EXPECT_FALSE(Start(eTutorial::First_Unlock_CharaEdit));
    EXPECT_FALSE(Start(eTutorial::EnumMax, true));
    EXPECT_TRUE(Start(kFirst));
    EXPECT_FALSE(Start(kSecond));
    ASSERT_TRUE(Ends());
    EXPECT_FALSE(Start(kFirst));
    EXPECT_TRUE(Start(kFirst, true));
    EXPECT_THAT(m_ends, ElementsAre("First_Unlock_CharaEdit refused", "EnumMax refused", "Main04_Battle002 refused",
                                    "Main03_Pickup001 ran", "Main03_Pickup001 refused"));
}

// The step waits until the player stands nearer to the object than the distance it names.
TEST_F(TutorialRunTest, ApproachingEndsTheStepOnlyInsideTheDistance) {
    Spawn("{name: Goal, at: [0, 0, 0]}");
    const Handle<SceneObject> avatar = Spawn("{name: Avatar, at: [0, 0, 2], Game_Chara_MA_Player: {}}");
    Write(kFirst, R"([{eKind: WaitApproachObject, strParamList: ["2", Goal]}])");
    Start(kFirst);
    Step(10);
    EXPECT_FALSE(Tutorials().IsEnd()) << "at the distance itself";
    avatar->SetPosition({0, 0, 1.9f});
    EXPECT_TRUE(Ends());
}

TEST_F(TutorialRunTest, TheLastStepIsOverBeforeTheRunIsReported) {
    Write(kFirst, "[{eKind: FadeWait}]");
    Start(kFirst);
    ASSERT_TRUE(StepUntil([] { return Tutorials().GetFlag(kFirst); }, 60));
    ASSERT_TRUE(Tutorials().IsExec());
    EXPECT_EQ(Tutorials().GetNowCommand(), eExecKind::EnumMax);
}

// A button that comes up under the tapped one's name while the lesson moves on, as a menu's buttons do when a tap
// opens it, gets no arrow from a step that is over.
TEST_F(TutorialRunTest, ATappedButtonIsForgottenBeforeTheNextStepBegins) {
    Write(kFirst, R"([{eKind: Button, strParamList: [A]}, {eKind: Wait, strParamList: ["1"]}])");
    ASSERT_TRUE(Start(kFirst));
    ASSERT_TRUE(Reaches("A"));
    // What the tap on A does, so that the next frames can be watched from the first.
    ASSERT_TRUE(Tutorials().ClickedButton("A"));
    const Handle<TutorialButton> late = Named<TutorialButton>("B");
    ASSERT_TRUE(StepUntil(
        [&] {
            if (Tutorials().GetNowCommand() == eExecKind::Wait) return true;
            late->SetDummyName("A");
            return false;
        },
        30));
    Step(10);
    EXPECT_EQ(Arrows(), 0);
    EXPECT_NE(late->Object()->Layer(), UILayer::kMask);
    ASSERT_TRUE(Ends());
}

TEST_F(TutorialRunTest, ACameraStepSetsHowFastTheViewEasesAndTheLessonGoesOn) {
    const Handle<Game_MA_CameraManager> rig = SpawnRig();
    Write(kFirst, R"([{eKind: CameraSpeed, strParamList: ["10"]}, {eKind: Button, strParamList: [A]}])");
    ASSERT_TRUE(Start(kFirst));
    ASSERT_TRUE(Reaches("A")) << "the lesson stopped at its camera step";

    rig->SetDirection(1.8f, false);
    const float before = rig->FieldOfView();
    Step();
    EXPECT_FLOAT_EQ(rig->FieldOfView(), (14 + 10 * before) / 11);
}

TEST_F(TutorialRunTest, AZoomWaitsForTheViewToSettleOnlyWhenItSaysSo) {
    const Handle<Game_MA_CameraManager> rig = SpawnRig();
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waits" : "goes on");
        Write(kFirst, fmt::format(R"([{{eKind: CameraFov, strParamList: ["1", "12", "{}", "10"]}},
                                      {{eKind: Button, strParamList: [A]}}])",
                                  wait ? 1 : 0));
        Tutorials().SetFlag(kFirst, false);
        ASSERT_TRUE(Start(kFirst));
        ASSERT_TRUE(StepUntil([] { return Tutorials().IsRequestButtonNow("A"); }, 600));
        // From 18 towards 12: the view has all but settled, or has barely begun.
        if (wait)
            EXPECT_LT(rig->FieldOfView(), 13) << "the lesson went on before the view settled";
        else
            EXPECT_GT(rig->FieldOfView(), 13) << "the lesson waited for the view";
        Tap("A");
        ASSERT_TRUE(Ends());
        rig->SetFOV(false, 18);
        StepSeconds(5);
    }
}

// A step that turns the view to what it names waits for the view to settle unless it says not to.
TEST_F(TutorialRunTest, ATurnOfTheViewWaitsForItToSettleUnlessItSaysNot) {
    const Handle<Game_MA_CameraManager> rig = SpawnRig();
    const struct {
        const char* params;
        bool waits;
    } cases[] = {{"[]", true}, {R"(["", "0"])", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        Write(kFirst,
              fmt::format(R"([{{eKind: CameraTarget, strParamList: {}}}, {{eKind: Button, strParamList: [A]}}])",
                          c.params));
        Tutorials().SetFlag(kFirst, false);
        // The view is still on its way from 18 towards 12 when the step comes.
        rig->SetFOV(true, 12);
        rig->SetSpeed(10);
        ASSERT_TRUE(Start(kFirst));
        ASSERT_TRUE(StepUntil([] { return Tutorials().IsRequestButtonNow("A"); }, 600));
        if (c.waits)
            EXPECT_LT(rig->FieldOfView(), 13) << "the lesson went on before the view settled";
        else
            EXPECT_GT(rig->FieldOfView(), 13) << "the lesson waited for the view";
        Tap("A");
        ASSERT_TRUE(Ends());
        rig->SetFOV(false, 18);
        StepSeconds(5);
    }
}

TEST_F(TutorialRunTest, ACallbackStartsTheNextRunAndStepsThatCannotRunEndTheirRun) {
    // A kind that no step may have ends the run after its dialog, and the steps behind it never run.
    Write(kFirst, "[{eKind: FadeWait}, {eKind: 99}, {eKind: Button, strParamList: [A]}]");
    Remove(kSecond);
    Tutorials().ExecTutorial(kFirst, Unowned([this](eTutorial, bool, bool) { Start(kSecond); }));
    Wait("チュートリアルを続けられません。");
    EXPECT_TRUE(Tutorials().IsExec());
    ASSERT_TRUE(SceneObject::FindFirst<DialogCommon>());
    EXPECT_FALSE(SceneObject::FindFirst<DialogCommon>()->Object()->FindDescendant("Slot0")->IsActiveInHierarchy())
        << "a button without a word";
    Tap("Close");
    Wait("Tutorial/Battle_002/Battle_002.asset");
    EXPECT_TRUE(Tutorials().GetFlag(kFirst));
    EXPECT_FALSE(Ends());
    Tap("Close");
    ASSERT_TRUE(Ends());
    EXPECT_THAT(m_ends, ElementsAre("Main04_Battle002 ran"));
    EXPECT_TRUE(Tutorials().GetFlag(kSecond));
}

TEST_F(TutorialRunTest, SkippingChoosesWhichSideOfOnSkipRuns) {
    Write(kSecond, R"([{eKind: SkipSelect, strParamList: [飛ばしますか？, 続ける, 飛ばす]},
                       {eKind: Button, strParamList: [A]}, {eKind: OnSkip}, {eKind: Button, strParamList: [B]}])");
    for (const bool skip : {false, true}) {
        Start(kSecond, true);
        Tap(skip ? "飛ばす" : "続ける");
        ASSERT_TRUE(Reaches(skip ? "B" : "A"));
        Tap(skip ? "B" : "A");
        ASSERT_TRUE(Ends());
        EXPECT_EQ(Tutorials().GetFlag(eTutorial::Main04_Battle003), skip);
    }
    // The default labels; with no OnSkip the run ends at the choice.
    Write(kFirst, "[{eKind: SkipSelect}, {eKind: Button, strParamList: [A]}]");
    Start(kFirst);
    Tap("いいえ");
    ASSERT_TRUE(Ends());
    EXPECT_THAT(m_ends, ElementsAre("Main04_Battle002 ran", "Main04_Battle002 skipped", "Main03_Pickup001 skipped"));
}

TEST_F(TutorialRunTest, ADialogLiftsTheMaskAndAForcedEndLeavesNothingBehind) {
    Write(kFirst, "[{eKind: Button, strParamList: [A]}]");
    Start(kFirst);
    ASSERT_TRUE(Reaches("A"));
    DialogCommon::CreateOKDialog("一回目");
    Tap("OK");
    Gone("一回目");
    Step(10);
    EXPECT_FALSE(CanTap("B"));

    DialogCommon::CreateOKDialog("二回目");
    Step(2);
    Tutorials().ForceEnd();
    Step();
    EXPECT_TRUE(Tutorials().IsEnd());
    EXPECT_EQ(Arrows(), 0);
    Tap("OK");
    Gone("二回目");
    Step(10);
    EXPECT_TRUE(CanTap("A") && CanTap("B"));

    Write(kSecond, "[{eKind: WaitApproachObject}]");
    Start(kSecond);
    ASSERT_TRUE(StepUntil([] { return Tutorials().IsMoveOK(); }));
    const Handle<TutorialCommandBase> command = Tutorials().Get<TutorialCommandBase>();
    ASSERT_TRUE(command);
    Tutorials().ForceEnd();
    Step();
    EXPECT_FALSE(command);
    EXPECT_FALSE(Tutorials().IsMoveOK());
    EXPECT_TRUE(CanTap("A"));
    EXPECT_THAT(m_ends, ElementsAre());
    EXPECT_FALSE(Tutorials().GetFlag(kFirst) || Tutorials().GetFlag(kSecond));

    // A forced end comes with a return to the title or a new room: the window and the fairy go too, or the window's OK
    // would answer no run and the fairy would float over the title.
    Write(kFirst, R"([{eKind: FairyAppear, strParamList: ["-300", "0"]}, {eKind: WindowInfo},
                      {eKind: WindowData, strParamList: [Lesson, いまの授業]}])");
    Start(kFirst);
    Wait("いまの授業");
    ASSERT_TRUE(TutorialFairy::Instance()->Root()->Object()->IsActive());
    Tutorials().ForceEnd();
    Step(2);
    EXPECT_FALSE(IsShown("いまの授業"));
    EXPECT_FALSE(TutorialFairy::Instance()->Root()->Object()->IsActive());
    EXPECT_TRUE(CanTap("A"));
    EXPECT_THAT(m_ends, ElementsAre());
}

TEST_F(TutorialRunTest, TheEndOfARunShowsTheButtonsThatHaveBeenUnlocked) {
    Spawn("{use: kit/Button, name: Gate, UITutorialSwitchButton: {m_vCondition: [{stat: eOFF, kind: eGATE}]}}",
          m_screen);
    Step(2);
    Tutorials().SetFlag(eTutorial::First_Gate_001, true);
    Step(2);
    EXPECT_FALSE(IsShown("Gate"));
    Write(kFirst, "[]");
    Start(kFirst);
    ASSERT_TRUE(Ends());
    EXPECT_TRUE(CanTap("Gate"));
}

// A lesson's arrow points at its button from the side of the screen's middle, its tip at the button's edge, whether the
// button is small or large, at an edge or in the middle; the player saw arrows cover the icon and the name they meant.
TEST_F(TutorialRunTest, AnArrowsTipStopsAtTheEdgeOfWhatItPointsAt) {
    const Handle<SceneObject> screen = Spawn(R"(
        use: kit/Screen
        children:
          - {name: Round, Widget: {size: [96, 96]}, at: [-470, 120]}
          - {name: Card, Widget: {size: [330, 380]}, at: [0, -10]}
          - {name: Cell, Widget: {size: [180, 200]}, at: [-100, 70]}
          - {name: Wide, Widget: {size: [240, 70]}, at: [450, -270]})");
    const Vec3 fullSize = Resources::LoadTemplate(TutorialArrow::kTemplate)->LocalScale();
    for (const Handle<SceneObject>& target : screen->Children())
        Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), target, false, false, true)
            ->Add<TutorialArrow>();
    Step();
    for (const Handle<SceneObject>& target : screen->Children()) {
        SCOPED_TRACE(target->Name());
        // With room on the middle's side, the arrow is drawn at its full size.
        EXPECT_EQ(target->GetInChildren<TutorialArrow>()->Object()->LocalScale(), fullSize);
        const Box box = BoxOf(*target->Get<UiRect>());
        const float unit = (box.max.x - box.min.x) / target->Get<UiRect>()->Width();
        const Handle<SceneObject> picture = target->GetInChildren<TutorialArrow>()->Object()->FindChild("Arrow");
        float nearest = std::numeric_limits<float>::max(), farthest = 0;
        for (int frame = 0; frame < 15; ++frame) {
            Step();
            const Vec2 tip = ArrowTip(*picture);
            const Vec2 outside = glm::max(glm::max(box.min - tip, tip - box.max), Vec2(0));
            const float gap = std::max(outside.x, outside.y) / unit;
            nearest = std::min(nearest, gap);
            farthest = std::max(farthest, gap);
        }
        EXPECT_GT(nearest, 0) << "the tip covers what it points at";
        EXPECT_LT(farthest, 30) << "the tip stands off from what it points at";
    }
}

// A neighbour just behind what the arrow points at, on the side away from the middle, leaves the arrow on the
// middle's side: neither end of the arrow reaches back across its target.
TEST_F(TutorialRunTest, ANeighbourBehindTheTargetLeavesTheArrowOnTheMiddlesSide) {
    ExpectOnTheMiddlesSide(PointAtTarget(R"(
        use: kit/Screen
        children:
          - {name: Target, Widget: {size: [92, 92]}, at: [-300, 0]}
          - {name: Behind, Widget: {size: [92, 92]}, at: [-394, 0]})"));
}

// The lines alike to the target's are looked at up to its line's own line and no further: the plain frame of a page
// beside the target's page, with nothing written or drawn on it, is no neighbour, and the arrow lies over it on the
// middle's side.
TEST_F(TutorialRunTest, APlainFrameOfThePageBesideIsNoNeighbour) {
    ExpectOnTheMiddlesSide(PointAtTarget(R"(
        use: kit/Screen
        children:
          - name: Page
            Widget: {size: [600, 300]}
            at: [-300, 0]
            children:
              - name: Line
                Widget: {size: [500, 100]}
                children:
                  - name: Group
                    Widget: {size: [200, 100]}
                    at: [150, 0]
                    children: [{name: Target, Widget: {size: [92, 92]}, at: [50, 0]}]
          - name: Other
            Widget: {size: [600, 300]}
            at: [300, 0]
            children:
              - name: Line
                Widget: {size: [580, 280]}
                children:
                  - name: Group
                    Widget: {size: [200, 100]}
                    children: [{name: Frame, Widget: {size: [92, 92]}}])"));
}

// A list under the window that holds the target, as the recipes behind the synthesis window, is no neighbour, also
// where its edges run along the window's own: the arrow lies over it on the middle's side.
TEST_F(TutorialRunTest, AListUnderTheTargetsWindowIsNoNeighbourUpToTheWindowsEdge) {
    ExpectOnTheMiddlesSide(PointAtTarget(R"(
        use: kit/Screen
        children:
          - {name: List, Widget: {size: [300, 300]}, at: [-100, 0], Button: {}}
          - name: Window
            Sprite: {size: [600, 300]}
            at: [-100, 0]
            children: [{name: Target, Widget: {size: [92, 92]}, at: [-200, 0]}])"));
}

// A wide button's arrow is weighed where it will stand, back by the button's half-length: the next button lies beyond
// the tip of an arrow laid against the button's middle but under one at its edge, so the arrow comes from below.
TEST_F(TutorialRunTest, AWideButtonsArrowIsWeighedWhereItWillStand) {
    const Handle<SceneObject> screen = Spawn(R"(
        use: kit/Screen
        children:
          - {name: Target, Widget: {size: [400, 80]}, at: [-300, 0]}
          - {name: Next, Widget: {size: [180, 80]}, at: [30, 0]}
          - {name: Whole, Widget: {size: [1136, 640]}})",
                                             m_systemUi);
    const Handle<SceneObject> target = screen->FindChild("Target");
    Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), target, false, false, true)
        ->Add<TutorialArrow>();
    Step();
    const Handle<SceneObject> picture = target->GetInChildren<TutorialArrow>()->Object()->FindChild("Arrow");
    const Box whole = BoxOf(*screen->FindChild("Whole")->Get<UiRect>());
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        const Box arrow = BoxOf(*picture->Get<UiRect>());
        EXPECT_FALSE(arrow.Overlaps(BoxOf(*screen->FindChild("Next")->Get<UiRect>()))) << "frame " << frame;
        EXPECT_FALSE(arrow.Overlaps(BoxOf(*target->Get<UiRect>()))) << "frame " << frame;
        EXPECT_TRUE(whole.Contains(arrow)) << "frame " << frame;
    }
    DestroyImmediate(screen);
}

// A strip behind the target as tall as it, as the bar behind a row of tabs, lies behind it all and is no neighbour: the
// arrow still comes from the middle's side, over the strip.
TEST_F(TutorialRunTest, AStripAsTallAsTheTargetBehindItIsNoNeighbour) {
    ExpectOnTheMiddlesSide(PointAtTarget(R"(
        use: kit/Screen
        children:
          - {name: Strip, Widget: {size: [800, 60]}, at: [0, 0]}
          - {name: Target, Widget: {size: [92, 60]}, at: [-300, 0]})"));
}

// In a grid of tiles every side covers some tile, and the side away from the middle covers no less than its mirror
// towards it: the arrow stands on the middle's half of what it points at.
TEST_F(TutorialRunTest, InAGridTheArrowStandsOnTheMiddlesHalf) {
    const Pointed pointed = PointAtTarget(R"(
        use: kit/Screen
        children:
          - name: Grid
            at: [-250, 0]
            children:
              - {name: Target, Widget: {size: [92, 92]}, at: [0, 0]}
              - {name: L, Widget: {size: [92, 92]}, at: [-100, 0]}
              - {name: R, Widget: {size: [92, 92]}, at: [100, 0]}
              - {name: U, Widget: {size: [92, 92]}, at: [0, 100]}
              - {name: D, Widget: {size: [92, 92]}, at: [0, -100]}
              - {name: UL, Widget: {size: [92, 92]}, at: [-100, 100]}
              - {name: UR, Widget: {size: [92, 92]}, at: [100, 100]}
              - {name: DL, Widget: {size: [92, 92]}, at: [-100, -100]}
              - {name: DR, Widget: {size: [92, 92]}, at: [100, -100]})");
    EXPECT_GE(pointed.arrow.min.x + pointed.arrow.max.x, pointed.target.min.x + pointed.target.max.x)
        << "the arrow stands on the side away from the middle";
}

// The next button of a row, the caption under the next tile of a grid, as on the academy's menu, the next tab of a row
// that begins at the screen's left edge, as on the quest board, where the arrow would stand off the screen, the
// tiles beside and below in a list of lines, as in the recipes, and a banner above a price, as on the gacha's page.
TEST_F(TutorialRunTest, AnArrowKeepsOffTheNeighboursOfWhatItPointsAt) {
    // Under the interface's root, and as the hall's interface stands, in a scene's object without a root above it.
    for (const Handle<SceneObject>& parent : {m_systemUi, SceneObject::Create("Scene")}) {
        SCOPED_TRACE(parent->Name());
        const Handle<SceneObject> screen = Spawn(R"(
            use: kit/Screen
            children:
              - name: Row
                at: [-267, -60]
                children:
                  - {name: Target, Widget: {size: [92, 92]}, at: [-61, 0]}
                  - {name: Next, Widget: {size: [92, 92]}, at: [61, 0]}
              - name: Grid
                at: [0, -2]
                children:
                  - {name: Target, Widget: {size: [92, 92]}, at: [-246, 95]}
                  - name: Next
                    Widget: {size: [92, 92]}
                    at: [-82, 95]
                    children: [{name: Caption, Widget: {size: [128, 26]}, at: [0, -59]}]
              - name: Tabs
                at: [0, 204]
                children:
                  - {name: Target, Widget: {size: [104, 52]}, at: [-492, 0]}
                  - {name: Next, Widget: {size: [104, 52]}, at: [-388, 0]}
                  - {name: Third, Widget: {size: [104, 52]}, at: [-284, 0]}
              - name: List
                at: [280, -120]
                children:
                  - name: "000"
                    Widget: {size: [520, 196]}
                    at: [0, 98]
                    children:
                      - name: Tiles
                        children:
                          - {name: Left, Widget: {size: [164, 188]}, at: [-170, 0]}
                          - {name: Target, Widget: {size: [164, 188]}, at: [0, 0]}
                          - {name: Right, Widget: {size: [164, 188]}, at: [170, 0]}
                  - name: "001"
                    Widget: {size: [520, 196]}
                    at: [0, -98]
                    children:
                      - name: Tiles
                        children:
                          - {name: Below, Widget: {size: [164, 188]}, at: [0, 0]}
                          - {name: BelowRight, Widget: {size: [164, 188]}, at: [170, 0]}
              - name: Detail
                at: [-200, -200]
                children:
                  - {name: Banner, Picture: {size: [300, 80]}, at: [0, 50]}
                  - name: Prices
                    at: [0, -50]
                    children: [{name: Target, Widget: {size: [200, 50]}}]
              - {name: Whole, Widget: {size: [1136, 640]}})",
                                                 parent);
        const Box whole = BoxOf(*screen->FindChild("Whole")->Get<UiRect>());
        const auto neighboursOf = [&](const std::string& group) {
            if (group == "Detail") return List<Handle<UiRect>>{screen->FindDescendant("Banner")->Get<UiRect>()};
            if (group != "List") return screen->FindChild(group)->FindChild("Next")->GetAllInChildren<UiRect>();
            List<Handle<UiRect>> tiles;
            for (const char* name : {"Left", "Right", "Below", "BelowRight"})
                tiles.Add(screen->FindChild("List")->FindDescendant(name)->Get<UiRect>());
            return tiles;
        };
        for (const char* group : {"Row", "Grid", "Tabs", "List", "Detail"}) {
            SCOPED_TRACE(group);
            const Handle<SceneObject> target = screen->FindChild(group)->FindDescendant("Target");
            Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), target, false, false, true)
                ->Add<TutorialArrow>();
            Step();
            const Handle<SceneObject> picture = target->GetInChildren<TutorialArrow>()->Object()->FindChild("Arrow");
            for (int frame = 0; frame < 15; ++frame) {
                Step();
                const Box arrow = BoxOf(*picture->Get<UiRect>());
                EXPECT_FALSE(arrow.Overlaps(BoxOf(*target->Get<UiRect>()))) << "frame " << frame;
                EXPECT_TRUE(whole.Contains(arrow)) << "frame " << frame;
                for (const Handle<UiRect>& neighbour : neighboursOf(group))
                    EXPECT_FALSE(arrow.Overlaps(BoxOf(*neighbour)))
                        << neighbour->Object()->Name() << ", frame " << frame;
            }
        }
        DestroyImmediate(screen);
    }
}

}  // namespace

namespace {

// A back button at the screen's top left corner, as on the gacha's page once its prize is taken: the screen's edges
// leave the arrow the sides below and to the right, and it keeps off the page's title beside the button and the name
// on the list's first line below it, though it may cross that line's card.
TEST_F(TutorialRunTest, AnArrowAtTheBackButtonKeepsOffTheTitleBesideIt) {
    const Handle<SceneObject> screen = Spawn(R"(
        use: kit/Screen
        children:
          - {use: kit/TitleBar, name: Bar, title: ガチャ}
          - name: Row
            Sprite: {sprite: card, size: [364, 84]}
            BoxCollider: {}
            Button: {}
            at: [-341, 176]
            children:
              - {use: kit/Text, name: Name, text: 錬金術師の装備ガチャ, fontSize: 24, pivot: Left, at: [-148, 0]}
          - {name: Whole, Widget: {size: [1136, 640]}})",
                                             m_systemUi);
    const Handle<SceneObject> target = screen->FindDescendant("Back");
    Util::InstantiateInChildren(Resources::LoadTemplate(TutorialArrow::kTemplate), target, false, false, true)
        ->Add<TutorialArrow>();
    Step();
    const Handle<SceneObject> picture = target->GetInChildren<TutorialArrow>()->Object()->FindChild("Arrow");
    const Box whole = BoxOf(*screen->FindChild("Whole")->Get<UiRect>());
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        EXPECT_TRUE(whole.Contains(BoxOf(*picture->Get<UiRect>()))) << "frame " << frame;
        for (const char* name : {"Back", "Title", "Name"})
            EXPECT_FALSE(ArrowCovers(*picture, BoxOf(*screen->FindDescendant(name)->Get<UiRect>())))
                << name << ", frame " << frame;
    }
    DestroyImmediate(screen);
}

}  // namespace
