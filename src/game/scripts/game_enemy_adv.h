// Game_Enemy_ADV: an enemy that a scenario placed in the field.
#pragma once

#include "game/core/boot/system_mover_base.h"

class Game_Enemy_ADV : public System_Mover_Base {
public:
    void Kill();
};
