// MultiPlay_Manager: a field step machine for scenes made for multiplayer; it adds nothing to Game_Manager.
#pragma once

#include "game/field/game_manager.h"

class MultiPlay_Manager : public Game_Manager {};
