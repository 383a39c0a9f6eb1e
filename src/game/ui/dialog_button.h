// DialogButton: one button of the common dialog, and the result that it stands for.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/ui/button_kind.h"

class Button;
class Label;

class DialogButton : public Component {
public:
    EButtonKind Type() const { return m_sType; }
    void SetText(std::string text, EButtonKind type);
    // Adds to what a click does.
    void SetCallback(Callback<> callback);

private:
    Handle<Button> m_sButton;
    Handle<Label> m_sLabel;
    EButtonKind m_sType = EButtonKind::eNORMAL;
};
