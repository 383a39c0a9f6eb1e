#include "game/battle/presentation/game_battle_area_base.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_BattleArea_Base, System_Mover_Base)

void Game_BattleArea_Base::LoadObj() {
    NOT_BUILT();
}
