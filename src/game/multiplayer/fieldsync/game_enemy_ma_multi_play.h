// Game_Enemy_MA_MultiPlay: the object that shows one field enemy record in the map area. On the client that owns the
// record its field behaviour runs and the record learns where it went; on the others it glides to the synced position,
// takes the synced rotation and plays the synced animation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "game/field/population/game_enemy_field_base.h"

class Game_Enemy_MA_AI_Base;
class Game_UI_MA_EnemyInfo;
class MultiPlay_EnemyData;
struct EnemyInfo;

class Game_Enemy_MA_MultiPlay : public Game_Enemy_FieldBase {
public:
    static constexpr float kSnapSq = 0.0001f;
    static constexpr float kAnimeSpeedTolerance = 0.1f;
    // The plate's colour for an enemy above the own leader's level.
    static constexpr Color m_strongColor{1.0f, 96 / 255.0f, 96 / 255.0f, 1.0f};

    void SetData_F(int64_t enemyId, int df, int moveTime, int moveWeather, eFEnemyAIType ai, eFakeEnemy fake,
                   bool isRandom, int level, eEnemyAuraSize auraSize, MakeCallback makeCallBack) override;
    // The enemy's behaviour goes, the object stays.
    void KillBehaviour() { m_AIScr.reset(); }

    // The plate over the head, the radar marker and their visibility.
    void UpdateInfo(MultiPlay_EnemyData& data);
    void UpdateNameInfo(MultiPlay_EnemyData& data);
    static bool IsDiscovery(const MultiPlay_EnemyData& data);
    void SetDiscoveryIcon(bool bDisp);
    void SetDrawUI(bool isDraw);
    void SetDrawRader(bool isDraw);
    Handle<Game_UI_MA_EnemyInfo> GetInfo() const { return m_info; }
    void UpdateFromAI(MultiPlay_EnemyData& data);
    // A frame in which the behaviour does not run: a chase of a player who is in a battle ends.
    void LoseTrackOfBattler(MultiPlay_EnemyData& data);
    void UpdateFromSync(MultiPlay_EnemyData& data);
    void SetActive_Battle(bool active);
    void SetDrawEnable(bool enable);
    bool IsDrawOK(bool checkCulling) const;
    void SetFake(bool flag) override;

    // One step of the glide towards `target`: half the squared gap, never past the target.
    static Vec3 GlideStep(Vec3 from, Vec3 target);

protected:
    void OnWake() override;
    void MakeAfter_F() override;
    void OnDestroy() override;

private:
    void UpdateAIState(MultiPlay_EnemyData& data);
    void UpdateAgentEnable(MultiPlay_EnemyData& data);

    Ref<EnemyInfo> m_enemyInfo;
    std::shared_ptr<Game_Enemy_MA_AI_Base> m_AIScr;
    Handle<Game_UI_MA_EnemyInfo> m_info;
    Handle<SceneObject> m_raderMarker;
    bool m_bDiscoveryIcon = false;
    bool m_drawUI_Log = true;
    bool m_drawRader_Log = true;
    bool m_fake_Log = false;
};
