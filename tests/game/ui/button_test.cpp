/*
 * Drives the game's buttons, sliders and small interface helpers through simulated touches and
 * checks what they report. Most tests put one widget named It on a screen with Show, bind its
 * events to Note and compare the collected words with TakeLog, so both the number and the order of
 * the calls count. Time advances only as the test steps or holds, which lets timings be checked in
 * frames. Where no event tells the result, the tests look at tints, positions, child counts or
 * whether a handle has gone empty.
 */
#include <gmock/gmock.h>

#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/widget.h"
#include "game/hud/game_ui_common.h"
#include "game/ui/lock_mark.h"
#include "game/ui/widgets/long_tap_button.h"
#include "game/ui/widgets/ngui_click_button.h"
#include "game/ui/widgets/spawn_prefab_data.h"
#include "game/ui/widgets/swipe_check.h"
#include "game/ui/widgets/ui_curve_label.h"
#include "game/ui/widgets/ui_enable_button_switcher.h"
#include "game/ui/widgets/ui_float_slider.h"
#include "game/ui/widgets/ui_input_receive_cancel.h"
#include "game/ui/widgets/ui_label_color_controller.h"
#include "game/ui/widgets/ui_long_tap_button.h"
#include "game/ui/widgets/ui_repeat_button.h"
#include "game/ui/widgets/ui_widget_change_checker.h"
#include "game/ui/widgets/ui_widget_update_color.h"
#include "support/game_ui_fixture.h"

// Counts decisions on the instance itself, so that a clone and its source can be told apart.
class CountingButton : public NGUI_ClickButton {
public:
    void DecideButton() override { ++clicks; }

    int clicks = 0;
};
// Registered by name, so that the text of a spawned object can ask for it like any other
// component.
COMPONENT(CountingButton, NGUI_ClickButton)

namespace {

class GameButtonTest : public GameUiTest {
protected:
    // Puts one child named It on a screen and returns its component T. The keys are pasted into a
    // flow mapping, so they must be written as comma-separated entries; the doubled braces are
    // literal ones for fmt.
    template <class T>
    Handle<T> Show(std::string_view keys) {
        Spawn(fmt::format("use: kit/Screen\nchildren: [{{name: It, {}}}]", keys));
        return Named<T>("It");
    }
    // Each call adds its word and a space, so the log reads as a list in the order of the calls
    // and its spaces can be counted.
    Callback<> Note(std::string word) {
        return {m_systemUi, [this, word] { m_log += word + " "; }};
    }
    // Empties the log as it is read, so that each check covers just what happened since the last
    // one.
    std::string TakeLog() { return std::exchange(m_log, ""); }

    std::string m_log;
};

TEST_F(GameButtonTest, ALongPressSwallowsTheClickAndADragCancelsBoth) {
    const auto button = Show<UILongTapButton>("use: kit/HoldRow");
    button->m_sEvent.Add(Note("click"));
    button->m_sLongEvent.Add(Note("long"));
    button->m_sReleaseEvent.Add(Note("release"));
    // The limit for a long press lies between 0.4 and 0.6 s. Beyond it the click is left out;
    // below it the click comes, after the release event.
    UiDriver::Hold("It", 0.6f);
    EXPECT_EQ(TakeLog(), "long release ");
    UiDriver::Hold("It", 0.4f);
    EXPECT_EQ(TakeLog(), "release click ");
    UiDriver::Drag("It", {100, 0}, 1);
    EXPECT_EQ(TakeLog(), "release ");
    // Without long taps even a full second counts as a click.
    button->IsLongTapEnabled = false;
    UiDriver::Hold("It", 1);
    EXPECT_EQ(TakeLog(), "release click ");
}

// A press that another finger joined, as a pinch begins, is no long press.
TEST_F(GameButtonTest, APressBesideAnotherFingerIsNoLongPress) {
    const auto button = Show<UILongTapButton>("use: kit/HoldRow");
    button->m_sLongEvent.Add(Note("long"));
    Input::SetMultiTouchEnabled(true);
    // The other finger goes down before the press and stays until after it, so it is present for
    // the whole hold.
    Input::FeedTouchDown(1, {10, 10});
    Step();
    UiDriver::Hold("It", 1);
    Input::FeedTouchUp(1, {10, 10});
    Step();
    EXPECT_EQ(TakeLog(), "");
    UiDriver::Hold("It", 1);
    EXPECT_EQ(TakeLog(), "long ") << "once the other finger is gone";
}

TEST_F(GameButtonTest, APlainLongTapStartsOnceAndEndsOnEveryRelease) {
    const auto button = Show<LongTapButton>("use: kit/Row, LongTapButton: {}");
    button->Init();
    button->SetStartDelegate(Note("start"));
    button->SetEndDelegate(Note("end"));
    UiDriver::Hold("It", 2);
    // A short tap never reaches the start, yet its release still reports an end: the log has one
    // start and two ends.
    UiDriver::Tap("It");
    EXPECT_EQ(TakeLog(), "start end end ");
}

TEST_F(GameButtonTest, AHeldRepeatButtonSpeedsUp) {
    const auto button = Show<UIRepeatButton>("use: kit/RepeatButton");
    std::vector<int64_t> frames;
    button->m_sEvent.Add({button, [&] { frames.push_back(Time::FrameCount()); }});
    UiDriver::Hold("It", 0.4f);
    EXPECT_EQ(frames.size(), 1u);

    frames.clear();
    UiDriver::Hold("It", 1.9f);
    std::vector<int64_t> gaps;
    // Differences between neighbouring calls; starting at 1 also keeps an empty list from reading
    // out of bounds. Five gaps stand for six calls within the 1.9 s. The expected numbers fit
    // thirty frames a second: 0.4 s is 12 frames, so the first frame after it is the 13th.
    for (size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
    // The first frames after 0.4, 0.3, 0.2, 0.1 and 0.1 s.
    EXPECT_THAT(gaps, testing::ElementsAre(13, 10, 7, 4, 4));
}

TEST_F(GameButtonTest, ARepeatButtonThatIsDisabledWhileHeldDoesNotClickOnRelease) {
    const auto button = Show<UIRepeatButton>("use: kit/RepeatButton");
    int count = 0;
    // The second call disables the button from within its own event, while the finger is still
    // down. Neither the rest of the three seconds nor the release may add a third; a later call
    // passes true and leaves the button enabled.
    button->m_sEvent.Add({button, [&] { button->SetIsEnabled(++count != 2); }});
    UiDriver::Hold("It", 3);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(button->Get<Sprite>()->color, Color::FromRgb(0x808080));

    button->SetIsEnabled(true);
    UiDriver::Tap("It");
    EXPECT_EQ(count, 3);
}

TEST_F(GameButtonTest, AClickButtonPrefersAButtonToATriggerAlsoInAClone) {
    const auto source = Show<CountingButton>("use: kit/Button, EventTrigger: {}, CountingButton: {}");
    // The clone lies over its source under the same parent, so a tap in the middle is meant for
    // the clone. Only its own counter may rise, which shows that the click is not still wired to
    // the object it was copied from.
    const auto clone = Instantiate(source, source->Object()->Parent());
    UiDriver::Tap("0,0");
    EXPECT_EQ(clone->clicks, 1);
    EXPECT_EQ(source->clicks, 0);
    clone->SetEnableTouch(false);
    UiDriver::Tap("0,0");
    EXPECT_EQ(clone->clicks, 1);
}

TEST_F(GameButtonTest, SwipesAndTapsTurnPages) {
    const auto swipe = Show<SwipeCheck>("use: kit/Window, SwipeCheck: {}");
    swipe->Init({swipe, [this](bool next) { m_log += next ? "next " : "previous "; }});
    // Traced in order: 20 pixels across is too little, however far the finger moves up or down;
    // -60 gives next; 60 gives previous; 30 falls short; 34 gives previous. The tap that follows
    // adds the last next.
    for (const Vec2& drag : {Vec2(-20, 150), Vec2(-60, 0), Vec2(60, 0), Vec2(30, 0), Vec2(34, 0)})
        UiDriver::Drag("It", drag);
    UiDriver::Tap("0,0");
    EXPECT_EQ(TakeLog(), "next previous previous next ") << "a swipe is 32 pixels wide at least";
}

TEST_F(GameButtonTest, TheFloatSliderServesTheTopRequestAndSnapsBack) {
    const auto manager = UIFloatSliderManager::Instance();
    // Two requests are stacked and the later one, the horizontal, is in force; the vertical one
    // waits beneath it.
    manager->Push(ESliderDirection::eVERTICAL, Note("up"), Note("down"), 0.1f, 0.8f);
    manager->Push(ESliderDirection::eHORIZONTAL, Note("left"), Note("right"), 0.1f, 0.8f);
    Step();
    EXPECT_FALSE(UiDriver::IsShown("Vertical"));
    // A quarter along the track: every 0.4 s.
    UiDriver::Hold("-98,-264", 1);
    StepSeconds(1);
    // Three calls 0.4 s apart fit into the held second. The second after the release adds none,
    // because the slider is back in the middle.
    EXPECT_EQ(TakeLog(), "left left left ");
    EXPECT_EQ(Named<Slider>("Horizontal")->Value(), 0.5f);
    // Pulled to the end: the shortest period, a tenth of a second, from the next frame on.
    Named<Slider>("Horizontal")->SetValue(0);
    StepSeconds(1);
    const std::string pulled = TakeLog();
    // Every noted word ends in a space, so the spaces count the calls: one second at 0.1 s makes
    // ten, give or take one for the frame on which it begins.
    EXPECT_NEAR(std::count(pulled.begin(), pulled.end(), ' '), 10, 1) << pulled;
    Named<Slider>("Horizontal")->SetValue(0.5f);
    StepSeconds(0.5f);
    const std::string held = TakeLog();
    EXPECT_EQ(held.find("right"), std::string::npos) << "the middle, still held, keeps what was pulled: " << held;
    EXPECT_NEAR(std::count(held.begin(), held.end(), ' '), 5, 1) << held;
    Named<UIFloatSlider>("Horizontal")->Reset();

    // The vertical request comes back with its own callbacks, so a short hold now says down.
    manager->Pop();
    Step();
    UiDriver::Hold("512,-80", 0.1f);
    EXPECT_EQ(TakeLog(), "down ");
    // Suspend hides the slider and IsDisp turns false. Popping the last request further on hides
    // it too, but there IsDisp stays true.
    manager->Suspend();
    EXPECT_FALSE(manager->IsDisp());
    EXPECT_FALSE(UiDriver::IsShown("Vertical"));
    manager->Resume();
    EXPECT_TRUE(UiDriver::IsShown("Vertical"));
    manager->Pop();
    EXPECT_FALSE(UiDriver::IsShown("Vertical"));
    // The last request stays in force, out of sight, for a resume to bring back.
    EXPECT_TRUE(manager->IsDisp());
    manager->Resume();
    EXPECT_TRUE(UiDriver::IsShown("Vertical"));
}

TEST_F(GameButtonTest, ACurvedLabelPlacesWholeCharactersAndReusesItsLabels) {
    const auto curve =
        Show<UICurveLabel>("UICurveLabel: {m_sOrgFont: Letter}, children: [{use: kit/Text, name: Letter}]");
    // Four letters first and three afterwards, so that the second text has a label to spare.
    curve->SetText("abcd");
    curve->SetText("あ𠮷c");
    const auto labels = curve->GetAllInChildren<Label>();
    ASSERT_EQ(labels.Count(), 3);
    // This character takes four bytes in UTF-8 and must land in one label; splitting by bytes
    // would tear it apart.
    EXPECT_EQ(labels[1]->text, "𠮷");
    // The letters stand 20 degrees apart on a circle of radius 100, centred about the top. Of
    // three the first is at 20 degrees: x is -100 * sin 20 = -34.2 and y is 100 * cos 20 = 94.
    EXPECT_NEAR(glm::distance(labels[0]->Object()->LocalPosition(), Vec3(-34.2f, 94, 0)), 0, 0.1);
    EXPECT_NEAR(labels[0]->Object()->Euler().z, 20, 0.01);
    // The template letter and the four labels made for the longer text; the fourth is kept,
    // inactive, for reuse.
    EXPECT_EQ(curve->Object()->ChildCount(), 5);

    // Each letter is turned in the world, whatever turns the arch.
    curve->Object()->SetLocalEuler({0, 0, 90});
    curve->SetText("ab");
    // Two letters stand at 10 and -10 degrees, the latter read as 350. The arch's own 90 degrees
    // must not show up in either.
    EXPECT_NEAR(labels[0]->Object()->Euler().z, 10, 0.01);
    EXPECT_NEAR(labels[1]->Object()->Euler().z, 350, 0.01);
}

TEST_F(GameButtonTest, ColouredTextTruncatesItsComponents) {
    const auto writer = Show<UILabelColorController>("use: kit/Text, UILabelColorController: {}");
    writer->SetText("a");
    writer->AddText("b", {0.5f, 0.25f, 1, 0});
    // 0.5 * 255 is 127.5 and becomes 7F, 0.25 * 255 is 63.75 and becomes 3F; rounding would give
    // 80 and 40. The alpha of 0 leaves no trace in the text.
    EXPECT_EQ(writer->Get<Label>()->text, "a[c][7F3FFF]b[-][/c]");
}

TEST_F(GameButtonTest, AnAnchorPinsItsWidgetToTheRoot) {
    const auto widget =
        Spawn("Widget: {}\nUISetAnchor: {m_sLeft: {iValue: 10}, m_sRight: {fRelative: 0.5}, m_sTop: {iValue: 40}}",
              m_systemUi)
            ->Get<Widget>();
    Step();
    // The left edge lies 10 in from the root's left and the right edge at half its width, so the
    // width is half the screen less 10. The height is the top's 40 above the bottom.
    EXPECT_NEAR(widget->Width(), UiRoot::ScreenSize().x / 2 - 10, 0.1);
    EXPECT_EQ(widget->Height(), 40);
}

TEST_F(GameButtonTest, ARepeatButtonDisabledBeforeItWakesStaysSo) {
    // Spawned inactive, so the button is disabled before it has woken. Waking must not put back an
    // enabled state or the normal colour.
    const auto screen = Spawn("use: kit/Screen\nchildren: [{name: It, use: kit/RepeatButton, active: false}]");
    const auto button = screen->GetInChildren<UIRepeatButton>(Inactive::Include);
    button->m_sEvent.Add(Note("click"));
    button->SetIsEnabled(false);
    button->Object()->SetActive(true);
    UiDriver::Hold("0,0", 1);
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(button->Get<Sprite>()->color, Color::FromRgb(0x808080));
}

TEST_F(GameButtonTest, TheSwitcherSilencesButtonsAndTheColourRefreshGreysAtOnce) {
    const auto switcher = Show<UIEnableButtonSwitcher>("UIEnableButtonSwitcher: {}, children: [{use: kit/Button}]");
    const auto button = switcher->GetInChildren<Button>();
    button->onClick.Add(Note("click"));
    // Off first, then on: two taps, of which only the second may click.
    for (const bool enable : {false, true}) {
        switcher->Set(enable);
        UiDriver::Tap("0,0");
    }
    EXPECT_EQ(TakeLog(), "click ");

    button->interactable = false;
    const auto refresh = UIWidgetUpdateColor::Regist(switcher->Object());
    // Registering again gives the component that is already there, so callers may ask repeatedly
    // without piling up refreshes.
    EXPECT_EQ(UIWidgetUpdateColor::Regist(switcher->Object()), refresh);
    EXPECT_EQ(switcher->Object()->GetAll<UIWidgetUpdateColor>().Count(), 1);
    Step();
    // The tint after one step is already the final one: a second later it is unchanged, so no fade
    // was running. The refresh has removed itself by then, and its handle is empty.
    const Color first = button->Tint();
    StepSeconds(1);
    EXPECT_EQ(button->Tint(), first);
    EXPECT_FALSE(refresh);
}

TEST_F(GameButtonTest, AChangeCheckerSeesColourAndPlaceAndLeavesWhereNoWidgetIs) {
    Spawn(R"(
use: kit/Screen
children:
  - {name: Bare, UIWidgetChangeChecker: {m_bInChild: false}}
  - {use: kit/Button, name: Watched, UIWidgetChangeChecker: {m_bInChild: false}}
  - {use: kit/Button, name: Tree, UIWidgetChangeChecker: {}}
)");
    const auto bare = Named<UIWidgetChangeChecker>("Bare");
    const auto watched = Named<UIWidgetChangeChecker>("Watched");
    Step();
    // The object has no widget to watch, so its checker removes itself in the first step.
    EXPECT_FALSE(bare);
    ASSERT_TRUE(watched);
    // With m_bInChild off the checker records its own widget alone; Tree leaves it at the default
    // and records the children as well.
    EXPECT_EQ(watched->m_asInfo.Count(), 1);
    EXPECT_GT(Named<UIWidgetChangeChecker>("Tree")->m_asInfo.Count(), 1);
    EXPECT_EQ(watched->ChangedCount(), 0);

    Named<Widget>("Watched")->color = Color::Gray();
    Step();
    EXPECT_EQ(watched->ChangedCount(), 1);
    Step();
    // The count covers the latest step only and falls back to 0 when nothing more has changed.
    EXPECT_EQ(watched->ChangedCount(), 0);
    watched->Object()->SetLocalPosition({5, 0, 0});
    Step();
    EXPECT_EQ(watched->ChangedCount(), 1);
}

TEST_F(GameButtonTest, ATextFieldReportsOnlyTheLossOfItsFocus) {
    Show<UIInputReceiveCancel>("use: kit/TextField, UIInputReceiveCancel: {}")->m_sCancelEvent = Note("cancel");
    UiDriver::Tap("It");
    EXPECT_EQ(TakeLog(), "");
    // A tap beside the field takes the focus away. Gaining it with the first tap reported nothing.
    UiDriver::Tap("0,250");
    EXPECT_EQ(TakeLog(), "cancel ");
}

TEST_F(GameButtonTest, ALockShowsItsCaptionOnlyWithItsPadlock) {
    const auto lock =
        Show<LockMark>("LockMark: {m_goLockMark: Lock, m_goInfo: Why}, children: [{name: Lock}, {name: Why}]");
    // Applies the two flags and reads back which children are active: child 0 is the padlock,
    // child 1 the caption.
    const auto shown = [&](bool locked, bool caption) {
        lock->Init(locked, caption);
        return std::pair(lock->Object()->Child(0)->IsActive(), lock->Object()->Child(1)->IsActive());
    };
    EXPECT_EQ(shown(true, false), std::pair(true, false));
    EXPECT_EQ(shown(true, true), std::pair(true, true));
    EXPECT_EQ(shown(false, true), std::pair(false, false));
}

TEST_F(GameButtonTest, ASubWindowIsMadeOnceUntilItIsReleased) {
    SpawnPrefabData spawn{.m_goPrefab = Resources::LoadTemplate("kit/Button")};
    const auto first = spawn.GetObject<Button>();
    // The first call makes the window, later calls return the same one. With no root given it goes
    // under the common cancel root.
    EXPECT_EQ(spawn.GetObject<Button>(), first);
    EXPECT_EQ(first->Object()->Parent(), Game_UI_Common::Instance()->m_trCancelEnableRoot);
    spawn.ReleaseInstance();
    // The handle is checked a step after the release, once the destruction has gone through;
    // asking again then makes a new window.
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(spawn.GetObject<Button>());

    // Made hidden, it stays so; asked for, it is given as it is.
    SpawnPrefabData hidden{.m_goPrefab = Resources::LoadTemplate("kit/Button")};
    hidden.Create(false);
    EXPECT_FALSE(hidden.m_goInstance->IsActive());
    EXPECT_FALSE(hidden.GetObject<Button>()->Object()->IsActive());

    // Under a root of its own it takes that root's layer, with all it holds, at the root's origin and scale.
    const auto root = Spawn("{layer: 25, at: [40, 0]}");
    SpawnPrefabData placed{
        .m_goPrefab = LoadTemplate("{layer: 5, at: [7, 7], scale: 3, children: [{name: Inner, layer: 6}]}"),
        .m_trRoot = root};
    placed.Create(true);
    const Handle<SceneObject> window = placed.m_goInstance;
    EXPECT_EQ(window->Parent(), root);
    // The prefab's layers 5 and 6 both give way to 25, for the window and for its child alike.
    EXPECT_EQ(std::tuple(window->Layer(), window->FindChild("Inner")->Layer()), std::tuple(25, 25));
    EXPECT_EQ(std::tuple(window->LocalPosition(), window->LocalScale()), std::tuple(Vec3(0), Vec3(1)));
}

}  // namespace
