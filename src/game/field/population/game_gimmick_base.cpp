#include "game/field/population/game_gimmick_base.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/field/player/game_chara_ma_player.h"

COMPONENT(Game_Gimmick_Base, System_Mover_Base, FIELDS(m_eKind, m_bImmediate, m_bOnce, m_bEnable))

namespace {

bool IsLocalPlayer(const Handle<Collider>& other) {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    return player && other && other->Object()->IsWithin(player->Object());
}

}  // namespace

void Game_Gimmick_Base::OnTriggerEnter(Handle<Collider> other) {
    if (IsLocalPlayer(other)) Game_Chara_MA_Player::GetInst()->AddExecutableGimmickReq(this);
}

void Game_Gimmick_Base::OnTriggerExit(Handle<Collider> other) {
    if (!IsLocalPlayer(other)) return;
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->RemoveExecutableGimmickReq(this);
    player->RemoveGimmickLog(this);
}

void Game_Gimmick_Base::OnDisable() {
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst())
        player->RemoveExecutableGimmickReq(this);
}
