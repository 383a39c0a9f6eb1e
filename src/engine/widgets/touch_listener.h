// TouchListener: a second base for components that react to touches on their object's collider.
//
//   class Swipe : public Component, public TouchListener { void OnDrag(Vec2 delta) override; };
//
// A touch goes: OnSelect(false) on the object that had the focus, OnSelect(true), OnPress(true); then either
// OnPress(false) and OnClick, or OnDragStart, OnDrag..., OnDragEnd and OnPress(false). Only enabled components on
// active objects hear anything, except that one which heard a press also hears its release.
// UiCamera::CurrentTouch() tells more about the touch.
#pragma once

#include "engine/base/math.h"

class TouchListener {
public:
    virtual void OnPress(bool pressed) {}
    virtual void OnClick() {}
    virtual void OnDragStart() {}
    // In screen pixels.
    virtual void OnDrag(Vec2 delta) {}
    virtual void OnDragEnd() {}
    // The object got or lost the focus.
    virtual void OnSelect(bool selected) {}
    // Mouse wheel notches, positive away from the player.
    virtual void OnWheel(float notches) {}

    // True to hear also the presses, drags and wheel turns on objects further down, as a scroll view does.
    virtual bool HearsDescendants() const { return false; }
    // True to keep those from the listeners further up, as a slider does.
    virtual bool KeepsTouch() const { return false; }

protected:
    ~TouchListener() = default;
};
