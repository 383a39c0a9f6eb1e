/*
 * Feeds touches, wheel turns, text and keys into Input between frames, then checks what each
 * following frame reports. Input that comes faster than the frames is spread over several of them,
 * so the expectations depend on the order of feeding and on how many steps were taken. The last
 * test turns to Screen and how the render size scales with the display.
 */
#include "engine/device/input.h"

#include "engine/device/screen.h"
#include "support/engine_fixture.h"

namespace {

class InputTest : public EngineTest {
protected:
    // Steps a frame before it reads, so each call uses up one frame, even inside an expectation.
    // Input::Touches() read afterwards still belongs to that frame.
    std::vector<TouchPhase> PhasesNextFrame() {
        Step();
        std::vector<TouchPhase> phases;
        for (const Touch& touch : Input::Touches()) phases.push_back(touch.phase);
        return phases;
    }
};

using Phases = std::vector<TouchPhase>;
using enum TouchPhase;

TEST_F(InputTest, TapsQuickerThanAFrameAreAllSeen) {
    for (int tap = 0; tap < 2; ++tap) {
        Input::FeedTouchDown(0, {10, 20});
        Input::FeedTouchUp(0, {10, 20});
    }
    for (const TouchPhase phase : {Began, Ended, Began, Ended}) EXPECT_EQ(PhasesNextFrame(), Phases{phase});
    EXPECT_EQ(PhasesNextFrame(), Phases{});
}

TEST_F(InputTest, MovesAddUpWithinAFrameAndHoveringIsNoTouch) {
    // No finger is down yet, so this move must not start a touch.
    Input::FeedTouchMove(0, {1, 1});
    EXPECT_EQ(PhasesNextFrame(), Phases{});
    Input::FeedTouchDown(0, {10, 10});
    Input::FeedTouchMove(0, {15, 10});
    Input::FeedTouchMove(0, {30, 5});
    EXPECT_EQ(PhasesNextFrame(), Phases{Began});
    // The two moves are already fed, but the first frame still shows where the finger landed.
    EXPECT_EQ(Input::Touches()[0].position, Vec2(10, 10));
    EXPECT_EQ(PhasesNextFrame(), Phases{Moved});
    // Both moves arrive as one: from (10, 10) to (30, 5) is (20, -5).
    EXPECT_EQ(Input::Touches()[0].delta, Vec2(20, -5));
    EXPECT_EQ(PhasesNextFrame(), Phases{Stationary});
}

TEST_F(InputTest, WithoutMultiTouchASecondFingerIsNeverReported) {
    Input::SetMultiTouchEnabled(false);
    Input::FeedTouchDown(0, {1, 1});
    Input::FeedTouchDown(1, {2, 2});
    EXPECT_EQ(PhasesNextFrame(), Phases{Began});
    Input::FeedTouchUp(0, {1, 1});
    // The second finger stays ignored after the first has lifted; its move must not turn into a
    // touch.
    Input::FeedTouchMove(1, {3, 3});
    EXPECT_EQ(PhasesNextFrame(), Phases{Ended});
    Input::FeedWheel(1, {5, 5});
    EXPECT_EQ(PhasesNextFrame(), Phases{});
    EXPECT_EQ(Input::Wheel(), 1);
}

TEST_F(InputTest, TheWheelPinchesUntilARealFingerLands) {
    Input::SetMultiTouchEnabled(true);
    // Valid only while two touches are reported, since it reads both by index.
    const auto gap = [] { return glm::distance(Input::Touches()[0].position, Input::Touches()[1].position); };
    Input::FeedWheel(1, {500, 300});
    ASSERT_EQ(PhasesNextFrame(), (Phases{Began, Began}));
    const float before = gap();
    ASSERT_EQ(PhasesNextFrame(), (Phases{Moved, Moved}));
    EXPECT_GT(gap() / before, 1.1f);
    Input::FeedTouchDown(0, {1, 1});
    // The wheel's two touches are cancelled in a frame of their own, and the real finger begins in
    // the next one.
    EXPECT_EQ(PhasesNextFrame(), (Phases{Canceled, Canceled}));
    EXPECT_EQ(PhasesNextFrame(), Phases{Began});
}

TEST_F(InputTest, KeysRepeatOnlyAsKeystrokes) {
    Input::BeginTextEntry({});
    Input::FeedComposition("あ");
    Step();
    EXPECT_EQ(Input::Composition(), "あ");
    Input::FeedText("亜");
    Input::FeedKeyDown(Key::Backspace);
    Step();
    ASSERT_EQ(Input::Keystrokes().size(), 2u);
    EXPECT_EQ(Input::Keystrokes()[0].text, "亜");
    EXPECT_EQ(Input::Composition(), "");
    EXPECT_TRUE(Input::WasKeyPressed(Key::Backspace));
    // No key up came in between, so this is a repeat: it gives another keystroke but not another
    // press.
    Input::FeedKeyDown(Key::Backspace);
    Step();
    EXPECT_EQ(Input::Keystrokes().size(), 1u);
    EXPECT_FALSE(Input::WasKeyPressed(Key::Backspace));
}

// Five BackSpaces 12 ms apart arrive within one or two frames: each is typed, one a frame, none lost.
TEST_F(InputTest, KeysPressedFasterThanTheFramesAreEachTyped) {
    Input::BeginTextEntry({});
    for (int press = 0; press < 5; ++press) {
        Input::FeedKeyDown(Key::Backspace);
        Input::FeedKeyUp(Key::Backspace);
    }
    Input::FeedText("a");
    std::string strokes;  // B for a BackSpace
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        for (const Keystroke& stroke : Input::Keystrokes()) strokes += stroke.key == Key::Backspace ? "B" : stroke.text;
    }
    EXPECT_EQ(strokes, "BBBBBa") << "what was typed after them comes after them";
}

TEST(ScreenTest, TheRenderSizeFollowsTheDisplayAndNeverExceedsIt) {
    Screen::SetDisplaySize(1920, 1080);
    Screen::SetResolution(1080, 607);
    EXPECT_EQ(Screen::Size(), Vec2(1080, 607));
    Screen::SetDisplaySize(3840, 2160);
    // The resolution is kept as a share of the display: when that doubles from 1920x1080, 1080x607
    // becomes 2160x1214.
    EXPECT_EQ(Screen::Size(), Vec2(2160, 1214));
    Screen::SetResolution(5000, 100);
    EXPECT_EQ(Screen::Size(), Vec2(3840, 2160));
}

}  // namespace
