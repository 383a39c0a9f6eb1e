/*
 * Switches the button's root on and off, and sets the badge back to a hidden "0" on the first
 * update after the button is enabled.
 */
#include "game/hud/game_ui_online_quest_button.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"

COMPONENT(Game_UI_OnlineQuest_Button, NGUI_ClickButton, FIELDS(m_goButtonRoot, m_scrLabel))

void Game_UI_OnlineQuest_Button::SetActive(bool active) {
    if (m_goButtonRoot) m_goButtonRoot->SetActive(active);
}

void Game_UI_OnlineQuest_Button::OnUpdate() {
    if (!s_bUpdateBadge) return;
    s_bUpdateBadge = false;
    if (!m_scrLabel) return;
    m_scrLabel->text = "0";
    m_scrLabel->Object()->SetActive(false);
}
