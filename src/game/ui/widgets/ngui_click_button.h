// NGUI_ClickButton: the base of a button behaviour. It finds the button, or else the event trigger, at or below its
// object and routes the click to DecideButton.
#pragma once

#include "engine/scene/component.h"

class Button;
class EventTrigger;

class NGUI_ClickButton : public Component {
public:
    static Handle<Button> GetButtonScr(Handle<SceneObject> target);

    void DecideCallback() { DecideButton(); }
    virtual void DecideButton();

    bool IsEnableTouch() const;
    void SetEnableTouch(bool enableTouch);
    void SetEnableDraw(bool enableDraw) { SetEnableTouch(enableDraw); }

protected:
    virtual void AwakeSub() {}
    virtual void OnEnable_Sub() {}

    Handle<Button> m_targetUIButton;
    Handle<EventTrigger> m_targetUIEvent;
    // The object of whichever was found.
    Handle<SceneObject> m_target;

private:
    void OnWake() final;
    void OnEnable() final;
};
