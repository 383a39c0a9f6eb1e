/*
 * Gives a dialog's button its text, kind and look: eDECIDE has a look of its own, while the other
 * kinds share one.
 */
#include "game/ui/dialog_button.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"

COMPONENT(DialogButton, Component, FIELDS(m_sButton, m_sLabel, m_sType, m_sDecideLook, m_sOtherLook))

void DialogButton::SetText(std::string text, EButtonKind type) {
    m_sLabel->text = std::move(text);
    m_sType = type;

    const Look& look = type == EButtonKind::eDECIDE ? m_sDecideLook : m_sOtherLook;
    m_sButton->Get<Sprite>()->sprite = look.sprite;
    m_sLabel->color = look.textColor;
    m_sLabel->effect = look.textEffect;
}

// Adds to onClick and removes nothing, so callbacks from earlier calls stay.
void DialogButton::SetCallback(Callback<> callback) {
    m_sButton->onClick.Add(std::move(callback));
}
