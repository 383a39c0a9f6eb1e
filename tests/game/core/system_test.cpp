/*
 * Checks the systems that the scenes share: touches and pinches, the sorting of screen shapes,
 * paused movers, option volumes and the search for the field's camera. The finger tests feed raw
 * touches and run frames, because the managers are read after a frame has taken the touch in. The
 * other tests spawn small objects from text, change a static setting, run frames and read the
 * result. Several of those settings are static, so the order of the calls within a test matters.
 */
#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "game/core/boot/system_mover_base.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/core/system/system_global_value.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/system/system_pinch_manager.h"
#include "game/core/system/system_resolution.h"
#include "game/core/system/system_time_manager.h"
#include "game/core/util/util.h"
#include "support/game_fixture.h"

namespace {

// Counts which of its updates ran.
class CountingMover : public System_Mover_Base {
public:
    void MoverUpdate_Normal() override { ++normal; }
    // The base class picks one of the two updates by the static move flag, so the two counters
    // show which way each frame went.
    void MoverUpdate_Pause() override { ++paused; }
    int normal = 0;
    int paused = 0;
};

}  // namespace

// Registered under its name so that Spawn can build it from text. The macro stands outside the
// unnamed namespaces around it.
COMPONENT(CountingMover, System_Mover_Base)

namespace {

constexpr auto kFirst = System_InputManager::eTouchID::First;

// A button covers the centre of the screen.
class FingerTest : public GameTest {
protected:
    FingerTest() {
        // Several tests put down a second finger, which needs multi touch to be on.
        System_InputManager::SetMultiTouch(true);
        Spawn("{use: kit/Screen, children: [{use: kit/Button}]}");
        Step();
    }

    static void Land(int finger, Vec2 fraction) {
        // Places are given as fractions of the screen and fed in pixels. The single frame
        // afterwards means that a check right after Land sees the frame of landing.
        Input::FeedTouchDown(finger, fraction * Screen::Size());
        Step();
    }
    static void Move(int finger, Vec2 fraction) {
        Input::FeedTouchMove(finger, fraction * Screen::Size());
        Step();
    }
    static void Lift(int finger) {
        Input::FeedTouchUp(finger, {0, 0});
        // Two frames, so that the checks see the state after the release has been handled.
        Step(2);
    }

    static constexpr Vec2 kOnButton{0.5f, 0.5f};
    static constexpr Vec2 kOnWorld{0.25f, 0.75f};
    // Bound before the constructor's body runs, so the manager has to exist once the base fixture
    // is built.
    System_InputManager& m_input = *System_InputManager::GetInst();
};

TEST_F(FingerTest, AFingerIsJudgedWhereItLands) {
    Land(0, kOnButton);
    Move(0, kOnWorld);
    // The finger landed on the button, so it does not count even after it has moved off.
    EXPECT_FALSE(m_input.IsTouchPress(kFirst));

    Land(1, kOnWorld);
    EXPECT_TRUE(m_input.IsTouchTrigger());
    EXPECT_TRUE(m_input.IsTouchTrigger(kFirst));
    Move(1, kOnButton);
    EXPECT_FALSE(m_input.IsTouchTrigger());
    EXPECT_FALSE(m_input.IsTouchTrigger(kFirst));
    // Two fingers are down, but finger 0 is not counted. First therefore means the first counted
    // finger, here finger 1.
    EXPECT_EQ(m_input.GetTouchFingerCount(), 1);
    EXPECT_EQ(m_input.GetTouchPos_Now(kFirst), kOnButton);
    // The way moved since landing: (0.5, 0.5) less (0.25, 0.75) is (0.25, -0.25), in fractions of
    // the screen.
    EXPECT_EQ(m_input.GetTouchPos_Moved(kFirst), kOnButton - kOnWorld);

    Land(4, kOnWorld);
    // The finger with index 4 adds nothing to the count, although it lands on the world.
    EXPECT_EQ(m_input.GetTouchFingerCount(), 1);
    Lift(1);
    // Fingers 0 and 4 are still down, but neither counts, so lifting finger 1 ends the touch.
    EXPECT_TRUE(m_input.IsTouchOff());
}

// A finger held still is one touch, new only in the frame it lands, however long it stays down.
TEST_F(FingerTest, AHeldFingerIsNewOnlyInTheFrameItLands) {
    Land(0, kOnWorld);
    EXPECT_TRUE(m_input.IsTouchTrigger());
    EXPECT_TRUE(m_input.IsTouchTrigger(kFirst));
    for (int frame = 1; frame <= 5; ++frame) {
        Step();
        EXPECT_FALSE(m_input.IsTouchTrigger()) << "frame " << frame;
        EXPECT_FALSE(m_input.IsTouchTrigger(kFirst)) << "frame " << frame;
        EXPECT_TRUE(m_input.IsTouchPress(kFirst)) << "frame " << frame;
        EXPECT_EQ(m_input.GetTouchFingerCount(), 1);
    }
    // A second finger is new in its own first frame, and the first is not new again.
    Land(1, kOnWorld);
    // Without an id, the trigger answers for any counted finger. With an id it answers for that
    // finger alone, so the first stays false while the second is new.
    EXPECT_TRUE(m_input.IsTouchTrigger());
    EXPECT_FALSE(m_input.IsTouchTrigger(kFirst));
    EXPECT_TRUE(m_input.IsTouchTrigger(System_InputManager::eTouchID::Second));
    Step();
    EXPECT_FALSE(m_input.IsTouchTrigger(System_InputManager::eTouchID::Second));
}

// The screen is tapped in the frame the first finger lands, not while it is held or moves.
TEST_F(FingerTest, TheScreenIsTappedOnlyAsTheFirstFingerLands) {
    EXPECT_FALSE(Util::IsTapScreen());
    Land(0, kOnWorld);
    EXPECT_TRUE(Util::IsTapScreen());
    Step();
    EXPECT_FALSE(Util::IsTapScreen()) << "held";
    // The move ends on the button, but a finger that is already down makes no new tap wherever it
    // goes.
    Move(0, kOnButton);
    EXPECT_FALSE(Util::IsTapScreen()) << "moved";
    Lift(0);
    EXPECT_FALSE(Util::IsTapScreen());
}

TEST_F(FingerTest, AnIgnoredFingerCountsAgainOnceItHasLifted) {
    Land(0, kOnWorld);
    m_input.SetIgnoreAllTouch();
    // The finger is still down here. It is disregarded until it lifts, and the next landing of the
    // same finger index starts afresh.
    EXPECT_FALSE(m_input.IsTouchPress(kFirst));
    Lift(0);
    Land(0, kOnWorld);
    EXPECT_TRUE(m_input.IsTouchPress(kFirst));
}

TEST_F(FingerTest, AMarkedPlaceCountsOnlyInFrontOfTheUi) {
    const auto marker = Spawn("{name: Input_TouchOK, layer: 30, at: [0, 0, 1], BoxCollider: {size: [1, 1, 0]}}");
    // This call takes pixels, unlike the fractions that GetTouchPos_Now returns. The place lies on
    // the button, so it is refused while the marker is behind the UI at z 1 and accepted once the
    // marker is in front at z -1.
    EXPECT_FALSE(m_input.IsTouchLogOK(kOnButton * Screen::Size()));
    marker->SetPosition({0, 0, -1});
    EXPECT_TRUE(m_input.IsTouchLogOK(kOnButton * Screen::Size()));
}

TEST_F(FingerTest, APinchIsMeasuredFromWhereItBegan) {
    const Handle<System_PinchManager> pinch = System_PinchManager::Instance();
    Land(0, {0.25f, 0.5f});
    EXPECT_FALSE(pinch->IsPinch());
    Land(1, {0.5f, 0.5f});
    Move(1, {0.625f, 0.5f});
    // One more frame without movement makes the previous distance equal to the present one, so the
    // ratio to the previous frame is 1.
    Step();
    // The fingers began 0.25 of the width apart and are now 0.375 apart: 0.375 / 0.25 = 1.5. The
    // second finger takes part although it landed on the button.
    EXPECT_FLOAT_EQ(pinch->GetPinchPer_Began(), 1.5f);
    EXPECT_FLOAT_EQ(pinch->GetPinchPer_Prev(), 1);
    // The present distance becomes the new starting one, so the ratio falls back to 1 with no
    // finger moved.
    pinch->ResetBeganDist();
    EXPECT_FLOAT_EQ(pinch->GetPinchPer_Began(), 1);
}

using SystemTest = EngineTest;

TEST_F(SystemTest, ScreensAreSortedByShape) {
    using enum System_Resolution_Manager::eDisplayRatioKind;
    // With the hundredth allowed, 16:9 begins at about 1.768 and 2:1 at 1.99. So 1.76 is still 3:2
    // and 1.77 is 16:9, while 1.985 is 16:9 and 1.995 is 2:1. Narrower screens such as 4:3 fall to
    // 3:2. The last case has to stay a 16:9 screen, as the element below is laid out for it.
    const std::tuple<int, int, System_Resolution_Manager::eDisplayRatioKind> cases[] = {
        {2340, 1080, Ratio_2_1},
        {2160, 1080, Ratio_2_1},
        {1280, 800, Ratio_3_2},
        {1024, 768, Ratio_3_2},
        // A kind may be a hundredth wider than the screen, no more.
        {1760, 1000, Ratio_3_2},
        {1770, 1000, Ratio_16_9},
        {1985, 1000, Ratio_16_9},
        {1995, 1000, Ratio_2_1},
        {1776, 1000, Ratio_16_9},
        {1920, 1080, Ratio_16_9}};
    for (const auto& [width, height, kind] : cases) {
        Screen::SetDisplaySize(width, height);
        // The kind is kept between calls, so it has to be worked out again after the display size
        // changes.
        System_Resolution_Manager::CheckDisplayRatio();
        EXPECT_EQ(System_Resolution_Manager::GetRatioKind(), kind) << width;
    }

    const auto element = Spawn(R"(
at: [5, 5]
System_Resolution_Button:
  m_eUpdateScaleKind: Override
  m_stRelocateData: [{}, {}, {vecPos: [0, -20], vecScale: [1.2, 1.2]}, {}]
)");
    Step(2);
    // The 16:9 screen picks the third entry. Its position is added, 5 - 20 = -15, while its scale
    // replaces the old one, with z at 0 because the entry gives just x and y.
    EXPECT_EQ(element->LocalPosition(), Vec3(5, -15, 0));
    EXPECT_EQ(element->LocalScale(), Vec3(1.2f, 1.2f, 0));
}

TEST_F(SystemTest, APausedMoverStopsItsClipsAndResumesAtTheGlobalSpeed) {
    const auto object = Spawn("{ClipPlayer: {}, System_Mover_Base: {}}");
    object->Get<ClipPlayer>()->AddClip(MakeRef<Clip>(), "idle");
    const Ref<ClipState> clip = object->Get<ClipPlayer>()->State("idle");

    System_TimeManager::SetTimeScale(2);
    System_Mover_Base::SetMoveOKFlag(false);
    Step();
    EXPECT_EQ(clip->speed, 0);
    // The real time step must not be stretched by the time scale of 2.
    EXPECT_FLOAT_EQ(System_TimeManager::GetDeltaTime_RealTime(), Time::UnscaledDelta());
    System_Mover_Base::SetMoveOKFlag(true);
    Step();
    // Resuming sets the clip to 1 / 2 = 0.5, the inverse of the time scale.
    EXPECT_EQ(clip->speed, 0.5f);
    clip->speed = 3;
    Step();
    // The speed is written when the pause ends and not in the frames after it, so a speed set by
    // other code stays.
    EXPECT_EQ(clip->speed, 3);
}

TEST_F(SystemTest, AMoverRunsItsPausedUpdateWhileMovingIsNotAllowed) {
    const Handle<CountingMover> mover = Spawn("{CountingMover: {}}")->Get<CountingMover>();
    System_Mover_Base::SetMoveOKFlag(false);
    Step(2);
    System_Mover_Base::SetMoveOKFlag(true);
    Step(3);
    // A frame runs one update or the other and never both, and a change of the flag counts from
    // the very next frame.
    EXPECT_EQ(std::pair(mover->paused, mover->normal), std::pair(2, 3));
}

TEST_F(SystemTest, OptionVolumes) {
    using enum DB_OptionData::eSoundKind;
    DB_OptionData options;
    options.Initialize();
    options.SetSound_Volume(Sound, 1.5f);
    options.SetSound_Mute(Music, true);
    // A volume above 1 is cut to 1, here from 1.5.
    EXPECT_EQ(options.GetSound_Volume(Sound), 1);
    EXPECT_EQ(options.GetSound_Volume(Music), 0);
    options.SetSound_Mute(Music, false);
    // Muting hides the volume but does not overwrite it, so the initial 0.2 comes back.
    EXPECT_EQ(options.GetSound_Volume(Music), 0.2f);
}

}  // namespace

namespace {

// The field's camera is never the battle area's, even when it is asked for while a battle shows.
TEST_F(SystemTest, TheFieldCameraIsAMapAreasOne) {
    const Handle<SceneObject> battle =
        Spawn("{name: Battle, Camera: {}, System_CameraResizer_3D: {m_eCameraKind: Battle}}");
    EXPECT_FALSE(System_CameraResizer_3D::GetCamera());
    Destroy(battle);
    // Destroy takes effect with the frame, so the battle's camera is gone before the field's is
    // made.
    Step();
    const Handle<SceneObject> field = Spawn("{name: Field, Camera: {}, System_CameraResizer_3D: {}}");
    EXPECT_EQ(System_CameraResizer_3D::GetCamera(), field->Get<Camera>());
}

// A search that found none is not trusted once the objects change, even within the frame.
TEST_F(SystemTest, AFieldCameraSwitchedOnAfterAMissIsFoundAtOnce) {
    const Handle<SceneObject> first = Spawn("{name: First, Camera: {}, System_CameraResizer_3D: {}}");
    const Handle<SceneObject> second = Spawn("{name: Second, Camera: {}, System_CameraResizer_3D: {}}");
    // With two field cameras active, the one spawned later is returned.
    EXPECT_EQ(System_CameraResizer_3D::GetCamera(), second->Get<Camera>());
    first->SetActive(false);
    // Destroyed at once and not at the end of the frame, because the whole test has to happen
    // within a single frame.
    DestroyImmediate(second);
    EXPECT_FALSE(System_CameraResizer_3D::GetCamera());
    // Asked twice on purpose, so that a remembered miss is in play when the first camera is
    // switched on again.
    EXPECT_FALSE(System_CameraResizer_3D::GetCamera());
    first->SetActive(true);
    EXPECT_EQ(System_CameraResizer_3D::GetCamera(), first->Get<Camera>());
}

}  // namespace
