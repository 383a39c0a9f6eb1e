#include "game/ui/dialog_button.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"

COMPONENT(DialogButton, Component, FIELDS(m_sButton, m_sLabel, m_sType))

void DialogButton::SetText(std::string text, EButtonKind type) {
    m_sLabel->text = std::move(text);
    m_sType = type;
}

void DialogButton::SetCallback(Callback<> callback) {
    m_sButton->onClick.Add(std::move(callback));
}
