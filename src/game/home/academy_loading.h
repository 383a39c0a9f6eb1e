// Academy_Loading: a greeting for the way between the field and the academy. It lifts the curtain, stays a few
// seconds, closes the curtain again and removes itself.
#pragma once

#include "game/core/boot/menu_base.h"

class Label;

class Academy_Loading : public Menu_Base {
public:
    enum class eDirection { GotoField, GotoAcademy };

    static void SetLoadStart(eDirection dir);
    static bool IsFinished() { return m_loadIsFinished; }

    void SetData(eDirection dir);

protected:
    void MenuUpdate() override;

private:
    enum class eMainStep {
        First_Init,
        First_Wait,
        FadeI_Init,
        FadeI_Wait,
        Main_Init,
        Main_Wait,
        FadeO_Init,
        FadeO_Wait,
        End
    };

    // True when the step is over.
    bool RunStep();

    static constexpr float m_waitSec_GotoAcademy = 3;
    static constexpr float m_waitSec_GotoField = 3;
    static inline bool m_loadIsFinished = false;

    eMainStep m_mainStep = eMainStep::First_Init;
    Handle<Label> m_uiLabel_English;
    Handle<Label> m_uiLabel_Japanese;
    float m_waitSec_Now = 0;
    float m_waitSec_Max = 1;
};
