#include "game/ui/widgets/ngui_click_button.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_trigger.h"

COMPONENT(NGUI_ClickButton, Component)

Handle<Button> NGUI_ClickButton::GetButtonScr(Handle<SceneObject> target) {
    return target->GetInChildren<Button>(Inactive::Include);
}

void NGUI_ClickButton::DecideButton() {
    Log::Info("Press {}", Name());
}

bool NGUI_ClickButton::IsEnableTouch() const {
    return m_targetUIEvent ? m_targetUIEvent->IsEnabled() : m_targetUIButton && m_targetUIButton->interactable;
}

void NGUI_ClickButton::SetEnableTouch(bool enableTouch) {
    if (m_targetUIButton) m_targetUIButton->interactable = enableTouch;
    if (m_targetUIEvent) m_targetUIEvent->SetEnabled(enableTouch);
}

void NGUI_ClickButton::OnWake() {
    const Callback<> decide{this, &NGUI_ClickButton::DecideCallback};
    m_targetUIButton = GetButtonScr(Object());
    if (m_targetUIButton) {
        m_targetUIButton->onClick.Add(decide);
        m_target = m_targetUIButton->Object();
    } else if ((m_targetUIEvent = GetInChildren<EventTrigger>(Inactive::Include))) {
        m_targetUIEvent->onClick.Add(decide);
        m_target = m_targetUIEvent->Object();
    }
    AwakeSub();
}

void NGUI_ClickButton::OnEnable() {
    if (m_targetUIButton) m_targetUIButton->SnapLook();
    OnEnable_Sub();
}
