// UILongTapButton: tells a tap from a long press on the event trigger of its object.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"
#include "game/ui/widgets/press_timer.h"

class UITweenReset;

class UILongTapButton : public Component {
public:
    float m_fWaitTime = 0.5f;
    // A tap, a long press, and every release.
    HandlerList<> m_sEvent;
    HandlerList<> m_sLongEvent;
    HandlerList<> m_sReleaseEvent;

    bool IsClickEnabled = true;
    bool IsLongTapEnabled = true;
    // During a tutorial a long press counts as a tap.
    bool IsCheckTutorial = true;

    bool IsLongTap() const { return IsLongTapEnabled && m_sStopWatch.Exceeds(m_fWaitTime); }
    void ExecuteLongTap();

    void OnButtonClick();
    void OnButtonPressStart();
    void OnButtonPressEnd();
    void OnDrag();

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    Handle<UITweenReset> m_sClickAnim;
    PressTimer m_sStopWatch;
    // Outlives the release by a frame, to swallow the click that follows it.
    bool m_bLongtap = false;
    bool m_bTapEnd = false;
};
