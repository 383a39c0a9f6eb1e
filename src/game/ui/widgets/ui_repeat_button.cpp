/*
 * A press starts a timer, and each update that finds the wait over fires the event and starts the
 * timer again with a shorter wait. A release before the first repeat fires the event once, which
 * makes a short tap a click.
 */
#include "game/ui/widgets/ui_repeat_button.h"

#include "engine/animation/tween.h"
#include "engine/render/box_collider.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/ui_camera.h"
#include "engine/widgets/widget.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(UIRepeatButton, Component, FIELDS(m_sEvent, m_fDefaultWaitTime, m_sDisableColor, m_sClickAnim))

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr float kSpeedUp = 0.1f;
constexpr float kShortestWait = 0.1f;

}  // namespace

void UIRepeatButton::OnWake() {
    if (const Handle<EventTrigger> trigger = Get<EventTrigger>()) {
        trigger->onPress.Add({this, &UIRepeatButton::OnButtonPressStart});
        trigger->onRelease.Add({this, &UIRepeatButton::OnButtonPressEnd});
    }
    m_sSprite = GetAllInChildren<Widget>(Inactive::Include);
    m_sCollider = GetInChildren<BoxCollider>(Inactive::Include);
    // Applies a switch that was set before waking, when the widgets and the collider were not yet
    // known.
    SetIsEnabled(m_bEnabled);
}

void UIRepeatButton::SetIsEnabled(bool enabled) {
    m_bEnabled = enabled;
    if (m_sCollider) m_sCollider->SetEnabled(enabled);
    for (const Handle<Widget>& widget : m_sSprite) {
        const Handle<ColorTween> fade = widget->Object()->GetOrAdd<ColorTween>();
        // Starting from the present colour lets a fade that is interrupted by another switch go on
        // without a jump.
        fade->from = widget->color;
        fade->to = enabled ? Color::White() : m_sDisableColor;
        fade->duration = kFadeSeconds;
        fade->Restart();
    }
    if (enabled || !m_sStopWatch.IsRunning()) return;
    // Covers a button enabled again before the finger lifts, where m_bEnabled alone would let the
    // release click.
    m_bLongtap = true;
    m_sStopWatch.Stop();
}

void UIRepeatButton::OnUpdate() {
    if (!IsLongTap()) return;
    m_bLongtap = true;
    // Restarted before the event fires, so that a handler that disables the button can stop it.
    m_sStopWatch.Restart();
    // From a default of 0.5 s the waits run 0.5, 0.4, 0.3, 0.2 and then stay at 0.1.
    m_fWaitTime = Math::Clamp(m_fWaitTime - kSpeedUp, kShortestWait, m_fDefaultWaitTime);
    ExecuteLongTap();
}

void UIRepeatButton::ExecuteLongTap() {
    if (m_sClickAnim) m_sClickAnim->ResetTweenForward();
    m_sEvent.Fire();
}

void UIRepeatButton::OnButtonPressStart() {
    if (UiCamera::TouchCount() > 1) return OnButtonPressEnd();
    m_sStopWatch.Restart();
    m_fWaitTime = m_fDefaultWaitTime;
}

void UIRepeatButton::OnButtonPressEnd() {
    if (m_bEnabled && !m_bLongtap) ExecuteLongTap();
    m_bLongtap = false;
    m_sStopWatch.Stop();
}
