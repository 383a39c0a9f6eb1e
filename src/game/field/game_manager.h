// Game_Manager: the controller of the field scene.
#pragma once

#include "game/core/boot/menu_base.h"

enum class eAreaKind { MapArea, BattleArea, TownMap, EnumMax };

class Game_Manager : public Menu_Base {
public:
    // Empty outside the field scene.
    static Handle<Game_Manager> GetInst();
    // While it is off the player cannot walk.
    void SetMoveOKFlag(bool flag);
    eAreaKind GetAreaKind() const;
    // The name of the map area is being shown.
    bool IsAreaTitle() const;
    // Refreshes the heal-item button of the launcher.
    void UpdateHealItemCount();
};
