// The actions that move the avatar along a gimmick: climbing a grown vine up or down, and riding a wind current
// into its centre and on to its landing point. Both move the avatar's transform with its navigation agent off.
#pragma once

#include "game/field/player/game_chara_ma_player.h"

class GrowManager;
class Game_Gimmick_GrowClimb;
class Game_Gimmick_RideWind;
class Sound_Loop;

class Game_Chara_MA_Player::SubClimb : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep {
        First,
        Approach,
        Rotate_Init,
        Rotate_Wait,
        Climbing,
        Falling,
        ApproachGoal_Init,
        ApproachGoal_Wait,
        Last,
        End
    };
    static constexpr float sr_fClimbSpeed = 0.05f;
    static constexpr float sr_fFallSpeed = 0.075f;
    static constexpr float sr_fRotateTime = 0.3f;
    static constexpr float kApproach = 0.75f;
    static constexpr float kAround = 0.5f;
    static constexpr float kApproachLimit = 1.0f;

    // The swing takes the shorter way round.
    static void CalcOptimizedAngle(float& fFirst, float& fGoal);
    static Vec3 GetRotatePos(float fAngle);

    void Update() override;
    eSubStep Step() const { return m_eSubStep; }

private:
    Handle<Game_Gimmick_GrowClimb> Climb() const;
    void PlaceAround(Vec3 vine, float angle);

    eSubStep m_eSubStep = eSubStep::First;
    Handle<GrowManager> m_scrGrowMng;
    Vec3 m_v3Goal{0};
    float m_fAngleFirst = 0;
    float m_fAngleGoal = 0;
    Handle<Sound_Loop> m_scrClimbSE;
    float m_fApproachTime = 0;
};

class Game_Chara_MA_Player::SubRideWind : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep { First, Motion_Init, Motion_Wait, ToEye_SE, ToEye, ToDestination, Last, End };
    static constexpr float st_fMotionSec = 0.33333334f;
    static constexpr float sr_fSESec = 0.33333334f;
    static constexpr float sr_fToEyeSec = 0.23333333f;
    static constexpr float sr_fToDestSec = 0.93333334f;

    void Update() override;
    eSubStep Step() const { return m_eSubStep; }

private:
    Handle<Game_Gimmick_RideWind> Wind() const;
    void Fly();

    Vec3 m_v3Velocity{0};
    eSubStep m_eSubStep = eSubStep::First;
    Vec3 m_v3WindOffset{0};
    Vec3 m_v3Destination{0};
};
