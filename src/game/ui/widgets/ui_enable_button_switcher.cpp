/*
 * Passes the switch to the buttons found at the time of the call; ones added later keep their own
 * state.
 */
#include "game/ui/widgets/ui_enable_button_switcher.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"

COMPONENT(UIEnableButtonSwitcher, Component, FIELDS(m_goRoot), METHODS(Set))

void UIEnableButtonSwitcher::Set(bool enable) {
    for (const Handle<Button>& button : (m_goRoot ? m_goRoot : Object())->GetAllInChildren<Button>())
        button->SetEnabled(enable);
}
