/*
 * Drives the debug overlay through simulated frames, keys and touches, and reads the outcome from
 * label texts, active flags, the time scale and the handles of spawned objects. Debug_Manager's
 * switches are static and keep their value from one test to the next, so both fixtures set them in
 * their constructors. Input that is fed takes effect in a following Step, so a key is fed down,
 * stepped, fed up and stepped again. A handle turns false once its object is gone, and that is how
 * a removal at start is seen.
 */
#include <gtest/gtest.h>

#include "engine/device/input.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/core/system/system_input_manager.h"
#include "game/core/system/system_time_manager.h"
#include "game/debug/debug_base.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

class DebugOverlay : public EngineTest {
protected:
    DebugOverlay() {
        Debug_Manager::m_enableDebugDraw = true;
        Debug_Manager::m_forceDebugOff_Log = false;
    }
};

// Counts matches that do not overlap, since the search resumes behind the last one: "aa" is found
// once in "aaa". The part must not be empty, or find would return the same position forever.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

TEST_F(DebugOverlay, BarStepsAndColours) {
    // Times are written in sixtieths where they match whole frames. 0.12 s and 2 s end in the same
    // red glyph, so the scale saturates at its top, and a negative time lands on the lowest step
    // instead of outside the scale.
    const struct {
        float seconds;
        const char* newest;
    } cases[] = {
        {0.01f, "▁"},
        {1.0f / 60, "▂"},
        {1.0f / 30, "▃"},
        {4.0f / 60, "[ffffaa]▆[-]"},
        {6.5f / 60, "[ff8844]▉[-]"},
        {0.12f, "[ff4444]▉[-]"},
        {2.0f, "[ff4444]▉[-]"},
        {-1.0f, "▁"},
    };
    for (const auto& [seconds, newest] : cases) {
        // A new waver for each case, so that the bar holds one pushed frame and 119 that were
        // never pushed.
        Debug_FpsWaver waver;
        const std::string bar = waver.Push(seconds);
        EXPECT_TRUE(bar.ends_with(newest)) << seconds << ": " << bar;
        // The 119 older frames count as the shortest step.
        EXPECT_EQ(CountOf(bar, "▁"), std::string(newest) == "▁" ? 120 : 119) << seconds;
    }
}

TEST_F(DebugOverlay, BarKeepsTheLast120FramesNewestLast) {
    Debug_FpsWaver waver;
    // The red frame goes in first, then 118 short ones and one of 1/30 s: 1 + 118 + 1 = 120, so
    // red is the oldest frame still held.
    waver.Push(0.12f);
    for (int i = 0; i < 118; ++i) waver.Push(0);
    std::string bar = waver.Push(1.0f / 30);
    EXPECT_TRUE(bar.starts_with("[ff4444]▉[-]")) << bar;
    EXPECT_TRUE(bar.ends_with("▃"));
    // The 121st push moves the red frame out of the bar.
    bar = waver.Push(0);
    EXPECT_EQ(CountOf(bar, "[ff4444]"), 0) << "the oldest frame is dropped";
}

TEST_F(DebugOverlay, ForcedOffRemovesLaterDebugObjectsAndF1CannotBringThemBack) {
    const Handle<SceneObject> manager = Spawn("Debug_Manager: {m_forceDebugOff_Now: true}");
    Step();
    EXPECT_FALSE(Debug_Manager::IsDebugDrawOK());
    EXPECT_FALSE(Debug_Manager::m_enableDebugDraw) << "the switch itself goes off";
    EXPECT_FALSE(manager) << "the manager is itself a debug object";
    // The manager is gone by now, and F1 held over two frames does not turn the switch on again:
    // the counter spawned afterwards is removed as it starts.
    Input::FeedKeyDown(Key::F1);
    Step(2);
    Input::FeedKeyUp(Key::F1);
    const Handle<SceneObject> counter = Spawn("Debug_FpsCounter: {}");
    Step(2);
    EXPECT_FALSE(counter);
}

TEST_F(DebugOverlay, SwitchDecidesOnlyForObjectsThatStartLater) {
    // The manager and the first waver start while drawing is on; F1 turns it off after that.
    Spawn("Debug_Manager: {}");
    const Handle<SceneObject> early = Spawn("Debug_FpsWaver: {}");
    Step();
    Input::FeedKeyDown(Key::F1);
    Step();
    Input::FeedKeyUp(Key::F1);
    Step();
    EXPECT_FALSE(Debug_Manager::IsDebugDrawOK());
    EXPECT_TRUE(early) << "a started object stays";
    const Handle<SceneObject> late = Spawn("Debug_FpsWaver: {}");
    Step();
    EXPECT_FALSE(late);
}

TEST_F(DebugOverlay, CounterFollowsTheSwitchAndShowsFrameTimes) {
    // The names in m_textMeshArray are resolved to the children in the order given, so L0 is entry
    // 0 and L5 is entry 5.
    const Handle<SceneObject> counter = Spawn(R"(
Debug_FpsCounter: {m_textMeshArray: [L0, L1, L2, L3, L4, L5]}
children:
  - {name: L0, Label: {}}
  - {name: L1, Label: {}}
  - {name: L2, Label: {}}
  - {name: L3, Label: {}}
  - {name: L4, Label: {}}
  - {name: L5, Label: {}}
)");
    EXPECT_EQ(counter->FindChild("L3")->LocalPosition(), Vec3(1, -6, 0));
    // Long enough for one full second to be counted. At 1/30 s a frame, the 33.333 ms in L1, a
    // second has 30 frames, and the one that completes it is left out, hence 29.
    StepSeconds(1.2f);
    const auto line = [&](const char* name) { return counter->FindChild(name)->Get<Label>()->text; };
    EXPECT_EQ(line("L0"), "29/60f");
    EXPECT_EQ(line("L1"), "33.333");
    EXPECT_TRUE(line("L4").ends_with("MB"));
    EXPECT_EQ(line("L5"), line("L4"));
    // Fills the whole window that L3 looks back over, so that no frame from before these steps can
    // be the longest.
    Step(300);
    EXPECT_EQ(line("L2"), "33.333");
    EXPECT_EQ(line("L3"), "33.333") << "the longest of the last 300 frames";

    // F2 changes the figure behind the slash from 60 to 30. The text is written when a second is
    // complete, so 1.1 s must pass before it is read.
    Input::FeedKeyDown(Key::F2);
    Step();
    Input::FeedKeyUp(Key::F2);
    StepSeconds(1.1f);
    EXPECT_TRUE(line("L0").ends_with("/30f")) << line("L0");

    // A switch turned off after the start hides the label but leaves the counter in the scene, so
    // the handle can still be asked.
    Debug_Manager::m_enableDebugDraw = false;
    Step();
    EXPECT_FALSE(counter->FindChild("L0")->IsActive());
}

// The switcher's lists take its flag as it starts, before any key or finger switches them.
TEST_F(DebugOverlay, ScriptSwitcherSetsItsListsAtItsStart) {
    // Both children begin in the state opposite to what a false flag asks for, so both have to
    // change for the test to pass.
    const Handle<SceneObject> root = Spawn(R"(
Debug_ScriptSwitcher: {m_targetScriptFlag: false, m_targetObject_On: [On], m_targetObject_Off: [Off]}
children:
  - {name: On}
  - {name: Off, active: false}
)");
    Step();
    EXPECT_FALSE(root->FindChild("On")->IsActive());
    EXPECT_TRUE(root->FindChild("Off")->IsActive());
}

// The flag switches on the first lists' scripts and objects and off the others'; a missing entry ends the switch.
TEST_F(DebugOverlay, ScriptSwitcherStopsAtAMissingEntry) {
    const Handle<SceneObject> root = Spawn(R"(
children:
  - {name: On, active: false, Label: {}}
  - {name: Off, Label: {}}
)");
    const Handle<SceneObject> on = root->FindChild("On");
    const Handle<SceneObject> off = root->FindChild("Off");
    const Handle<Component> onScript = on->Get<Label>(), offScript = off->Get<Label>();
    // This switcher stands outside the scene, so nothing but the SetScript calls below switches
    // the lists.
    Debug_ScriptSwitcher switcher;
    switcher.m_targetScript_On = {onScript};
    switcher.m_targetObject_On = {on};
    switcher.m_targetScript_Off = {offScript};
    switcher.m_targetObject_Off = {off};
    // The objects begin opposite to the first flag, and true comes again at the end, so a switch
    // is seen in both directions.
    for (const bool flag : {true, false, true}) {
        switcher.SetScript(flag);
        EXPECT_EQ(onScript->IsEnabled(), flag) << flag;
        EXPECT_EQ(on->IsActive(), flag) << flag;
        EXPECT_EQ(offScript->IsEnabled(), !flag) << flag;
        EXPECT_EQ(off->IsActive(), !flag) << flag;
    }

    // The order inside SetScript shows here: the first scripts go off, then the empty handle ends
    // the call. The object once in that list and both entries of the other lists keep what the
    // last flag, true, gave them.
    switcher.m_targetObject_On = {Handle<SceneObject>()};
    switcher.SetScript(false);
    EXPECT_FALSE(onScript->IsEnabled()) << "the entries before the missing one are switched";
    EXPECT_TRUE(on->IsActive());
    EXPECT_FALSE(offScript->IsEnabled()) << "the lists after a missing entry keep their state";
    EXPECT_FALSE(off->IsActive());
}

namespace {

// Fingers that land together in one frame, each somewhere of its own.
void Fingers(int fingers, bool down) {
    // Finger 2 lies at x = 200. Lifting uses the same place as landing, so a finger makes a tap
    // and no drag.
    for (int finger = 0; finger < fingers; ++finger) {
        const Vec2 at(100.0f + 50 * finger, 100);
        down ? Input::FeedTouchDown(finger, at) : Input::FeedTouchUp(finger, at);
    }
}

}  // namespace

// The game's managers, whose input manager counts the fingers on the screen.
class DebugTouches : public GameTest {
protected:
    DebugTouches() {
        Debug_Manager::m_enableDebugDraw = true;
        Debug_Manager::m_forceDebugOff_Log = false;
    }
};

// Four fingers switch the drawing; exactly three switch the scripts, and four do not.
TEST_F(DebugTouches, FourFingersSwitchTheDrawingAndExactlyThreeTheScripts) {
    // The game turns multi-touch off at its start; the fingers are counted with it on.
    System_InputManager::GetInst()->SetMultiTouch(true);
    Spawn("Debug_Manager: {}");
    const Handle<SceneObject> root = Spawn("Debug_ScriptSwitcher: {m_targetScriptFlag: true}\nchildren: [{name: On}]");
    const Handle<Debug_ScriptSwitcher> switcher = root->Get<Debug_ScriptSwitcher>();
    // The list is filled before the first Step, in which the switcher starts and applies its flag.
    switcher->m_targetObject_On = {root->FindChild("On")};
    Step();
    // The rows build on each other, so their order matters. Both begin on; two fingers change
    // nothing, three turn the scripts off, four turn the drawing off, and five turn it on again
    // while the scripts stay off.
    const struct {
        int fingers;
        bool drawing, scripts;
    } cases[] = {{2, true, true}, {3, true, false}, {4, false, false}, {5, true, false}};
    for (const auto& c : cases) {
        Fingers(c.fingers, true);
        Step();
        Fingers(c.fingers, false);
        // The lifted fingers must be taken in before the next row lands, or the counts of two rows
        // could mix.
        Step(2);
        EXPECT_EQ(Debug_Manager::IsDebugDrawOK(), c.drawing) << c.fingers << " fingers";
        EXPECT_EQ(root->FindChild("On")->IsActive(), c.scripts) << c.fingers << " fingers";
    }
}

// F3 slows time to a tenth and F4 speeds it to ten times while held; the counter counts each second's frames but the
// one that completes it.
TEST_F(DebugOverlay, HeldKeysScaleTimeAndEachSecondIsCountedAlike) {
    const Handle<SceneObject> counter =
        Spawn("Debug_FpsCounter: {m_textMeshArray: [L0]}\nchildren: [{name: L0, Label: {}}]");
    Step();
    // The scale has to be back at 1 after each key, or the next key and the counts below would run
    // on scaled time.
    for (const auto& [key, scale] : {std::pair{Key::F3, 0.1f}, std::pair{Key::F4, 10.0f}}) {
        Input::FeedKeyDown(key);
        Step();
        EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), scale);
        Input::FeedKeyUp(key);
        Step();
        EXPECT_FLOAT_EQ(System_TimeManager::GetTimeScale(), 1);
    }
    const auto line = [&] { return std::string(counter->FindChild("L0")->Get<Label>()->text); };
    // Two seconds at normal speed complete the second that the scaled frames fell into, so the
    // text read next comes from an undisturbed one.
    StepSeconds(2.0f);
    const std::string first = line();
    EXPECT_EQ(first, "29/60f");
    for (int second = 0; second < 3; ++second) {
        StepSeconds(1.0f);
        EXPECT_EQ(line(), first) << "second " << second;
    }
}
