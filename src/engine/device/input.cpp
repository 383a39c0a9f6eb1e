/*
 * Turns queued device events into one steady picture of the input for each frame. The Feed
 * functions only append to the queue; TakeSnapshot ages last frame's touches, clears what lasts a
 * single frame and applies events from the front until one has to wait. The wheel's pinch comes
 * last, since it may only begin when no finger is listed. All of it lives in g_input, which the
 * query functions read directly, while switches such as multi-touch and text entry act on it at
 * once.
 */
#include "engine/device/input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/device/screen.h"
#include "engine/scene/frame.h"

namespace {

struct Event {
    enum class Kind { TouchDown, TouchMove, TouchUp, Wheel, KeyDown, KeyUp, Text, Composition };

    // Decides which of the other fields count; the rest keep their defaults.
    Kind kind;
    int fingerId = 0;
    Vec2 position{0};
    float notches = 0;
    Key key = Key::None;
    std::string text;
};

using KeySet = std::bitset<static_cast<size_t>(Key::None) + 1>;

// Two made-up fingers that spread or close around the pointer while the wheel turns.
class WheelPinch {
public:
    bool IsActive() const { return m_active; }

    void Update(float notches, Vec2 pointer, std::vector<Touch>& touches) {
        // The notches that start a pinch stay pending, so its first frame shows the fingers
        // landing and the next one shows them move.
        m_pendingNotches += notches;
        if (!m_active) {
            if (m_pendingNotches == 0) return;
            m_active = true;
            m_center = pointer;
            m_reach = Screen::Height() * kFirstReach;
            m_idleFrames = 0;
            touches = {{0, TouchPhase::Began, Place(-1)}, {1, TouchPhase::Began, Place(1)}};
        } else if (m_pendingNotches != 0) {
            // With a first reach of 100 pixels, two notches give 100 * 1.15^2 = 132.25, and two
            // notches back return it to 100.
            m_reach *= std::pow(kGrowthPerNotch, m_pendingNotches);
            m_pendingNotches = 0;
            m_idleFrames = 0;
            // While a pinch is active the list holds its two fingers alone, because ApplyTouch
            // lets no other finger in.
            for (Touch& touch : touches) {
                const Vec2 position = Place(touch.fingerId == 0 ? -1 : 1);
                touch = {touch.fingerId, TouchPhase::Moved, position, position - touch.position};
            }
        } else if (++m_idleFrames > kFramesHeld) {
            // Five frames without a turn keep the fingers down; the sixth ends the pinch.
            Cancel(touches);
        }
    }

    void Cancel(std::vector<Touch>& touches) {
        // The fingers stay listed as Canceled for this frame, and the next snapshot removes them.
        // Pending notches are dropped with the rest of the state.
        for (Touch& touch : touches) touch.phase = TouchPhase::Canceled;
        *this = {};
    }

private:
    static constexpr float kFirstReach = 0.1f;
    static constexpr float kGrowthPerNotch = 1.15f;
    static constexpr int kFramesHeld = 5;

    // The center stays where the wheel first turned, even if the pointer moves on during the
    // pinch.
    Vec2 Place(float side) const { return m_center + Vec2(side * m_reach, 0); }

    bool m_active = false;
    float m_pendingNotches = 0;
    Vec2 m_center{0};
    float m_reach = 0;
    int m_idleFrames = 0;
};

// The wheel, pressed, released and keystrokes start afresh with each snapshot. The held keys, the
// pointer and the composition carry over, as does whatever is still queued.
struct InputState {
    std::deque<Event> queue;
    std::vector<Touch> touches;
    bool multiTouch = true;
    WheelPinch pinch;
    float wheel = 0;
    Vec2 pointer{0};
    KeySet held, pressed, released;
    bool textEntry = false;
    Rect textField;
    std::vector<Keystroke> keystrokes;
    std::string composition;
};

InputState g_input;

// Each Apply gives false for an event that has to wait for the next frame, or this one would hide a change.
bool ApplyTouch(const Event& event) {
    g_input.pointer = event.position;
    // Moves and releases are swallowed during a pinch. A press ends the pinch and waits a frame,
    // since its finger may have the same id as one of the pinch's, 0 or 1.
    if (g_input.pinch.IsActive()) {
        if (event.kind != Event::Kind::TouchDown) return true;
        g_input.pinch.Cancel(g_input.touches);
        return false;
    }

    const auto touch = std::ranges::find(g_input.touches, event.fingerId, &Touch::fingerId);
    if (touch == g_input.touches.end()) {
        // A finger that is not listed can only begin with a press; the moves and release of one
        // that was turned away end here.
        if (event.kind != Event::Kind::TouchDown) return true;
        if (g_input.multiTouch || g_input.touches.empty()) {
            g_input.touches.push_back({event.fingerId, TouchPhase::Began, event.position});
            return true;
        }
        // With multi-touch off, a second finger is dropped while the first is down, but waits if
        // the first lifted in this frame, as the place is free in the next.
        return !g_input.touches.front().IsLifted();
    }

    // A new press of a finger that lifted in this frame waits until the lift has been seen; a
    // stray move or release is dropped.
    if (touch->IsLifted()) return event.kind != Event::Kind::TouchDown;
    // A press and release fed together thus show as Began in one frame and Ended in the next.
    if (touch->phase == TouchPhase::Began) return false;
    // A press on a finger that is still down means that its release went missing: that touch ends without a click,
    // and the press begins a touch of its own in the next frame, where as a move it would have swallowed the tap.
    if (event.kind == Event::Kind::TouchDown) {
        touch->phase = TouchPhase::Canceled;
        return false;
    }
    // A move to the same place leaves the touch Stationary, and a release overrides Moved.
    if (event.position != touch->position) touch->phase = TouchPhase::Moved;
    if (event.kind == Event::Kind::TouchUp) touch->phase = TouchPhase::Ended;
    // Several moves in a frame add up: from x = 10 to 14 and then 11, the delta is 4 - 3 = 1.
    touch->delta += event.position - touch->position;
    touch->position = event.position;
    return true;
}

bool ApplyKey(const Event& event) {
    const auto index = static_cast<size_t>(event.key);
    if (event.kind == Event::Kind::KeyUp) {
        // Only a held key can be released, so a stray release reports nothing. A key that goes
        // down and up in one frame is both pressed and released, yet not held.
        if (g_input.held[index]) g_input.released.set(index);
        g_input.held.reset(index);
        return true;
    }
    if (!g_input.held[index]) {
        // Pressed and let go within this frame already: a second press would be lost in the same
        // bit, so it waits.
        if (g_input.pressed[index]) return false;
        g_input.pressed.set(index);
    }
    g_input.held.set(index);
    // This relies on the order of Key: the editing keys are those after Back up to Paste. Repeats
    // of a held key come through here too, without counting as pressed again.
    const bool edits = event.key != Key::Back && event.key <= Key::Paste;
    if (edits && g_input.textEntry) g_input.keystrokes.push_back({.key = event.key});
    return true;
}

bool Apply(const Event& event) {
    switch (event.kind) {
        case Event::Kind::TouchDown:
        case Event::Kind::TouchMove:
        case Event::Kind::TouchUp: return ApplyTouch(event);
        case Event::Kind::KeyDown:
        case Event::Kind::KeyUp: return ApplyKey(event);
        case Event::Kind::Wheel:
            g_input.wheel += event.notches;
            g_input.pointer = event.position;
            break;
        case Event::Kind::Text:
            // Committed text takes the place of the composition it came from.
            g_input.composition.clear();
            if (g_input.textEntry) g_input.keystrokes.push_back({.text = event.text});
            break;
        case Event::Kind::Composition:
            if (g_input.textEntry) g_input.composition = event.text;
            break;
    }
    return true;
}

// An event that has to wait holds back all those behind it, so the order in which they were fed
// survives across frames.
void TakeSnapshot() {
    std::erase_if(g_input.touches, [](const Touch& touch) { return touch.IsLifted(); });
    // Naming only the id, phase and position sets the delta back to zero.
    for (Touch& touch : g_input.touches) touch = {touch.fingerId, TouchPhase::Stationary, touch.position};
    g_input.wheel = 0;
    g_input.pressed.reset();
    g_input.released.reset();
    g_input.keystrokes.clear();

    while (!g_input.queue.empty() && Apply(g_input.queue.front())) g_input.queue.pop_front();

    // A pinch that is under way is carried to its end even if multi-touch was switched off
    // meanwhile.
    if (g_input.pinch.IsActive() || (g_input.multiTouch && g_input.touches.empty())) {
        g_input.pinch.Update(g_input.wheel, g_input.pointer, g_input.touches);
    }
}

// Ahead of whoever routes touches in the same phase.
const FrameTask s_snapshot(FrameTask::Input, &TakeSnapshot, -100);

// Opposite keys held together cancel out to 0, and both keys of one side still count as 1.
float KeyAxis(Key less, Key lessToo, Key more, Key moreToo) {
    return (Input::IsKeyHeld(more) || Input::IsKeyHeld(moreToo)) -
           (Input::IsKeyHeld(less) || Input::IsKeyHeld(lessToo));
}

}  // namespace

namespace Input {

std::span<const Touch> Touches() {
    return g_input.touches;
}
int TouchCount() {
    return static_cast<int>(g_input.touches.size());
}

bool IsMultiTouchEnabled() {
    return g_input.multiTouch;
}
void SetMultiTouchEnabled(bool enabled) {
    // Fingers that are already down stay listed; the switch only affects later presses.
    g_input.multiTouch = enabled;
}

bool IsKeyHeld(Key key) {
    return g_input.held[static_cast<size_t>(key)];
}
bool WasKeyPressed(Key key) {
    return g_input.pressed[static_cast<size_t>(key)];
}
bool WasKeyReleased(Key key) {
    return g_input.released[static_cast<size_t>(key)];
}

float Wheel() {
    return g_input.wheel;
}
Vec2 PointerPosition() {
    return g_input.pointer;
}

float RawAxis(std::string_view name) {
    constexpr float kAxisPerNotch = 0.1f;
    if (name == "Horizontal") return KeyAxis(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return KeyAxis(Key::Down, Key::S, Key::Up, Key::W);
    if (name == "Mouse ScrollWheel") return g_input.wheel * kAxisPerNotch;
    return 0;
}

void BeginTextEntry(const Rect& field) {
    // This is checked when an event is applied, not when it is fed, so text still in the queue
    // counts as typed into the field.
    g_input.textEntry = true;
    g_input.textField = field;
}

void EndTextEntry() {
    g_input.textEntry = false;
    g_input.composition.clear();
}

bool IsTextEntryActive() {
    return g_input.textEntry;
}
Rect TextEntryField() {
    return g_input.textField;
}
std::span<const Keystroke> Keystrokes() {
    return g_input.keystrokes;
}
const std::string& Composition() {
    return g_input.composition;
}

void FeedTouchDown(int fingerId, Vec2 position) {
    g_input.queue.push_back({Event::Kind::TouchDown, fingerId, position});
}
void FeedTouchMove(int fingerId, Vec2 position) {
    g_input.queue.push_back({Event::Kind::TouchMove, fingerId, position});
}
void FeedTouchUp(int fingerId, Vec2 position) {
    g_input.queue.push_back({Event::Kind::TouchUp, fingerId, position});
}

void FeedWheel(float notches, Vec2 position) {
    g_input.queue.push_back({.kind = Event::Kind::Wheel, .position = position, .notches = notches});
}

void FeedKeyDown(Key key) {
    g_input.queue.push_back({.kind = Event::Kind::KeyDown, .key = key});
}
void FeedKeyUp(Key key) {
    g_input.queue.push_back({.kind = Event::Kind::KeyUp, .key = key});
}
void FeedText(std::string_view text) {
    g_input.queue.push_back({.kind = Event::Kind::Text, .text = std::string(text)});
}

void FeedComposition(std::string_view text) {
    g_input.queue.push_back({.kind = Event::Kind::Composition, .text = std::string(text)});
}

void Reset() {
    g_input = {};
}

}  // namespace Input
