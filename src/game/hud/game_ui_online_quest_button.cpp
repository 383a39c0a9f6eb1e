#include "game/hud/game_ui_online_quest_button.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_UI_OnlineQuest_Button, Component)

void Game_UI_OnlineQuest_Button::SetActive(bool active) {
    NOT_BUILT();
    Object()->SetActive(active);
}
