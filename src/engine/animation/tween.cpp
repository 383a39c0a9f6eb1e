/*
 * Advances a running tween by each frame's time and writes the eased result to its subject.
 * OnAnimate uses up the delay, moves the factor in the current direction and, at an end, finishes,
 * wraps or turns round. SetFactor stores the factor and passes it through Sample to the subclass's
 * Apply. The enabled flag is the running state: Play sets it and Finish clears it.
 */
#include "engine/animation/tween.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget.h"

COMPONENT(Tween, Component,
          FIELDS(target, group, delay, duration, ease, style, ignoreTimeScale, onFinished, onReversed, m_factor,
                 m_forward),
          METHODS(Play, Restart))
COMPONENT(PositionTween, Tween, FIELDS(from, to))
COMPONENT(ScaleTween, Tween, FIELDS(from, to))
COMPONENT(RotationTween, Tween, FIELDS(from, to))
COMPONENT(AlphaTween, Tween, FIELDS(from, to))
COMPONENT(ColorTween, Tween, FIELDS(from, to))
COMPONENT(HeightTween, Tween, FIELDS(from, to))

namespace {

// Frame lengths that add up to the duration must end the play, whatever they lose to rounding.
constexpr float kEndTolerance = 1e-5f;

}  // namespace

void Tween::Play(bool forward) {
    // Only a stopped tween waits its delay again; turning a running one round keeps the time
    // already waited.
    if (!IsEnabled()) m_waited = 0;
    m_forward = forward;
    SetEnabled(true);
}

void Tween::Restart(bool forward) {
    // Play comes first because ResetToBeginning picks the end to start from by the direction it
    // sets.
    Play(forward);
    ResetToBeginning();
}

void Tween::SetFactor(float factor) {
    m_factor = Math::Clamp01(factor);
    Sample(m_factor);
}

void Tween::ResetToBeginning() {
    m_waited = 0;
    SetFactor(m_forward ? 0 : 1);
}

void Tween::Sample(float factor) {
    // A target that is gone must not leave the tween moving its own object.
    if (target.WasSet() && !target) return;
    Apply(Subject(), Eased(ease, factor));
}

void Tween::OnAnimate() {
    float seconds = ignoreTimeScale ? Time::UnscaledDelta() : Time::Delta();
    if (m_waited < delay) {
        m_waited += seconds;
        if (m_waited < delay) return;
        // Time beyond the delay counts towards the motion: delay 0.5, waited 0.4 and a frame of
        // 0.2 leave 0.1. m_waited then stays at or above the delay, so later loops do not wait
        // again.
        seconds = m_waited - delay;
    }

    const float step = duration > 0 ? seconds / duration : 1;
    // Progress is measured in the direction of play. Going backward from factor 0.75 with a step
    // of 0.1, along is 0.35 and the new factor 0.65.
    const float along = (m_forward ? m_factor : 1 - m_factor) + step;
    if (along < 1 - kEndTolerance) return SetFactor(m_forward ? along : 1 - along);
    if (style == TweenStyle::Once || duration <= 0) return Finish();

    // The excess carries into the next round: 1.2 gives 0.2, so Loop goes on at 0.2 and a forward
    // PingPong, now reversed, at 0.8. Within the tolerance along may lie just under 1; without the
    // max it would wrap to nearly a whole round.
    const float over = Math::Repeat(std::max(along - 1, 0.0f), 1);
    if (style == TweenStyle::PingPong) m_forward = !m_forward;
    SetFactor(m_forward ? over : 1 - over);
}

void Tween::Finish() {
    // Read first: a handler may start the next play.
    const bool reversed = !m_forward;
    SetFactor(reversed ? 0 : 1);
    m_waited = 0;
    // Disabled before the handlers run, so that a Play called from one of them is not undone.
    SetEnabled(false);
    onFinished.Fire();
    if (reversed) onReversed.Fire();
}

void PositionTween::Apply(SceneObject& object, float amount) {
    object.SetLocalPosition(Math::LerpUnclamped(from, to, amount));
}

void ScaleTween::Apply(SceneObject& object, float amount) {
    object.SetLocalScale(Math::LerpUnclamped(from, to, amount));
}

void RotationTween::Apply(SceneObject& object, float amount) {
    object.SetLocalEuler(Math::LerpUnclamped(from, to, amount));
}

void AlphaTween::Apply(SceneObject& object, float amount) {
    const float alpha = Math::Lerp(from, to, amount);
    if (const Handle<Panel> panel = object.Get<Panel>())
        panel->alpha = alpha;
    else if (const Handle<Widget> widget = object.Get<Widget>())
        widget->SetAlpha(alpha);
}

void ColorTween::Apply(SceneObject& object, float amount) {
    if (const Handle<Widget> widget = object.Get<Widget>()) widget->color = Math::Lerp(from, to, amount);
}

void HeightTween::Apply(SceneObject& object, float amount) {
    if (const Handle<Widget> widget = object.Get<Widget>()) widget->SetHeight(Math::LerpUnclamped(from, to, amount));
    if (const Handle<TableLayout> table = object.GetInParents<TableLayout>()) table->RequestLayOut();
}
