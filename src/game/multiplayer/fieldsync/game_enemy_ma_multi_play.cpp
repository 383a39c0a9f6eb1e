#include "game/multiplayer/fieldsync/game_enemy_ma_multi_play.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"

COMPONENT(Game_Enemy_MA_MultiPlay, Game_Enemy_Base)

void Game_Enemy_MA_MultiPlay::SetData_F(int64_t enemyId, int df, int, int, int, int fake, bool isRandom, int level,
                                        int) {
    m_enemyId = enemyId;
    m_df = df;
    m_level = level;
    m_isRandom = isRandom;
    m_fake_Log = fake == static_cast<int>(MultiPlay_EnemyData::eFakeEnemy::GrassWall);
}

Vec3 Game_Enemy_MA_MultiPlay::GlideStep(Vec3 from, Vec3 target) {
    const Vec3 d = target - from;
    const float s = glm::dot(d, d);
    if (s <= kSnapSq) return target;
    const float length = std::sqrt(s);
    // Half the squared gap moves less than the gap only below 2; beyond it the step would pass the target.
    return from + d / length * std::min(s / 2.0f, length);
}

bool Game_Enemy_MA_MultiPlay::IsDrawOK(bool) const {
    return !m_fake_Log && m_drawFlag_AI && m_drawEnable;
}

void Game_Enemy_MA_MultiPlay::SetActive_Battle(bool active) {
    if (Object()->IsActive() != active) Object()->SetActive(active);
}

void Game_Enemy_MA_MultiPlay::SetAnimation(const std::string& name, float speed) {
    m_anime = name;
    m_animeSpeed = speed;
}

void Game_Enemy_MA_MultiPlay::UpdateInfo(MultiPlay_EnemyData& data) {
    NOT_BUILT();  // the over-head panel, the radar marker and the discovery icon
    data.IsUpdateNameInfo = false;
}

void Game_Enemy_MA_MultiPlay::UpdateFromAI(MultiPlay_EnemyData& data) {
    if (data.IsRandom()) return;
    SetFake(data.IsFake());
    if (data.IsBattle()) return;
    data.SetIsDraw(IsDrawOK(false));
    if (data.IsFake() || m_behaviourKilled) return;
    data.SetPosition(Object()->Position());
    data.SetRotation(Object()->Rotation());
    data.SetAnime(m_anime);
    data.SetAnimeSpeed(m_animeSpeed);
    if (m_makePosition == Vec3(0)) m_makePosition = data.MakePosition();
}

void Game_Enemy_MA_MultiPlay::UpdateFromSync(MultiPlay_EnemyData& data) {
    Object()->SetRotation(data.Rotation());
    Object()->SetPosition(GlideStep(Object()->Position(), data.Position()));
    if (data.IsRandom()) return;
    SetFake(data.IsFake());
    if (!data.IsDraw() || data.IsFake()) return;
    const std::string anime(data.Anime());
    if (anime != m_anime || std::fabs(m_animeSpeed - data.AnimeSpeed()) > kAnimeSpeedTolerance)
        SetAnimation(anime, data.AnimeSpeed());
    if (m_makePosition == Vec3(0)) m_makePosition = data.MakePosition();
}
