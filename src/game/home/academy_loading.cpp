/*
 * Advances a chain of steps by at most one per frame: MenuUpdate asks RunStep whether the current
 * step is over and moves on only then. SetLoadStart spawns the screen and clears the static flag
 * behind IsFinished. The End step raises it again, so a caller can poll the class without holding
 * the instance.
 */
#include "game/home/academy_loading.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/core/boot/scene_tools.h"

COMPONENT(Academy_Loading, Menu_Base, FIELDS(m_uiLabel_English, m_uiLabel_Japanese))

void Academy_Loading::SetLoadStart(eDirection dir) {
    Resources::Instantiate<Academy_Loading>("Menu/Academy/Academy_Loading")->SetData(dir);
    m_loadIsFinished = false;
}

void Academy_Loading::SetData(eDirection dir) {
    if (dir == eDirection::GotoAcademy) {
        m_waitSec_Max = m_waitSec_GotoAcademy;
        m_uiLabel_English->text = "Welcome back to the academy.";
        m_uiLabel_Japanese->text = "(アカデミーへおかえりなさい)";
    } else {
        m_waitSec_Max = m_waitSec_GotoField;
        m_uiLabel_English->text = "As there is benefit on the way you walk.";
        m_uiLabel_Japanese->text = "(あなたの歩む道に恩恵がありますように)";
    }
}

void Academy_Loading::MenuUpdate() {
    if (RunStep()) m_mainStep = NextStep(m_mainStep);
}

bool Academy_Loading::RunStep() {
    switch (m_mainStep) {
        case eMainStep::First_Init: SetCover(true); return true;
        case eMainStep::First_Wait: return true;
        case eMainStep::FadeI_Init: SetSystemFadeIn(); return true;
        case eMainStep::FadeI_Wait: return IsSystemFadeInEnd();
        // The countdown starts only after the fade-in has ended, so the 3 seconds of either
        // direction pass with the curtain up.
        case eMainStep::Main_Init: m_waitSec_Now = m_waitSec_Max; return true;
        case eMainStep::Main_Wait: m_waitSec_Now -= GetDeltaTime(); return m_waitSec_Now < 0;
        case eMainStep::FadeO_Init: SetSystemBlackOut(eSystemMenuKind::None); return true;
        case eMainStep::FadeO_Wait: return IsSystemBlackOutEnd();
        // Breaks out to the false below, so NextStep is not asked for a step beyond the last.
        case eMainStep::End:
            m_loadIsFinished = true;
            Object()->Add<Kill>();
            break;
    }
    return false;
}
