#include "game/hud/game_ui_ma_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_UI_MA_Manager, Component)

bool Game_UI_MA_Manager::IsAutoPick() {
    NOT_BUILT();
    return false;
}

void Game_UI_MA_Manager::AutoPickUseBomb(bool use) {
    NOT_BUILT();
}
