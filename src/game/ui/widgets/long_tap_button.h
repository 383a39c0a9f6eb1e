// LongTapButton: shows something while a finger rests on a button. The start delegate runs once the press is long,
// and the end delegate on every release.
#pragma once

#include "engine/scene/component.h"
#include "game/ui/widgets/press_timer.h"

class Button;

class LongTapButton : public Component {
public:
    float m_f32WaitTime = 0.5f;

    // Listens to the button; it may be called again.
    void Init();
    void SetStartDelegate(Callback<> del) { m_sEvent = std::move(del); }
    void SetEndDelegate(Callback<> del) { m_eEvent = std::move(del); }

    void OnButtonPressStart();
    void OnButtonPressEnd();

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    Handle<Button> m_sButton;  // the one on its own object when unset
    Callback<> m_sEvent;
    Callback<> m_eEvent;
    PressTimer m_sStopWatch;
};
