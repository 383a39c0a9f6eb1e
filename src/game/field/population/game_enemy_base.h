// Game_Enemy_Base: an enemy's model, in the field or in a battle.
#pragma once

#include <string>

#include "game/core/boot/system_mover_base.h"

class Game_Enemy_Base : public System_Mover_Base {
public:
    // The bundle of an enemy kind's model, such as "Game/Enemy/Body/Enemy004_01".
    static std::string GetAssetPath(int kind, int category);

    void SetFace(int eye, int mouth, int frame, bool loop);
    void SetFace(const std::string& name, int frame);
};
