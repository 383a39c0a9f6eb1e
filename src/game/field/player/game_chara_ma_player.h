// Game_Chara_MA_Player: the player's avatar in the field.
#pragma once

#include "game/field/player/game_chara_base.h"

class Game_Chara_MA_Player : public Game_Chara_Base {
public:
    static inline bool m_isOnBoat = false;

    // Empty outside the field.
    static Handle<Game_Chara_MA_Player> GetInst();
};
