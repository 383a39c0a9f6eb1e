// Tween: moves one value of an object between two ends. Enabled means running: one that is enabled in its template
// plays as soon as its object is active, and it disables itself at its end.
#pragma once

#include "engine/animation/easing.h"
#include "engine/base/handler_list.h"
#include "engine/scene/component.h"

NAMED_ENUM(TweenStyle, Once, Loop, PingPong)

class Tween : public Component {
public:
    // What it moves; its own object when unset.
    Handle<SceneObject> target;
    int group = 0;
    // Waited before a play in either direction.
    float delay = 0;
    float duration = 1;
    Ease ease = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = true;

    // Never inside the call that started the play. `onReversed` fires after `onFinished`, for a backward play only.
    HandlerList<> onFinished;
    HandlerList<> onReversed;

    // Goes on from where it stands.
    void Play(bool forward = true);
    // From the beginning of that direction.
    void Restart(bool forward = true);
    bool IsForward() const { return m_forward; }
    void SetForward(bool forward) { m_forward = forward; }

    // 0 at `from` and 1 at `to`.
    float Factor() const { return m_factor; }
    // Moves there and shows it, running or not.
    void SetFactor(float factor);
    // The same, for the beginning of the current direction.
    void ResetToBeginning();
    // Shows the value at that factor without moving there.
    void Sample(float factor);

protected:
    // `amount` is eased, and may leave 0..1.
    virtual void Apply(SceneObject& object, float amount) = 0;
    SceneObject& Subject() const { return *(target ? target : Object()); }

    void OnStart() override { Sample(m_factor); }
    void OnAnimate() override;

private:
    void Finish();

    float m_factor = 0;
    bool m_forward = true;
    float m_waited = 0;
};

// The local position. A docked widget keeps its place only if the tween moves a child of it.
class PositionTween : public Tween {
public:
    Vec3 from{0}, to{0};

protected:
    void Apply(SceneObject& object, float amount) override;
};

class ScaleTween : public Tween {
public:
    Vec3 from{1}, to{1};

protected:
    void Apply(SceneObject& object, float amount) override;
};

// In Euler degrees, so it can make whole turns.
class RotationTween : public Tween {
public:
    Vec3 from{0}, to{0};

protected:
    void Apply(SceneObject& object, float amount) override;
};

// The alpha of the object's panel, or else of its widget.
class AlphaTween : public Tween {
public:
    float from = 0, to = 1;

protected:
    void Apply(SceneObject& object, float amount) override;
};

// The colour of the object's widget.
class ColorTween : public Tween {
public:
    Color from, to;

protected:
    void Apply(SceneObject& object, float amount) override;
};

// The height of the object's widget. A table above it is laid out again as it grows.
class HeightTween : public Tween {
public:
    float from = 0, to = 0;

protected:
    void Apply(SceneObject& object, float amount) override;
};
