// Game_Chara_MenuUI_Base: a character model as the menus and the academy show it.
#pragma once

#include "game/field/player/game_chara_base.h"

class Game_Chara_MenuUI_Base : public Game_Chara_Base {};
