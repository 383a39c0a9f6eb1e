/*
 * Drives the widgets with made-up touches and keys, on scenes written as text, and checks what
 * they report and what a hit test finds. What the recorders hear, and the words that templates
 * bind to Note, go in order into one shared string; taking it empties it, so an expectation covers
 * only what came since the last take. Tap, Drag and Type find their target and play the input out,
 * while the Input::Feed calls only put events in, which a later Step lets the widgets see.
 */
#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/ui_camera.h"
#include "support/ui_fixture.h"

using namespace UiDriver;

// Notes what it hears, and what templates bind to Note.
class TouchRecorder : public Component, public TouchListener {
public:
    // Reading also clears, so a test that takes twice in a row finds nothing the second time.
    static std::string Take() { return std::exchange(s_heard, ""); }
    // The space after each entry is why the expected strings end in one, as in "go go ".
    void Note(std::string what) { s_heard += what + " "; }

    bool hearsDescendants = false;
    Vec2 dragged{0};

private:
    // A recorder that hears its descendants notes their events under its own name, so a press on A
    // inside List gives "A.press List.press ".
    void OnPress(bool pressed) override { Note(Name() + (pressed ? ".press" : ".release")); }
    void OnClick() override { Note(Name() + ".click"); }
    void OnDragStart() override { Note(Name() + ".start"); }
    // Adds up without a note, so the heard string does not depend on how many steps a drag is
    // split into.
    void OnDrag(Vec2 delta) override { dragged += delta; }
    void OnDragEnd() override { Note(Name() + ".end"); }
    bool HearsDescendants() const override { return hearsDescendants; }

    // Static, so that the events of several recorders keep their order relative to each other.
    static inline std::string s_heard;
};
// Lets the scene texts set hearsDescendants and name Note as the target of a callback.
COMPONENT(TouchRecorder, Component, FIELDS(hearsDescendants), METHODS(Note))

namespace {

// Starts with nothing heard: what an earlier test left, which said more as its objects went, is not this one's.
class RecorderTest : public UiTest {
protected:
    // A base is constructed before the members of a derived fixture, so this clears the string
    // before TextInputTest builds its scene.
    RecorderTest() { TouchRecorder::Take(); }
};

class TouchTest : public RecorderTest {
protected:
    static std::string NameAt(Vec2 point) {
        // The point counts from the middle of the screen, so {0, 0} is the centre. Where nothing
        // is hit the name is empty.
        const Handle<SceneObject> hit = UiCamera::HitTest(Screen::Size() / 2.0f + point).object;
        return hit ? hit->Name() : "";
    }
};

TEST_F(TouchTest, ReleaseComesBeforeClickAndADragCancelsTheClick) {
    Show(
        "{name: List, TouchRecorder: {hearsDescendants: true}, children: [{use: kit/Button, name: A, TouchRecorder: "
        "{}}]}");
    Tap("A");
    EXPECT_EQ(TouchRecorder::Take(), "A.press List.press A.release List.release A.click ");
    // A move of 5 is still a tap, while the 40 below becomes a drag, which ends before the release
    // and leaves no click.
    Drag("A", {5, 0});
    EXPECT_TRUE(TouchRecorder::Take().ends_with("A.click "));
    Drag("A", {40, 0});
    EXPECT_EQ(TouchRecorder::Take(), "A.press List.press A.start List.start A.end List.end A.release List.release ");
    // The sum is 40 and not 45, as the earlier move of 5 never became a drag and so gave no delta.
    EXPECT_NEAR(Named<TouchRecorder>("A")->dragged.x, 40, 0.01f);
}

// Depth orders widgets within their panel first: Sheet has depth 99, yet its panel Back lies
// behind Front at 5. Each change further down takes away what was hit before, so the order of the
// checks matters.
TEST_F(TouchTest, HitsWhatIsDrawnInFront) {
    Show(R"(
children:
  - name: Front
    Panel: {depth: 5}
    children:
      - {use: kit/Window, name: Frame}
      - {name: List, Panel: {clip: true, size: [100, 100]}, children: [{use: kit/Row, name: Row}]}
      - {use: kit/Button, name: Later, at: [0, -60]}
  - {name: Back, Panel: {}, children: [{use: kit/Blocker, name: Sheet, depth: 99}]}
)");
    EXPECT_EQ(NameAt({0, 0}), "Row");
    EXPECT_EQ(NameAt({80, 0}), "Frame") << "the row is clipped there";
    EXPECT_EQ(NameAt({0, -35}), "Later");
    EXPECT_EQ(NameAt({500, 0}), "Sheet");

    // Once List is independent it no longer takes its place within Front, and Frame is hit at the
    // centre instead of the row.
    Named<Panel>("List")->independent = true;
    EXPECT_EQ(NameAt({0, 0}), "Frame");
    // A panel that is wholly transparent takes no touch, nor does what it holds, so the hit falls
    // through to Sheet.
    Named<Panel>("Front")->alpha = 0;
    EXPECT_EQ(NameAt({0, 0}), "Sheet");
    // With only this bit in its mask the camera passes over all these objects, Sheet included.
    m_root->GetInChildren<Camera>()->SetEventMask(1 << 22);
    EXPECT_EQ(NameAt({0, 0}), "");
}

// A round button's name plate hangs half below it: a tap on the plate's lower half, where a player reads its name,
// clicks the button, and one below the plate reaches what is behind.
TEST_F(TouchTest, AButtonTakesATapOnTheFootOfItsNamePlate) {
    Show("{TouchRecorder: {}, children: [{use: kit/MenuButton, text: メニュー, onClick: Note(go)}]}");
    // Tap also takes a point written as "x,y". The last one, 70 below the middle, misses the
    // plate, so nothing is heard.
    for (const auto& [point, heard] : {std::pair{"0,0", "go "}, {"0,-58", "go "}, {"40,-61", "go "}, {"0,-70", ""}}) {
        Tap(point);
        EXPECT_EQ(TouchRecorder::Take(), heard) << point;
    }
}

// The two switches differ in looks: a disabled button keeps its white tint, one that is not
// interactable is dimmed.
TEST_F(TouchTest, EitherSwitchStopsAButton) {
    const Handle<Button> button =
        Show("{TouchRecorder: {}, children: [{use: kit/Button, onClick: Note(go)}]}")->GetInChildren<Button>();
    const auto tapResult = [] {
        Tap("0,0");
        return TouchRecorder::Take();
    };
    EXPECT_EQ(tapResult(), "go ");
    button->SetEnabled(false);
    EXPECT_EQ(tapResult(), "");
    EXPECT_EQ(button->Tint(), Color::White());
    // Set before the button is enabled again, so that this switch alone stops the next tap.
    button->interactable = false;
    button->SetEnabled(true);
    EXPECT_EQ(tapResult(), "");
    EXPECT_LT(button->Tint().r, 0.7f);
    button->interactable = true;
    EXPECT_EQ(tapResult(), "go ");
}

// A quick mouse sends the move onto the button, the press and the release between two frames, twice for a double click.
TEST_F(TouchTest, AClickWithinOneFrameStillClicks) {
    Show("{TouchRecorder: {}, children: [{use: kit/Button, onClick: Note(go)}]}");
    const Vec2 middle = Screen::Size() / 2.0f;
    for (const int clicks : {1, 2}) {
        // Starts away from the button, so that the second move is what brings the pointer onto it.
        Input::FeedTouchMove(0, middle + Vec2(300, 200));
        Input::FeedTouchMove(0, middle);
        for (int click = 0; click < clicks; ++click) {
            Input::FeedTouchDown(0, middle);
            Input::FeedTouchUp(0, middle);
        }
        // Three frames for one click and five for two: one for each press and release, and one
        // over.
        Step(2 * clicks + 1);
        EXPECT_EQ(TouchRecorder::Take(), clicks == 1 ? "go " : "go go ") << clicks;
    }
}

// A release that never came costs no tap: the next press on the button clicks it, and the touch that was left down
// clicks nothing where it lay.
TEST_F(TouchTest, APressAfterALostReleaseStillClicks) {
    Show(
        "{TouchRecorder: {}, children: [{use: kit/Button, name: L, at: [-300, 0], onClick: Note(left)}, "
        "{use: kit/Button, name: R, at: [300, 0], onClick: Note(right)}]}");
    const Vec2 middle = Screen::Size() / 2.0f;
    // Halfway between the middle and either edge: on a screen 1200 wide, x is 300 and 900. The
    // asserts below make sure that these points really lie on the buttons.
    const Vec2 left = middle - Vec2(middle.x / 2, 0), right = middle + Vec2(middle.x / 2, 0);
    ASSERT_EQ(NameAt(left - middle), "L");
    ASSERT_EQ(NameAt(right - middle), "R");
    Input::FeedTouchDown(0, left);
    Step(3);
    // The same touch goes on to the other button and is pressed again with no release between, as
    // if that had been lost.
    Input::FeedTouchMove(0, right);
    Input::FeedTouchDown(0, right);
    Input::FeedTouchUp(0, right);
    Step(4);
    EXPECT_EQ(TouchRecorder::Take(), "right ");
    ASSERT_EQ(Input::TouchCount(), 0);
}

TEST_F(TouchTest, NoClickReachesWhatWasCoveredOrDestroyedWhileHeld) {
    for (const bool destroys : {false, true}) {
        const Handle<SceneObject> screen =
            Show("{TouchRecorder: {}, children: [{use: kit/Button, onClick: Note(go)}]}");
        Input::FeedTouchDown(0, Screen::Size() / 2.0f);
        // The button must have taken the press before it is covered or destroyed, or the release
        // would have nothing to click.
        Step(2);
        if (destroys)
            Destroy(screen);
        else
            Resources::Instantiate("kit/Dimmer", screen);
        Step();
        Input::FeedTouchUp(0, Screen::Size() / 2.0f);
        Step(2);
        EXPECT_EQ(TouchRecorder::Take(), "");
    }
}

// A is on from the start, so tapping it changes nothing and reports nothing. Tapping B then gives
// "A B ": A goes off first, then B comes on. The group holds although B has another parent. C has
// no group and simply flips, on and off again.
TEST_F(TouchTest, TogglesOfAGroupExcludeEachOtherAndReportOnlyChanges) {
    const Handle<SceneObject> screen = Show(R"(
TouchRecorder: {}
children:
  - {use: kit/Tab, name: A, at: [-200, 0], group: 4, value: true, onChange: Note(A)}
  - {children: [{use: kit/Tab, name: B, group: 4, onChange: Note(B)}]}
  - {use: kit/Check, name: C, at: [250, 0], onChange: Note(C)}
)");
    Tap("A");
    Tap("B");
    EXPECT_EQ(TouchRecorder::Take(), "A B ");
    EXPECT_EQ(Toggle::ActiveInGroup(4), Named<Toggle>("B"));
    EXPECT_TRUE(IsShown("B/On") && !IsShown("A/On"));
    Tap("C");
    Tap("C");
    EXPECT_EQ(TouchRecorder::Take(), "C C ");

    // A hidden copy is a group of its own.
    const Handle<SceneObject> copy = Instantiate(screen, m_root);
    copy->SetActive(false);
    // Turns off only the B beside it in the copy; the B on the screen stays on. Notify::No keeps
    // the change from the recorder.
    copy->FindDescendant("A")->Get<Toggle>()->SetValue(true, Notify::No);
    EXPECT_FALSE(copy->FindDescendant("B")->Get<Toggle>()->Value());
    EXPECT_TRUE(Named<Toggle>("B")->Value());
    EXPECT_EQ(TouchRecorder::Take(), "");
}

class TextInputTest : public RecorderTest {
protected:
    // The field notes "submit" when its text is handed in and "left" when it loses the focus, so
    // their order can be checked.
    Handle<TextInput> m_input = Show(R"(
TouchRecorder: {}
children:
  - {use: kit/TextField, name: Field, placeholder: 名前, characterLimit: 5, onSubmit: Note(submit), EventTrigger: {onDeselect: Note(left)}}
  - {use: kit/Button, name: OK, at: [0, -100], onClick: Note(ok)}
)")
                                    ->GetInChildren<TextInput>();
};

TEST_F(TextInputTest, EditsByCharactersWithinTheLimit) {
    Tap("名前");
    // The backspace takes う, then え, [ and b fill the limit of five, and the last bracket is
    // dropped.
    Type("あいう\bえ[b]");
    EXPECT_EQ(m_input->Value(), "あいえ[b");
    Input::FeedKeyDown(Key::Home);
    Input::FeedKeyDown(Key::Delete);
    Input::FeedText("亜");
    // Text still being composed is shown at the caret, here after 亜, but is not part of the value,
    // so six characters show while the value keeps its five.
    Input::FeedComposition("か");
    Step();
    EXPECT_EQ(m_input->Value(), "亜いえ[b");
    EXPECT_TRUE(IsShown("亜かいえ[b"));

    m_input->digitsOnly = true;
    // SetValue filters as well: the letter and the line break go, and the full-width ２ becomes a
    // plain 2.
    m_input->SetValue("1a２\n3");
    EXPECT_EQ(m_input->Value(), "123");
}

// Ctrl+A selects the whole text, shown under a band, and what is typed or erased next replaces it; a move of the caret
// lets it go.
TEST_F(TextInputTest, AllSelectedIsReplacedByTheNextEdit) {
    Tap("名前");
    Type("あいう");
    const auto selectAll = [] {
        Input::FeedKeyDown(Key::SelectAll);
        Step();
        Input::FeedKeyUp(Key::SelectAll);
    };
    selectAll();
    EXPECT_TRUE(m_input->IsAllSelected());
    EXPECT_TRUE(m_input->selection->Object()->IsActive());
    EXPECT_GT(m_input->selection->Width(), 30.f);
    // The band takes the place of the caret while everything is selected.
    EXPECT_FALSE(m_input->caret->Object()->IsActive());
    Type("え");
    EXPECT_EQ(m_input->Value(), "え");
    EXPECT_FALSE(m_input->selection->Object()->IsActive());
    selectAll();
    Type("\b");
    EXPECT_EQ(m_input->Value(), "");
    Type("お");
    selectAll();
    // End drops the selection and leaves the caret behind お, so か is added rather than replacing
    // it.
    Input::FeedKeyDown(Key::End);
    Step();
    Type("か");
    EXPECT_EQ(m_input->Value(), "おか");
}

TEST_F(TextInputTest, LosesTheFocusAfterSubmitAndBeforeAClickElsewhere) {
    Tap("Field");
    Type("\n");
    EXPECT_EQ(TouchRecorder::Take(), "submit left ");
    EXPECT_TRUE(IsShown("名前"));
    Tap("Field");
    Tap("OK");
    // Nothing was typed this time, so leaving the field submits nothing.
    EXPECT_EQ(TouchRecorder::Take(), "left ok ");
    // What was typed counts when a tap elsewhere ends the typing, and only once.
    Tap("Field");
    Type("ユイ");
    Tap("OK");
    EXPECT_EQ(TouchRecorder::Take(), "submit left ok ");
    EXPECT_EQ(m_input->Value(), "ユイ");
    // A field that is switched off keeps its text without submitting it.
    Tap("Field");
    Type("ナ");
    m_input->Object()->SetActive(false);
    Step();
    EXPECT_EQ(TouchRecorder::Take(), "");
    EXPECT_FALSE(m_input->HasFocus());
    m_input->Object()->SetActive(true);
    Tap("Field");
    // The field goes while it has the focus, and must still end the text entry on its way out.
    Destroy(m_input->Object());
    EXPECT_FALSE(Input::IsTextEntryActive());
}

TEST_F(TextInputTest, PassesTheFocusOnWithoutItsKeystrokes) {
    const Handle<TextInput> next = Show("{use: kit/TextField, at: [0, 100]}")->Get<TextInput>();
    // The focus moves during the submit itself, in the same step that brings あ and Enter; the next
    // field must take neither of them.
    m_input->onSubmit.Add({next, &TextInput::Focus});
    Tap("Field");
    Input::FeedText("あ");
    Input::FeedKeyDown(Key::Enter);
    Step();
    EXPECT_EQ(m_input->Value(), "あ");
    EXPECT_EQ(next->Value(), "");
    EXPECT_TRUE(next->HasFocus());
    Type("い");
    EXPECT_EQ(next->Value(), "い");
}

TEST_F(TouchTest, TheDriverTapsOnlyWhatAPlayerCould) {
    const Handle<SceneObject> screen = Show(R"(
TouchRecorder: {}
children:
  - {use: kit/Button, text: 決定, onClick: Note(button)}
  - {use: kit/Dialog, title: 決定, at: [0, 0]}
)");
    // A text must match as a whole unless a star stands for the rest.
    EXPECT_TRUE(IsShown("決*"));
    EXPECT_FALSE(IsShown("決"));
    // The dialog lies over the button, so the driver refuses the tap rather than reaching through.
    EXPECT_THROW(Tap("決定", 1), std::runtime_error);
    Destroy(screen->Child(1));
    Tap("決定");
    EXPECT_EQ(TouchRecorder::Take(), "button ");
    EXPECT_THROW(Gone("決定", 1), std::runtime_error);

    Monkey(300, 1);
    // Monkey is given no target, so this asks only that something was heard, not what.
    EXPECT_NE(TouchRecorder::Take(), "");
}

}  // namespace
