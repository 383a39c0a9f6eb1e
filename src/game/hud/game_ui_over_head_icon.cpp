#include "game/hud/game_ui_over_head_icon.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_UI_OverHeadIcon, Component)
