// Game_BattleArea_MultiPlay: the stage on which a battle is shown.
#pragma once

#include "game/core/boot/system_mover_base.h"

class Game_BattleArea_MultiPlay : public System_Mover_Base {
public:
    // Empty outside a battle.
    static Handle<Game_BattleArea_MultiPlay> GetInst();

    // The battle's cinema bundles are loaded; asking starts their load.
    bool IsLoadCinemaAssets();
    // The combatant's body, if there is such a combatant.
    Handle<SceneObject> CharaModel(int charaID) const;
    Handle<SceneObject> EnemyModel(int index) const;
};
