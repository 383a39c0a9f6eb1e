// Touches, keys and typed text, as one snapshot per frame. The device reports as a phone: the mouse is
// finger 0, the wheel a pinch, Escape the back key.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/base/math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};  // Screen pixels from the bottom left.
    Vec2 delta{0};     // Since the previous frame.

    bool IsLifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

enum class Key {
    Back,
    Enter,
    Backspace,
    Delete,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    SelectAll,
    Paste,
    LeftShift,
    W,
    A,
    S,
    D,
    // The development tools' keys.
    F1,
    F2,
    F3,
    F4,
    F9,
    None
};

// One step of text entry: committed text, or an editing key (key repeats included).
struct Keystroke {
    std::string text;
    Key key = Key::None;
};

namespace Input {

// This frame's touches in landing order. A finger is listed for one last frame when it lifts, and never
// lands and lifts in the same frame.
std::span<const Touch> Touches();
int TouchCount();

// While off, only the first finger down is reported. While on, the wheel also plays a two-finger pinch,
// whose fingers end as Canceled.
bool IsMultiTouchEnabled();
void SetMultiTouchEnabled(bool enabled);

bool IsKeyHeld(Key key);
bool WasKeyPressed(Key key);
bool WasKeyReleased(Key key);

// Notches turned this frame, positive away from the player, and where the pointer was last seen.
float Wheel();
Vec2 PointerPosition();

// "Horizontal" and "Vertical" (arrows or WASD: -1, 0 or 1) and "Mouse ScrollWheel" (0.1 a notch).
float RawAxis(std::string_view name);

// Switches the input method on; its candidate list opens beside `field` (screen pixels).
void BeginTextEntry(const Rect& field);
void EndTextEntry();
bool IsTextEntryActive();
Rect TextEntryField();
// What was typed this frame, in order, and the input method's text that is not committed yet.
std::span<const Keystroke> Keystrokes();
const std::string& Composition();

// The one way in, for the window and for play-throughs alike. What is fed shows from the next frame on.
void FeedTouchDown(int fingerId, Vec2 position);
void FeedTouchMove(int fingerId, Vec2 position);
void FeedTouchUp(int fingerId, Vec2 position);
void FeedWheel(float notches, Vec2 position);
void FeedKeyDown(Key key);
void FeedKeyUp(Key key);
void FeedText(std::string_view text);
void FeedComposition(std::string_view text);

// Forgets every finger, key and event not yet seen and ends text entry, with multi-touch on: the device as the
// program found it at its start.
void Reset();

}  // namespace Input
