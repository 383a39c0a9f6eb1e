#include "game/battle/engine/game_battle_area_multi_play.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_BattleArea_MultiPlay, System_Mover_Base)

Handle<Game_BattleArea_MultiPlay> Game_BattleArea_MultiPlay::GetInst() {
    NOT_BUILT();
    return nullptr;
}

bool Game_BattleArea_MultiPlay::IsLoadCinemaAssets() {
    NOT_BUILT();
    return true;
}

Handle<SceneObject> Game_BattleArea_MultiPlay::CharaModel(int charaID) const {
    NOT_BUILT();
    return nullptr;
}

Handle<SceneObject> Game_BattleArea_MultiPlay::EnemyModel(int index) const {
    NOT_BUILT();
    return nullptr;
}
