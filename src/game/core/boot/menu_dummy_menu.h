// Menu_DummyMenu: the least that a scene needs as its controller. It fades in, waits for a touch, fades out and asks
// for the next scene.
#pragma once

#include "game/core/boot/menu_base.h"

class Menu_DummyMenu : public Menu_Base {
public:
    eSystemMenuKind m_eNextMenuKind = eSystemMenuKind::Title;

    static Handle<Menu_DummyMenu> GetInst() { return g_scrInst; }

    // Leaves for that scene as a touch would.
    void SetChangeMenuRequest(eSystemMenuKind eKind);

protected:
    void OnWake() override { g_scrInst = this; }
    void MenuUpdate() override;

private:
    enum class eMainStep {
        First_Init,
        First_Wait,
        FadeI_Init,
        FadeI_Wait,
        ControlWait_Init,
        ControlWait_Wait,
        FadeO_Init,
        FadeO_Wait,
        End
    };

    // True when the step is over.
    bool RunStep();
    bool ControlWait_Wait();
    void SetChangeMenuRequest();

    static inline Handle<Menu_DummyMenu> g_scrInst;

    bool m_bPressButton = false;
    eMainStep m_eMainStep = eMainStep::First_Init;
};
