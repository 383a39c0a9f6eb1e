/*
 * Hands the button's area to the field manager as a request, and does nothing while there is no
 * field.
 */
#include "game/hud/game_ui_area_change_button.h"

#include "engine/scene/component_type.h"
#include "game/field/game_manager.h"

COMPONENT(Game_UI_AreaChangeButton, NGUI_ClickButton, FIELDS(m_areaKind))

void Game_UI_AreaChangeButton::DecideButton() {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetAreaChangeReq(m_areaKind);
}
