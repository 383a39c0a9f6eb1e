#include "game/field/player/game_chara_menu_ui_base.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_MenuUI_Base, Game_Chara_Base)
