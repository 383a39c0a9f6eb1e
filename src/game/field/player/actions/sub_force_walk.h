// SubForceWalk: walks the avatar without the player's control to a point a trigger of the map has set, after one of
// the trigger's scenarios, and gives up when it makes no progress for a second.
#pragma once

#include "game/field/player/game_chara_ma_player.h"

class Game_Chara_MA_Player::SubForceWalk : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_FWalk { First, Talk_Init, Talk_Wait, Rotation, Walk, Last, End };

    void Update() override;

    float m_fForceWalkWaitTime = 1.0f;
    // The speed factor of the walk, and how near counts as there.
    float m_fForceWalkSpeed = 0.4f;

private:
    void Walk();

    eSubStep_FWalk m_eSubStep = eSubStep_FWalk::First;
    Vec3 m_v3ForceWalkPos_Log{0};
};
