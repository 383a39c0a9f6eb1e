// Button: fires `onClick` when its object is tapped, and gives the widgets at and below it a pressed or a grey look
// without touching their colours.
//
// It has two independent switches, and either stops clicks. SetEnabled(false) leaves the look alone.
// `interactable = false` turns it grey and silences every listener on the object, which still blocks touches.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"
#include "engine/widgets/touch_listener.h"

class Button : public Component, public TouchListener {
public:
    HandlerList<> onClick;
    bool interactable = true;

    Color pressedTint{0.84f, 0.82f, 0.78f, 1};
    Color disabledTint{0.62f, 0.6f, 0.6f, 1};
    float pressedScale = 0.96f;

    // The button whose click is being handled.
    static Handle<Button> Current();

    bool AcceptsClicks() const { return IsEnabled() && interactable; }
    // Acts as a tap, if it accepts clicks and no other click is being handled.
    void Click();

    // The look eases towards that of the state; SnapLook gets there at once.
    Color Tint() const;
    float DrawScale() const;
    void EaseLook(float seconds);
    void SnapLook();

protected:
    void OnEnable() override { SnapLook(); }
    void OnDisable() override { m_pressed = false; }

private:
    void OnPress(bool pressed) override { m_pressed = pressed; }
    void OnDragStart() override { m_pressed = false; }
    void OnClick() override { Click(); }

    bool m_pressed = false;
    float m_pressedLook = 0;
    float m_disabledLook = 0;
};
