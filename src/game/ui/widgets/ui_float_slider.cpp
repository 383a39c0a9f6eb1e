/*
 * The slider's change events set a direction and a period, and the frame update runs the matching
 * callback each time the period is over. The manager stacks the requests and applies the top one
 * to both sliders, showing at most the one of the wanted direction. A pop puts the request below
 * back in force.
 */
#include "game/ui/widgets/ui_float_slider.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/progress_bar.h"

COMPONENT(UIFloatSlider, Component, FIELDS(m_sSlider, m_fMin, m_fMax))
COMPONENT(UIFloatSliderManager, Component, FIELDS(m_sVertical, m_sHorizontal))

namespace {

constexpr float kMiddle = 0.5f;
// Longer than any period, so that the first action comes at once.
constexpr float kOverdue = 999;

}  // namespace

void UIFloatSlider::SetSpeed(float min, float max) {
    m_fMin = min;
    m_fMax = max;
}

void UIFloatSlider::SetCallback(Callback<> up, Callback<> down) {
    m_sUp = std::move(up);
    m_sDown = std::move(down);
}

void UIFloatSlider::Reset() {
    m_sSlider->SetValue(kMiddle, Notify::No);
    m_fTimer = 0;
    m_bMove = false;
}

void UIFloatSlider::OnChange() {
    const float value = m_sSlider->Value();
    if (value == kMiddle) return;
    // Only the first change of a drag makes the timer overdue; otherwise each small movement of
    // the knob would fire an action.
    if (!m_bMove) m_fTimer = kOverdue;
    // With 0.1 and 0.8 s, a value of 0.25 gives 0.8 * (1 - 0.5) = 0.4 s, and either end gives 0,
    // raised to 0.1 s.
    m_fSpan = Math::Clamp(m_fMax * (1 - 2 * std::abs(value - kMiddle)), m_fMin, m_fMax);
    m_bUp = value < kMiddle;
    m_bMove = true;
}

void UIFloatSlider::OnWake() {
    if (!m_sSlider) m_sSlider = GetInChildren<Slider>(Inactive::Include);
    Reset();
    m_sSlider->onDragFinished.Set({this, &UIFloatSlider::OnDragFinished});
    m_sSlider->onChange.Add({this, &UIFloatSlider::OnChange});
}

void UIFloatSlider::OnUpdate() {
    if (!m_bMove) return;
    m_fTimer += Time::Delta();
    if (m_fTimer < m_fSpan) return;
    // The time beyond the period is dropped, so a long frame still runs one action.
    m_fTimer = 0;
    (m_bUp ? m_sUp : m_sDown)();
}

void UIFloatSliderManager::Push(ESliderDirection direction, Callback<> up, Callback<> down, float min, float max) {
    // The list and m_sCurrent share one record, so a request hidden by Suspend is still hidden
    // when it returns to the top.
    m_sCurrent = MakeRef(CallbackData{direction, std::move(up), std::move(down), min, max, true});
    m_vCallbackList.Add(m_sCurrent);
    Apply();
}

void UIFloatSliderManager::Pop() {
    if (!m_vCallbackList.empty()) m_vCallbackList.pop_back();
    if (m_vCallbackList.empty()) return Hide();
    m_sCurrent = m_vCallbackList.back();
    Apply();
}

void UIFloatSliderManager::SetDisp(bool disp) {
    if (!m_sCurrent) return;
    m_sCurrent->bDisp = disp;
    Apply();
}

// Needs a request in m_sCurrent; the callers set or check it first.
void UIFloatSliderManager::Apply() {
    const CallbackData& request = *m_sCurrent;
    const Handle<UIFloatSlider> wanted =
        request.eDirection == ESliderDirection::eVERTICAL ? m_sVertical : m_sHorizontal;
    for (const Handle<UIFloatSlider>& slider : {m_sVertical, m_sHorizontal}) {
        slider->Object()->SetActive(request.bDisp && slider == wanted);
        slider->SetCallback(request.sUp, request.sDown);
        slider->SetSpeed(request.fMinSpeed, request.fMaxSpeed);
    }
}

void UIFloatSliderManager::Hide() {
    m_sVertical->Object()->SetActive(false);
    m_sHorizontal->Object()->SetActive(false);
}

void UIFloatSliderManager::OnWake() {
    SingletonBase::OnWake();
    Hide();
}
