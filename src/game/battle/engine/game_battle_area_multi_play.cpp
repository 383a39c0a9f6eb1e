#include "game/battle/engine/game_battle_area_multi_play.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_BattleArea_MultiPlay, Game_BattleArea_Base)

Handle<Game_BattleArea_MultiPlay> Game_BattleArea_MultiPlay::GetInst() {
    return s_instance;
}

void Game_BattleArea_MultiPlay::OnWake() {
    s_instance = this;
}

void Game_BattleArea_MultiPlay::OnDestroy() {
    if (s_instance.Get() == this) s_instance = nullptr;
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

void Game_BattleArea_MultiPlay::DisplayOff() {
    NOT_BUILT();
}

void Game_BattleArea_MultiPlay::DisplayOn() {
    NOT_BUILT();
}

void Game_BattleArea_MultiPlay::BattleMemberSetIdle(Ref<MultiPlay_BattleMemberData> member, bool bQueued) {
    NOT_BUILT();
}

void Game_BattleArea_MultiPlay::SkillStart(Ref<MultiPlay_BattleMemberData> member) {
    NOT_BUILT();
}

Vec3 Game_BattleArea_MultiPlay::GetBattlePosition(Ref<MultiPlay_BattleMemberData> member) const {
    NOT_BUILT();
    return {};
}

List<Vec3> Game_BattleArea_MultiPlay::PositionListPlayer() const {
    NOT_BUILT();
    return List<Vec3>::Empty();
}
