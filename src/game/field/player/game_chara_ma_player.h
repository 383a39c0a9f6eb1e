// Game_Chara_MA_Player: the player's avatar in the field.
#pragma once

#include <optional>

#include "game/field/player/game_chara_base.h"

class Game_Chara_MA_Player : public Game_Chara_Base {
public:
    // How far the avatar is lifted out of a map while it is reloaded.
    static constexpr float m_warpTempY = 1000.0f;
    static inline bool m_isOnBoat = false;

    // Empty outside the field.
    static Handle<Game_Chara_MA_Player> GetInst();

    // Moves at once, by or to.
    void SetWarp_Add(Vec3 offset);
    void SetWarp_Pos(Vec3 position);
    // The navigation agent keeps the avatar on the ground while it is on.
    void SetNavMeshAgent(bool enable);
    void StopTapMove();
    void ForceWalkEnd();
    // A speed zone's pull: a factor and the way it pushes.
    void SetMoveSpeedMag(float mag);
    void SetMoveSpeedMagDir(Vec3 direction);
    // A warp that plays its effect and ends facing that way.
    void SetWarpWithEffect(Vec3 position, int direction);
    // Walks there by itself, then plays the talks.
    void ForceWalk(Vec3 position, const List<std::string>& talkFiles);
    bool IsBattleOK() const;
    bool IsAutoPickOnOK() const;

    // Walking speed in world units a second.
    float m_addPos_Scale = 3.5f;
    // Where a tap sent it; it stands while this is empty.
    std::optional<Vec3> m_tapTarget;

protected:
    void OnWake() override;
    void OnDestroy() override;
    void MoverUpdate_Normal() override;

private:
    void TakeTap();
    void WalkToTarget();

    static inline Handle<Game_Chara_MA_Player> s_inst;
};
