#include "game/field/player/game_chara_ma_player.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_MA_Player, Game_Chara_Base)

Handle<Game_Chara_MA_Player> Game_Chara_MA_Player::GetInst() {
    return s_inst;
}

void Game_Chara_MA_Player::OnWake() {
    Game_Chara_Base::OnWake();
    s_inst = this;
}

void Game_Chara_MA_Player::OnDestroy() {
    if (s_inst == this) s_inst = nullptr;
}

void Game_Chara_MA_Player::SetWarp_Add(Vec3 offset) {
    Object()->SetPosition(Object()->Position() + offset);
}

void Game_Chara_MA_Player::SetWarp_Pos(Vec3 position) {
    Object()->SetPosition(position);
}

void Game_Chara_MA_Player::SetNavMeshAgent(bool enable) {
    NOT_BUILT();
}

void Game_Chara_MA_Player::StopTapMove() {
    NOT_BUILT();
}

void Game_Chara_MA_Player::ForceWalkEnd() {
    NOT_BUILT();
}

bool Game_Chara_MA_Player::IsBattleOK() const {
    NOT_BUILT();
    return false;
}

bool Game_Chara_MA_Player::IsAutoPickOnOK() const {
    NOT_BUILT();
    return false;
}
