/*
 * Keeps the local player's list of usable gimmicks in step with trigger contacts, and passes
 * reservations and uses of a shared gimmick on to the room. The trigger callbacks filter for the
 * local avatar and hand over to the virtual OnHitPlayer and OnExitPlayer. The synced record is
 * optional: without it nothing is sent and the gimmick counts as held here. ExecMulti and
 * Send_GimmickExec share m_isExec, so the result is not run again on a client that already used
 * the gimmick.
 */
#include "game/field/population/game_gimmick_base.h"

#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/messages/explore/spots.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_gimmick_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_Gimmick_Base, System_Mover_Base, FIELDS(m_scrTriggerColl, m_eKind, m_bEnable, m_bImmediate, m_bOnce))

Handle<Game_Chara_MA_Player> Game_Gimmick_Base::LocalPlayerOf(const Handle<Collider>& other) {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    return player && other && other->Object()->IsWithin(player->Object()) ? player : nullptr;
}

int Game_Gimmick_Base::LocalCharaId() {
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    // Send_GimmickReserve sends this id and IsHeldHere compares against it, so both must keep
    // taking it from here.
    return own ? own->ID() : PhotonView_MultiPlay::PlayerID();
}

void Game_Gimmick_Base::SetFader(Handle<Game_Animal_GimmickFader> fader) {
    m_fader = fader;
    if (fader) fader->SetGimmick(this);
}

void Game_Gimmick_Base::OnTriggerEnter(Handle<Collider> other) {
    if (const Handle<Game_Chara_MA_Player> player = LocalPlayerOf(other)) OnHitPlayer(player);
}

void Game_Gimmick_Base::OnTriggerExit(Handle<Collider> other) {
    if (const Handle<Game_Chara_MA_Player> player = LocalPlayerOf(other)) OnExitPlayer(player);
}

void Game_Gimmick_Base::OnHitPlayer(Handle<Game_Chara_MA_Player> player) {
    player->AddExecutableGimmickReq(this);
}

void Game_Gimmick_Base::OnExitPlayer(Handle<Game_Chara_MA_Player> player) {
    player->RemoveExecutableGimmickReq(this);
    player->RemoveGimmickLog(this);
}

void Game_Gimmick_Base::OnDisable() {
    // Does not wait for a trigger exit: a gimmick switched off under the player would otherwise
    // stay on the list.
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst())
        player->RemoveExecutableGimmickReq(this);
}

int Game_Gimmick_Base::GetGimmickNo() const {
    // Both 0 and the default -1 fall through to the lookup by position, which gives 0 when no spot
    // is found there.
    if (m_spotNo > 0) return m_spotNo;
    const Ref<GimmickSpot> spot = Game_Spawner_Manager::GetGimmickSpot_Pos(m_spotPos);
    return spot ? spot->NO : 0;
}

void Game_Gimmick_Base::SetColliderData(Vec3 v3Center, float fRadius) {
    if (!m_scrTriggerColl) return;
    m_scrTriggerColl->center = v3Center;
    m_scrTriggerColl->radius = fRadius;
}

void Game_Gimmick_Base::ExecMulti(bool perform) {
    if (m_isExec) return;
    // Set before the call, so a nested ExecMulti from within ExecMultiSub returns at once. Nothing
    // in this class clears it.
    m_isExec = true;
    ExecMultiSub(perform);
}

// A gimmick that the room does not share has nothing to ask the room for, and nobody holds it: the player's action
// uses it without a grant.
void Game_Gimmick_Base::Send_GimmickReserve(bool bCancel) {
    if (!m_multiPlayGimmickData) return;
    // Id 0 stands for nobody, so giving the gimmick back is a reservation in the name of 0.
    PhotonView_MultiPlay::Send_GimmickReserveListAdd(m_multiPlayGimmickData, bCancel ? 0 : LocalCharaId());
}

int Game_Gimmick_Base::GetGimmickExecCharaId() {
    return m_multiPlayGimmickData ? m_multiPlayGimmickData->ExecCharaID() : 0;
}

bool Game_Gimmick_Base::IsHeldHere() {
    // A reservation is only a request: for a shared gimmick this stays false until the record
    // carries the local id.
    return !m_multiPlayGimmickData || m_multiPlayGimmickData->ExecCharaID() == LocalCharaId();
}

void Game_Gimmick_Base::Send_GimmickExec() {
    m_isExec = true;
    if (m_multiPlayGimmickData) PhotonView_MultiPlay::Send_GimmickExec(LocalCharaId(), m_multiPlayGimmickData);
}
