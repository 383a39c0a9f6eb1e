/*
 * Keeps one enemy object and its synced record in step, frame by frame. UpdateFromAI writes the
 * object into the record after its behaviour has run, while UpdateFromSync moves the object after
 * the record; UpdateInfo then decides from both what the plate and the radar marker show. The
 * plate, marker and agent may come into being late, so the methods look for them again on later
 * calls. The m_..._Log flags hold the state last applied, and the setters are reached or take
 * effect on a change of it.
 */
#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/audiofx/sound_manager.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_enemy_info.h"
#include "game/hud/game_ui_over_head_icon.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"

COMPONENT(Game_Enemy_MA_MultiPlay, Game_Enemy_FieldBase)

void Game_Enemy_MA_MultiPlay::OnWake() {
    Game_Enemy_FieldBase::OnWake();
    // With this collider off the body cannot rest on the ground through it, so gravity is switched
    // off too; otherwise it would sink between the position writes.
    if (const Handle<Collider> collider = Object()->Get<Collider>()) collider->SetEnabled(false);
    if (const Handle<RigidBody> body = Object()->Get<RigidBody>()) {
        body->isKinematic = false;
        body->useGravity = false;
    }
}

void Game_Enemy_MA_MultiPlay::SetData_F(int64_t enemyId, int df, int moveTime, int moveWeather, eFEnemyAIType ai,
                                        eFakeEnemy fake, bool isRandom, int level, eEnemyAuraSize auraSize,
                                        MakeCallback makeCallBack) {
    Game_Enemy_FieldBase::SetData_F(enemyId, df, moveTime, moveWeather, ai, fake, isRandom, level, auraSize,
                                    std::move(makeCallBack));
    // Stays null while the enemy table is not loaded or has no such row; the culling distance and
    // the plate's weak element check for that.
    m_enemyInfo = MasterData::Enemy ? MasterData::Enemy->Find(df) : nullptr;
    m_AIScr = Game_Enemy_MA_AI_Base::Make(ai);
    SetAgent();
    // The engine's avoidance keeps agents a radius apart, which would hold the enemy outside its own hit radius.
    m_agent->obstacleAvoidanceType = ObstacleAvoidance::None;
    if (m_AIScr) m_AIScr->Init(Object(), this, m_enemyInfo, level);
}

Vec3 Game_Enemy_MA_MultiPlay::GlideStep(Vec3 from, Vec3 target) {
    const Vec3 d = target - from;
    const float s = glm::dot(d, d);
    if (s <= kSnapSq) return target;
    const float length = std::sqrt(s);
    // Half the squared gap moves less than the gap only below 2; beyond it the step would pass the target.
    return from + d / length * std::min(s / 2.0f, length);
}

void Game_Enemy_MA_MultiPlay::MakeAfter_F() {
    Game_Enemy_FieldBase::MakeAfter_F();
    // A marker made before the model takes the model's scale with the object: it keeps its own size and height.
    if (m_raderMarker && m_myAnimalBase && m_myAnimalBase->m_mdoelScale != 0) {
        // At a model scale of 2, a marker at height 3 gets local height 1.5 and scale 0.5, which
        // the parent's scale brings back to 3 and 1. A scale of 0 is skipped, as it cannot be
        // divided by.
        m_raderMarker->SetLocalPosition(m_raderMarker->LocalPosition() / m_myAnimalBase->m_mdoelScale);
        m_raderMarker->SetLocalScale(Vec3(1.0f / m_myAnimalBase->m_mdoelScale));
    }
    if (m_myAnimalBase && m_enemyInfo && m_enemyInfo->fCullingSide > 0)
        m_myAnimalBase->SetCullingDist(m_enemyInfo->fCullingSide);
}

// Its window of hours and weathers, and, when asked, the distance at which it is culled.
bool Game_Enemy_MA_MultiPlay::IsDrawOK(bool checkCulling) const {
    if (m_fake_Log || !m_drawFlag_AI) return false;
    // Until the model is made there is no window to ask, so the enemy counts as drawable;
    // UpdateFromAI would otherwise write it into the record as undrawn.
    if (!m_myAnimalBase) return true;
    return m_myAnimalBase->IsMoveTimeOK() &&
           (!checkCulling || m_myAnimalBase->IsDrawFlag(Game_Animal_Base::eDrawFlagKind::Culling));
}

// The fader shows or hides the model; what may be drawn stays the behaviour's and the window's to say, or a record once
// drawn false would never be drawn again.
void Game_Enemy_MA_MultiPlay::SetDrawEnable(bool enable) {
    if (m_myAnimalBase) m_myAnimalBase->SetDrawEnable(enable);
}

void Game_Enemy_MA_MultiPlay::UpdateAgentEnable(MultiPlay_EnemyData& data) {
    // An agent is made only once it is wanted; after that it is switched on and off, and only when
    // its state differs.
    const bool wanted = data.IsDraw() && !data.IsAIStop;
    if (!m_agent) {
        if (wanted) SetAgent();
        return;
    }
    if (m_agent->IsEnabled() != wanted) m_agent->SetEnabled(wanted);
}

void Game_Enemy_MA_MultiPlay::SetFake(bool flag) {
    if (flag == m_fake_Log) return;
    Game_Enemy_FieldBase::SetFake(flag);
    // IsDrawOK reads this flag, so an enemy turned fake here counts as undrawn from the next query
    // on.
    m_fake_Log = flag;
}

void Game_Enemy_MA_MultiPlay::SetActive_Battle(bool active) {
    if (Object()->IsActive() != active) Object()->SetActive(active);
}

void Game_Enemy_MA_MultiPlay::UpdateInfo(MultiPlay_EnemyData& data) {
    const bool drawable = data.IsDraw() && data.IsDisp() && Object()->IsActiveInHierarchy();
    const bool shown = drawable && IsDrawOK(true);
    // The marks over an enemy stand only while the camera sees where they stand; the radar marks it all the same.
    const bool ui =
        shown && (!GetOverHeadObj() || Game_MA_CameraManager::SeesPastTheGround(GetOverHeadObj()->Position()));
    // The whole-area map marks enemies beyond their culling distance too; otherwise the marker
    // follows the same test as the model.
    const bool radar = Game_RaderMap_Manager::IsAllMap() ? drawable && IsDrawOK(false) : shown;
    const Handle<Game_UI_OverHeadIcon> overHead = Game_UI_Common::IsExist() ? Game_UI_Common::OverHead() : nullptr;
    // The plate follows the model's head, so it waits for the model.
    if (!m_info && overHead && GetOverHeadObj()) {
        const Handle<SceneObject> plate =
            overHead->SetObj(true, GetOverHeadObj(), eOverHeadPos::EnemyInfo, eOverHeadIcon::EnemyInfo);
        m_info = plate ? plate->Get<Game_UI_MA_EnemyInfo>() : nullptr;
        if (m_info) {
            m_info->SetEnemy(std::string(data.Name()), data.Level(), data.IsAnyBoss(),
                             m_enemyInfo ? m_enemyInfo->GetWeakElement() : EElement{});
            UpdateNameInfo(data);
            // While there was no plate, m_drawUI_Log may already have become false, and the
            // comparison at the end would then see no change. A plate made while hidden is
            // therefore switched off here directly.
            if (!ui) {
                overHead->SetActiveIcon(false, GetOverHeadObj(), eOverHeadPos::EnumMax);
                m_drawUI_Log = false;
            }
        }
    }
    if (!m_raderMarker && !data.IsRandom()) {
        m_raderMarker = Game_RaderMap_Manager::MakeRaderMarker(Object(), Game_RaderMap_Marker::eMarkerKind::Enemy, 0);
        if (m_raderMarker && m_myAnimalBase && m_myAnimalBase->m_mdoelScale != 0)
            m_raderMarker->SetLocalScale(Vec3(1.0f / m_myAnimalBase->m_mdoelScale));
        // Hidden at once for the same reason as the plate: the flag may already be false from
        // calls before the marker existed.
        if (!radar) SetDrawRader(false);
    }
    if (ui != m_drawUI_Log) SetDrawUI(ui);
    if (radar != m_drawRader_Log) SetDrawRader(radar);
}

void Game_Enemy_MA_MultiPlay::UpdateNameInfo(MultiPlay_EnemyData& data) {
    // Without a plate the request stays set, so the colour is still chosen once the plate has been
    // made.
    if (!m_info || !data.IsUpdateNameInfo) return;
    data.IsUpdateNameInfo = false;
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_CharaMemberData> leader = own ? own->GetLeaderCharaMemberData() : nullptr;
    if (!leader) return;
    // An equal level stays white: against a leader of level 11, an enemy of 11 is white and one of
    // 12 gets the strong colour.
    m_info->ChangeColor(data.Level() - leader->Level() > 0 ? m_strongColor : Color::White());
}

bool Game_Enemy_MA_MultiPlay::IsDiscovery(const MultiPlay_EnemyData& data) {
    const auto state = static_cast<eFEnemyAIState>(data.AIState());
    return state == eFEnemyAIState::ChaseMove || state == eFEnemyAIState::Discovery;
}

void Game_Enemy_MA_MultiPlay::SetDiscoveryIcon(bool bDisp) {
    // Called each frame with the current state, so this return keeps the sound to the moment the
    // icon appears.
    if (bDisp == m_bDiscoveryIcon) return;
    m_bDiscoveryIcon = bDisp;
    const Handle<SceneObject> head = GetOverHeadObj();
    if (!head || !Game_UI_Common::IsExist() || !Game_UI_Common::OverHead()) return;
    Game_UI_Common::OverHead()->SetObj(bDisp, head, eOverHeadPos::EnemyHead, eOverHeadIcon::Discover);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst(); bDisp && sound)
        sound->PlaySound(eSoundID::field_053);
}

void Game_Enemy_MA_MultiPlay::SetDrawUI(bool isDraw) {
    m_drawUI_Log = isDraw;
    if (const Handle<SceneObject> head = GetOverHeadObj();
        head && Game_UI_Common::IsExist() && Game_UI_Common::OverHead())
        Game_UI_Common::OverHead()->SetActiveIcon(isDraw, head, eOverHeadPos::EnumMax);
}

void Game_Enemy_MA_MultiPlay::SetDrawRader(bool isDraw) {
    m_drawRader_Log = isDraw;
    if (m_raderMarker) m_raderMarker->SetActive(isDraw);
}

void Game_Enemy_MA_MultiPlay::OnDestroy() {
    Game_Enemy_FieldBase::OnDestroy();
    // The plate was made through the over-head UI as an object of its own, so it is destroyed here
    // along with the enemy.
    if (m_info) Destroy(m_info->Object());
    if (m_bDiscoveryIcon && GetOverHeadObj() && Game_UI_Common::IsExist() && Game_UI_Common::OverHead())
        Game_UI_Common::OverHead()->RemoveObj(GetOverHeadObj(), eOverHeadPos::EnumMax);
}

void Game_Enemy_MA_MultiPlay::UpdateAIState(MultiPlay_EnemyData& data) {
    if (!m_AIScr) return;
    // The own window and culling count only where the record is local; elsewhere the record's draw
    // flag and IsDisp decide. A local enemy beyond its culling distance is thus invisible to its
    // behaviour even when IsDisp is true.
    const bool visible = (data.IsLocal() && !IsDrawOK(true)) || !data.IsDraw() ? false : data.IsDisp();
    // The state lives in the record: it is read from there, advanced and written back, so the next
    // update goes on from whatever the record holds.
    data.SetAIState(static_cast<int>(
        m_AIScr->UpdateAI(static_cast<eFEnemyAIState>(data.AIState()), data.IsLocal(), data.IsAIStop, visible)));
}

void Game_Enemy_MA_MultiPlay::LoseTrackOfBattler(MultiPlay_EnemyData& data) {
    if (!m_AIScr || data.IsRandom()) return;
    data.SetAIState(static_cast<int>(m_AIScr->LoseTrackOfGoneTarget(static_cast<eFEnemyAIState>(data.AIState()))));
}

// The order matters: the fake flag feeds IsDrawOK, whose answer goes into the record before
// UpdateAIState and UpdateAgentEnable read it. In a battle the position and animation in the
// record stay as they were, and a fake enemy passes on just its draw flag.
void Game_Enemy_MA_MultiPlay::UpdateFromAI(MultiPlay_EnemyData& data) {
    if (data.IsRandom()) return;
    SetFake(data.IsFake());
    UpdateNameInfo(data);
    if (data.IsBattle()) return LoseTrackOfBattler(data);
    // Culling is left out, because it depends on this client's view and the record is shared with
    // the others.
    data.SetIsDraw(IsDrawOK(false));
    if (data.IsFake()) return;
    UpdateAIState(data);
    data.SetPosition(Object()->Position());
    data.SetRotation(Object()->Rotation());
    data.SetAnime(CurrentAnimeName());
    data.SetAnimeSpeed(m_animeSpeed);
    SetDiscoveryIcon(IsDiscovery(data));
    UpdateAgentEnable(data);
    // Zero stands for a place not yet taken over, so a place once set is kept.
    if (m_makePosition == Vec3(0)) m_makePosition = data.MakePosition();
}

void Game_Enemy_MA_MultiPlay::UpdateFromSync(MultiPlay_EnemyData& data) {
    Object()->SetRotation(data.Rotation());
    Object()->SetPosition(GlideStep(Object()->Position(), data.Position()));
    SetDiscoveryIcon(IsDiscovery(data));
    // A random enemy takes just the place, the facing and the icon from its record.
    if (data.IsRandom()) return;
    SetFake(data.IsFake());
    UpdateNameInfo(data);
    if (!data.IsDraw() || data.IsFake()) return;
    const std::string anime(data.Anime());
    // The animation is set again only for another name or a clear change of speed: from 1.0 to
    // 1.05 it plays on, from 1.0 to 1.2 it is set anew. An empty name keeps the current one.
    if (!anime.empty() &&
        (anime != CurrentAnimeName() || std::fabs(m_animeSpeed - data.AnimeSpeed()) > kAnimeSpeedTolerance))
        SetAnimation(anime, data.AnimeSpeed(), false);
    UpdateAgentEnable(data);
    if (m_makePosition == Vec3(0)) m_makePosition = data.MakePosition();
}
