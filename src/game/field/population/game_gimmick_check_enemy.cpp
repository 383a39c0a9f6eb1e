#include "game/field/population/game_gimmick_check_enemy.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Gimmick_CheckEnemy, Game_Gimmick_Base)
