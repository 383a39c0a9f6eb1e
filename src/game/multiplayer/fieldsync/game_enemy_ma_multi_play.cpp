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
#include "game/field/population/game_animal_fader.h"
#include "game/field/population/game_enemy_ma_ai.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"

COMPONENT(Game_Enemy_MA_MultiPlay, Game_Enemy_FieldBase)

void Game_Enemy_MA_MultiPlay::OnWake() {
    Game_Enemy_FieldBase::OnWake();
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
    if (m_myAnimalBase && m_enemyInfo && m_enemyInfo->fCullingSide > 0)
        m_myAnimalBase->SetCullingDist(m_enemyInfo->fCullingSide);
}

// Its window of hours and weathers, and, when asked, the distance at which it is culled.
bool Game_Enemy_MA_MultiPlay::IsDrawOK(bool checkCulling) const {
    if (m_fake_Log || !m_drawFlag_AI || !m_drawEnable) return false;
    if (!m_myAnimalBase) return true;
    return m_myAnimalBase->IsMoveTimeOK() &&
           (!checkCulling || m_myAnimalBase->IsDrawFlag(Game_Animal_Base::eDrawFlagKind::Culling));
}

void Game_Enemy_MA_MultiPlay::SetDrawEnable(bool enable) {
    m_drawEnable = enable;
    if (m_myAnimalBase) m_myAnimalBase->SetDrawEnable(enable);
}

void Game_Enemy_MA_MultiPlay::UpdateAgentEnable(MultiPlay_EnemyData& data) {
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
    m_fake_Log = flag;
}

void Game_Enemy_MA_MultiPlay::SetActive_Battle(bool active) {
    if (Object()->IsActive() != active) Object()->SetActive(active);
}

void Game_Enemy_MA_MultiPlay::UpdateInfo(MultiPlay_EnemyData& data) {
    NOT_BUILT();  // the over-head panel, the radar marker and the discovery icon
    data.IsUpdateNameInfo = false;
}

void Game_Enemy_MA_MultiPlay::UpdateAIState(MultiPlay_EnemyData& data) {
    if (!m_AIScr) return;
    const bool visible = (data.IsLocal() && !IsDrawOK(true)) || !data.IsDraw() ? false : data.IsDisp();
    data.SetAIState(static_cast<int>(
        m_AIScr->UpdateAI(static_cast<eFEnemyAIState>(data.AIState()), data.IsLocal(), data.IsAIStop, visible)));
}

void Game_Enemy_MA_MultiPlay::UpdateFromAI(MultiPlay_EnemyData& data) {
    if (data.IsRandom()) return;
    SetFake(data.IsFake());
    if (data.IsBattle()) return;
    data.SetIsDraw(IsDrawOK(false));
    if (data.IsFake()) return;
    UpdateAIState(data);
    data.SetPosition(Object()->Position());
    data.SetRotation(Object()->Rotation());
    data.SetAnime(CurrentAnimeName());
    data.SetAnimeSpeed(m_animeSpeed);
    UpdateAgentEnable(data);
    if (m_makePosition == Vec3(0)) m_makePosition = data.MakePosition();
}

void Game_Enemy_MA_MultiPlay::UpdateFromSync(MultiPlay_EnemyData& data) {
    Object()->SetRotation(data.Rotation());
    Object()->SetPosition(GlideStep(Object()->Position(), data.Position()));
    if (data.IsRandom()) return;
    SetFake(data.IsFake());
    if (!data.IsDraw() || data.IsFake()) return;
    const std::string anime(data.Anime());
    if (!anime.empty() &&
        (anime != CurrentAnimeName() || std::fabs(m_animeSpeed - data.AnimeSpeed()) > kAnimeSpeedTolerance))
        SetAnimation(anime, data.AnimeSpeed(), false);
    UpdateAgentEnable(data);
    if (m_makePosition == Vec3(0)) m_makePosition = data.MakePosition();
}
