#include "game/scripts/game_enemy_adv.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Enemy_ADV, System_Mover_Base)

void Game_Enemy_ADV::Kill() {
    NOT_BUILT();
}
