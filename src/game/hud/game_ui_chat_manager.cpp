#include "game/hud/game_ui_chat_manager.h"

void Game_UI_Chat_Manager::SetActive(bool, eActiveOrder) {
    NOT_BUILT();
}

void Game_UI_Chat_Manager::SetOnline(bool) {
    NOT_BUILT();
}
