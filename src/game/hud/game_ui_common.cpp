#include "game/hud/game_ui_common.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_UI_Common, Component, FIELDS(m_trAlwaysRoot, m_trCancelEnableRoot))

void Game_UI_Common::CreateInstance() {
    NOT_BUILT();
}

void Game_UI_Common::DispDisable() {
    NOT_BUILT();
}
