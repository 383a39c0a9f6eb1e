// Game_Enemy_MA_MultiPlay: the object that shows one field enemy record in the map area. On the client that owns the
// record it copies where the enemy's field AI took it into the record every frame; on the others it glides to the
// synced position, takes the synced rotation and plays the synced animation.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "game/field/population/game_enemy_base.h"

class MultiPlay_EnemyData;

class Game_Enemy_MA_MultiPlay : public Game_Enemy_Base {
public:
    static constexpr float kSnapSq = 0.0001f;
    static constexpr float kAnimeSpeedTolerance = 0.1f;

    void SetData_F(int64_t enemyId, int df, int moveTime, int moveWeather, int ai, int fake, bool isRandom, int level,
                   int auraSize);
    // The enemy's behaviour goes, the object stays.
    void KillBehaviour() { m_behaviourKilled = true; }
    bool IsBehaviourKilled() const { return m_behaviourKilled; }

    void UpdateInfo(MultiPlay_EnemyData& data);
    void UpdateFromAI(MultiPlay_EnemyData& data);
    void UpdateFromSync(MultiPlay_EnemyData& data);
    void SetActive_Battle(bool active);
    void SetDrawEnable(bool enable) { m_drawEnable = enable; }
    bool IsDrawOK(bool checkCulling) const;
    void SetFake(bool flag) { m_fake_Log = flag; }
    bool IsFake() const { return m_fake_Log; }
    void SetDrawEnable_AI(bool enable) { m_drawFlag_AI = enable; }
    Vec3 GetMakePos() const { return m_makePosition; }
    const std::string& CurrentAnime() const { return m_anime; }
    float CurrentAnimeSpeed() const { return m_animeSpeed; }
    // The animation state that the model plays, and at which speed.
    void SetAnimation(const std::string& name, float speed);
    int64_t EnemyID() const { return m_enemyId; }

    // One step of the glide towards `target`: half the squared gap, never past the target.
    static Vec3 GlideStep(Vec3 from, Vec3 target);

private:
    int64_t m_enemyId = 0;
    int m_df = 0;
    int m_level = 0;
    bool m_isRandom = false;
    Vec3 m_makePosition{0};
    bool m_fake_Log = false;
    bool m_drawFlag_AI = true;
    bool m_drawEnable = true;
    bool m_behaviourKilled = false;
    std::string m_anime;
    float m_animeSpeed = 0;
};
