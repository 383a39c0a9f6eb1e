/*
 * Passes the presses of two home buttons on to Academy_Manager, and sets what the ticket button
 * and the tutorial-bound objects show.
 */
#include "game/home/academy_controls.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/core/state/game_state_manager.h"
#include "game/home/academy_define.h"
#include "game/home/academy_manager.h"
#include "game/net/schema/progress.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Academy_ChangeMenuButton, NGUI_ClickButton, FIELDS(m_nextMenuKind))
COMPONENT(Academy_MoveButton, NGUI_ClickButton)
COMPONENT(Academy_FairyPickButton, Component, FIELDS(m_sHaveNum, m_goDisableMark, m_sButton))
COMPONENT(Academy_TutorialObject, Component, FIELDS(m_eKind))

void Academy_ChangeMenuButton::DecideButton() {
    Academy_Manager::GetInst()->SetChangeMenuRequest(m_nextMenuKind);
}

void Academy_MoveButton::DecideButton() {
    Academy_Manager::GetInst()->SetMove();
}

// The count is read at the moment of the call, so this has to run again after the tickets change.
// At 0 the mark shows and the button is blocked; any other count does the reverse.
void Academy_FairyPickButton::UpdateInfo() {
    const int tickets = GameStateManager::Instance()->GetWealth(EWealthKind::eTICKET);
    m_goDisableMark->SetActive(tickets == 0);
    m_sButton->interactable = tickets != 0;
    m_sHaveNum->text = std::to_string(tickets);
}

void Academy_TutorialObject::UpdateActive() {
    Object()->SetActive(Tutorial::IsDone(m_eKind));
}
