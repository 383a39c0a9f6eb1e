/*
 * Keeps a scene on show until it is touched. On each pass MenuUpdate lets RunStep work on the
 * current step, and a result of true moves the machine to the next step of the enumeration, so the
 * order of the enumerators is the order of play. The request for the next scene goes out only once
 * the blackout has ended.
 */
#include "game/core/boot/menu_dummy_menu.h"

#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/system/system_input_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(Menu_DummyMenu, Menu_Base, FIELDS(m_eNextMenuKind))

void Menu_DummyMenu::MenuUpdate() {
    if (RunStep()) m_eMainStep = NextStep(m_eMainStep);
}

bool Menu_DummyMenu::RunStep() {
    switch (m_eMainStep) {
        case eMainStep::First_Init: Sound_Manager::GetInst()->PlayMusic(eMusicID::Title, true); return true;
        case eMainStep::First_Wait: return true;
        case eMainStep::FadeI_Init: SetSystemFadeIn(); return true;
        case eMainStep::FadeI_Wait: return IsSystemFadeInEnd();
        case eMainStep::ControlWait_Init: SetCover(false); return true;
        case eMainStep::ControlWait_Wait: return ControlWait_Wait();
        case eMainStep::FadeO_Init: SetSystemBlackOut(eSystemMenuKind::None); return true;
        case eMainStep::FadeO_Wait:
            if (!IsSystemBlackOutEnd()) return false;
            SetChangeMenuRequest();
            return true;
        case eMainStep::End: break;
    }
    // End stays here, as another true would step past the last enumerator.
    return false;
}

bool Menu_DummyMenu::ControlWait_Wait() {
    if (System_InputManager::GetInst()->IsTouchTrigger()) m_bPressButton = true;
    // The flag is kept until read, so a SetChangeMenuRequest made during the fade-in takes effect
    // when this wait begins.
    if (!m_bPressButton) return false;
    SystemSound::Play(eSoundID::menu_010);
    SetCover(true);
    return true;
}

void Menu_DummyMenu::SetChangeMenuRequest(eSystemMenuKind eKind) {
    m_eNextMenuKind = eKind;
    m_bPressButton = true;
}

void Menu_DummyMenu::SetChangeMenuRequest() {
    System_MenuManager::GetInst()->SetMenuRequest(m_eNextMenuKind, false, false, false);
}
