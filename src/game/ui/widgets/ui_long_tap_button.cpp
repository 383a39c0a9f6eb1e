/*
 * A press starts the stopwatch, and the frame update fires the long press once the wait time has
 * passed. A release, a drag or a second finger stops the watch before that. After a long press
 * m_bLongtap blocks the click, until the first update after the touch has ended or moved clears
 * it.
 */
#include "game/ui/widgets/ui_long_tap_button.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/ui_camera.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(UILongTapButton, Component, FIELDS(m_fWaitTime, m_sEvent, m_sLongEvent, m_sReleaseEvent, m_sClickAnim))

void UILongTapButton::OnWake() {
    const Handle<EventTrigger> trigger = Get<EventTrigger>();
    if (!trigger) return;
    trigger->onClick.Add({this, &UILongTapButton::OnButtonClick});
    trigger->onPress.Add({this, &UILongTapButton::OnButtonPressStart});
    trigger->onRelease.Add({this, &UILongTapButton::OnButtonPressEnd});
    trigger->onDrag.Add({this, &UILongTapButton::OnDrag});
}

void UILongTapButton::OnUpdate() {
    if (IsLongTap()) ExecuteLongTap();
    if (m_bTapEnd) m_bLongtap = m_bTapEnd = false;
}

void UILongTapButton::ExecuteLongTap() {
    if (IsCheckTutorial && TutorialManager::Instance()->IsExec()) return Log::Warning("チュートリアル中は長押しを無視");
    m_sLongEvent.Fire();
    m_bLongtap = true;
    // Without this the long press would fire again in the next frame.
    m_sStopWatch.Stop();
}

void UILongTapButton::OnButtonClick() {
    if (!IsClickEnabled || m_bLongtap) return;
    if (m_sClickAnim) m_sClickAnim->ResetTweenForward();
    m_sEvent.Fire();
}

void UILongTapButton::OnButtonPressStart() {
    // A second finger ends the press as a release would, so m_sReleaseEvent fires here too.
    if (UiCamera::TouchCount() > 1) return OnButtonPressEnd();
    if (!m_sStopWatch.IsRunning()) m_sStopWatch.Restart();
}

void UILongTapButton::OnButtonPressEnd() {
    OnDrag();
    m_sReleaseEvent.Fire();
}

void UILongTapButton::OnDrag() {
    m_bTapEnd = true;
    m_sStopWatch.Stop();
}
