// DialogButton: one button of the common dialog, and the result that it stands for.
#pragma once

#include <string>

#include "engine/widgets/label.h"
#include "game/ui/button_kind.h"

class Button;

class DialogButton : public Component {
public:
    EButtonKind Type() const { return m_sType; }
    void SetText(std::string text, EButtonKind type);
    // Adds to what a click does.
    void SetCallback(Callback<> callback);

private:
    struct Look {
        std::string sprite;
        Color textColor;
        TextEffect textEffect = TextEffect::None;
        FIELDS(sprite, textColor, textEffect)
    };

    Handle<Button> m_sButton;
    Handle<Label> m_sLabel;
    EButtonKind m_sType = EButtonKind::eNORMAL;
    // The button that decides stands out, in whichever slot it is.
    Look m_sDecideLook, m_sOtherLook;
};
