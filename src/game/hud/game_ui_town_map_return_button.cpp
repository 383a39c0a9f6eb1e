/*
 * Answers a press by setting the town map's jump target to the Back spot, with -1 as the id, and
 * plays a sound if a sound manager exists.
 */
#include "game/hud/game_ui_town_map_return_button.h"

#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/field/maps/game_town_map_manager.h"

COMPONENT(Game_UI_TownMap_ReturnButton, NGUI_ClickButton)

void Game_UI_TownMap_ReturnButton::DecideButton() {
    Game_TownMap_Manager::SetJumpSpotId(-1, Town::eSpot::Back);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::system_002);
}
