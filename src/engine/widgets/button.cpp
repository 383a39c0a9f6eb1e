/*
 * Click runs the handlers under a shared static guard, while two factors from 0 to 1 ease towards
 * the state and blend the tint and the scale.
 */
#include "engine/widgets/button.h"

#include "engine/scene/component_type.h"

COMPONENT(Button, Component, FIELDS(onClick, interactable, pressedTint, disabledTint, pressedScale), METHODS(Click))

namespace {

constexpr float kLookSeconds = 0.06f;

Handle<Button> s_current;
bool s_clicking = false;

}  // namespace

Handle<Button> Button::Current() {
    return s_current;
}

void Button::Click() {
    // The guard is shared by all buttons, so a click started from within a handler is dropped.
    if (s_clicking || !AcceptsClicks()) return;
    s_clicking = true;
    s_current = this;
    onClick.Fire();
    s_current = nullptr;
    s_clicking = false;
}

Color Button::Tint() const {
    // The disabled tint is blended last, so at full strength it hides the pressed one.
    return Math::Lerp(Math::Lerp(Color::White(), pressedTint, m_pressedLook), disabledTint, m_disabledLook);
}

float Button::DrawScale() const {
    return Math::Lerp(1.0f, pressedScale, m_pressedLook);
}

void Button::EaseLook(float seconds) {
    const float step = seconds / kLookSeconds;
    m_pressedLook = Math::MoveTowards(m_pressedLook, m_pressed && interactable, step);
    m_disabledLook = Math::MoveTowards(m_disabledLook, !interactable, step);
}

void Button::SnapLook() {
    // One whole kLookSeconds gives a step of 1, the full range of both factors.
    EaseLook(kLookSeconds);
}
