/*
 * Each query reads the Game_Manager or Game_Chara_MA_Player singleton afresh and keeps nothing
 * between calls. Without that singleton the object counts as paused and not culled.
 */
#include "game/field/player/game_mover_base.h"

#include <cmath>

#include "engine/scene/component_type.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"

COMPONENT(Game_Mover_Base, System_Mover_Base)

bool Game_Mover_Base::IsPause_Move() {
    const Handle<Game_Manager> manager = Game_Manager::GetInst();
    return !manager || !manager->IsMoveOK();
}

bool Game_Mover_Base::IsCulling() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player) return false;
    const Vec3 d = player->Object()->Position() - Object()->Position();
    // Height plays no part and the edge still counts as inside: an offset of 6 in x is kept, 6.1
    // is culled.
    return std::abs(d.x) > kCullHalfWidth || std::abs(d.z) > kCullHalfDepth;
}

Vec3 Game_Mover_Base::GetDistance_Player() const {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // Sets y as well, unlike the flattened offset below.
    if (!player) return Vec3(kNoPlayerDistance);
    Vec3 d = Object()->Position() - player->Object()->Position();
    d.y = 0;
    return d;
}

bool Game_Mover_Base::IsPlayerObj(Handle<SceneObject>) {
    return static_cast<bool>(Game_Chara_MA_Player::GetInst());
}
