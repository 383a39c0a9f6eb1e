// Game_Gimmick_NPCBase: a character who stands in a map area and can be talked to.
#pragma once

#include "game/core/boot/system_mover_base.h"

class Game_Chara_Base;

class Game_Gimmick_NPCBase : public System_Mover_Base {
public:
    Handle<Game_Chara_Base> GetNPC() const;
    virtual void Kill();
};
