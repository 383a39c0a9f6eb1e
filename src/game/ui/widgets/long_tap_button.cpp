#include "game/ui/widgets/long_tap_button.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_trigger.h"
#include "engine/widgets/ui_camera.h"

COMPONENT(LongTapButton, Component, FIELDS(m_f32WaitTime, m_sButton))

void LongTapButton::OnWake() {
    if (!m_sButton) m_sButton = Get<Button>();
    if (m_sButton) Init();
}

void LongTapButton::Init() {
    const Handle<EventTrigger> trigger = m_sButton->Object()->GetOrAdd<EventTrigger>();
    trigger->onPress.Add({this, &LongTapButton::OnButtonPressStart});
    trigger->onRelease.Add({this, &LongTapButton::OnButtonPressEnd});
}

void LongTapButton::OnUpdate() {
    if (!m_sStopWatch.Exceeds(m_f32WaitTime)) return;
    m_sStopWatch.Stop();
    m_sEvent();
}

void LongTapButton::OnButtonPressStart() {
    if (UiCamera::TouchCount() > 1) return OnButtonPressEnd();
    m_sStopWatch.Restart();
}

void LongTapButton::OnButtonPressEnd() {
    m_eEvent();
    m_sStopWatch.Stop();
}
