// UITipsWindow: a titled hint with one button, as shown in battles.
#pragma once

#include <string>

#include "engine/scene/component.h"

class Label;
class UITweenReset;

class UITipsWindow : public Component {
public:
    // The callback runs when it has closed.
    static Handle<UITipsWindow> CreateOKTipsWindow(std::string title, std::string content, Callback<> callback);

    void Init(std::string title, std::string content, std::string button, Callback<> callback);
    void OnClickedOK();
    void OnEnd();

private:
    Handle<Label> m_sTitleLabel;
    Handle<Label> m_sLabel;
    Handle<SceneObject> m_uCloseButton;
    Handle<UITweenReset> m_sAnim;
    bool m_bClicked = false;
    Callback<> m_sCallback;
};
