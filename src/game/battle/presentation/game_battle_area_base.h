// Game_BattleArea_Base: the top of a battle stage that the field loads for its area.
#pragma once

#include <string>

#include "game/core/boot/system_mover_base.h"

class Game_BattleArea_Base : public System_Mover_Base {
public:
    // Prepares the stage's objects before it is shown.
    virtual void LoadObj();

    // The bundle it came from.
    std::string m_ABpath;
    // Kept by the field's last unload pass.
    bool m_isRemain = false;
};
