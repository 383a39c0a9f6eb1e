// Game_UI_MA_Manager: the field's HUD.
#pragma once

#include "engine/scene/component.h"

class Game_UI_MA_Manager : public Component {
public:
    // Automatic gathering is running.
    static bool IsAutoPick();
    // Tells it whether it may use bombs.
    static void AutoPickUseBomb(bool use);
};
