// UIRepeatButton: clicks again and again, faster and faster, while the event trigger of its object is held.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"
#include "game/ui/widgets/press_timer.h"

class BoxCollider;
class UITweenReset;
class Widget;

class UIRepeatButton : public Component {
public:
    // Each click and each repeat.
    HandlerList<> m_sEvent;

    // The button's own switch, apart from the component's. It fades the widgets below to grey or to white.
    bool IsEnabled() const { return m_bEnabled; }
    void SetIsEnabled(bool enabled);

    bool IsLongTap() const { return m_bEnabled && m_sStopWatch.Exceeds(m_fWaitTime); }
    void ExecuteLongTap();
    void OnButtonPressStart();
    void OnButtonPressEnd();

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    float m_fDefaultWaitTime = 0.5f;
    Color m_sDisableColor = Color::FromRgb(0x808080);
    Handle<UITweenReset> m_sClickAnim;

    List<Handle<Widget>> m_sSprite;
    Handle<BoxCollider> m_sCollider;
    PressTimer m_sStopWatch;
    float m_fWaitTime = 0;
    // This press has repeated, or was cut off: its release does not click.
    bool m_bLongtap = false;
    bool m_bEnabled = true;
};
