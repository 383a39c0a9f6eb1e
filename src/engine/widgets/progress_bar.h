// ProgressBar shows a value from 0 to 1, Slider lets the player set it, and ScrollBar adds a handle of variable size.
#pragma once

#include "engine/base/fields.h"
#include "engine/widgets/toggle.h"

class Widget;

NAMED_ENUM(BarDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class ProgressBar : public Component {
public:
    // The track, and the image that is filled up to the value.
    Handle<Widget> background;
    Handle<Widget> foreground;
    // Travels along the foreground, or along the track when there is none.
    Handle<SceneObject> thumb;
    BarDirection direction = BarDirection::LeftToRight;
    // Above 1: the number of values that it can take.
    int steps = 0;
    // Fires only when the value changes.
    HandlerList<> onChange;

    float Value() const { return value; }
    void SetValue(float newValue, Notify notify = Notify::Yes);

    // That of the track, which fades the parts below it.
    float Alpha() const;
    void SetAlpha(float alpha);

protected:
    virtual void Show();
    // 0 for x and 1 for y.
    int AxisIndex() const;
    bool IsInverted() const;
    // Turns a value into a fraction from the left or the bottom, and back.
    float Oriented(float fraction) const { return IsInverted() ? 1 - fraction : fraction; }
    void PlaceAlong(SceneObject& object, const Widget& track, float fraction) const;
    Handle<Widget> Travel() const { return foreground ? foreground : background; }

    void OnEnable() override { Show(); }
    void OnLateUpdate() override { Show(); }

private:
    float value = 0;
};

// Takes the touches on its own collider and on those below it.
class Slider : public ProgressBar, public TouchListener {
public:
    // The finger has let go.
    HandlerList<> onDragFinished;

    bool IsHeld() const { return m_held; }

protected:
    virtual void Grab() {}
    virtual float ValueAtTouch() const;
    // Where the touch lies along that widget, from its left or bottom side.
    float TouchFraction(const Widget& along) const;

private:
    void OnPress(bool pressed) override;
    void OnDrag(Vec2) override { SetValue(ValueAtTouch()); }
    bool HearsDescendants() const override { return true; }
    bool KeepsTouch() const override { return true; }

    bool m_held = false;
};

// Its foreground is the handle, a child of the track.
class ScrollBar : public Slider {
public:
    // The handle's share of the track.
    float barSize = 1;
    float minLength = 32;

protected:
    void Show() override;
    void Grab() override;
    float ValueAtTouch() const override;

private:
    float HandleShare() const;
    float HandleCenter() const;

    float m_grabbedAt = 0;  // from the handle's centre, as a share of the track
};
