// SubBoatMan: a ride on the boat man's boat. It talks to the boatman, puts the avatar on the boat, rows until the
// field has changed to the other map area, rows on there until the boat lands and puts the avatar ashore. The field
// rebuilds the avatar between the two areas, so the ride keeps its progress in static members and the new area's
// avatar takes it up. SubShip: the avatar jumps onto a ship and stays aboard until the ship's voyage asks for the
// area jump.
#pragma once

#include "game/field/player/actions/sub_npc_talk.h"

class Game_Gimmick_BoatMan;
class Game_Gimmick_Ship;
class Game_Manager;

class Game_Chara_MA_Player::SubBoatMan : public Game_Chara_MA_Player::SubNPCTalkBase {
public:
    enum class eSubStep {
        First,
        Approach,
        Rotation_Init,
        Rotation_Wait,
        Talk_Init,
        Talk_Wait,
        Inventory_Init,
        Inventory_Wait,
        Return_Init,
        Return,
        FadeOut1_Init,
        FadeOut1_Wait,
        Prepare1,
        FadeIn1_Init,
        FadeIn1_Wait,
        Move1,
        AreaChange_Wait,
        Move_AreaChange_Init,
        AreaChangeFade_Wait,
        Move_AreaChange_Wait,
        Move2,
        FadeOut2_Init,
        FadeOut2_Wait,
        Prepare2,
        FadeIn2_Init,
        FadeIn2_Wait,
        Last,
        End
    };
    static constexpr float kApproachBoatman = 1.5f;
    static constexpr float kFade = 0.5f;
    // How long a new area that is up may take to show its boat.
    static constexpr float kNoBoatLimit = 3;
    static constexpr const char* kRucksackOver = "リュックの中身が上限を超えています。\nアカデミーにのみ移動できます。";

    static void ResetStatus();
    static eSubStep Step() { return s_eSubStep; }
    // The talk of the boat's state in the current area.
    static const char* TalkFile(int state, int areaId);

    void Update() override;

private:
    Handle<Game_Gimmick_BoatMan> Boat() const;
    Handle<Game_Chara_MA_Base> Boatman() const;
    void StepAreaChange();
    void EndRide();

    static inline Vec3 s_v3Forward{0};
    static inline eSubStep s_eSubStep = eSubStep::First;
    static inline int s_iPrevAreaId = 0;
    static inline bool s_bNewAreaBuilding = false;
    static inline float s_fNoBoatTime = 0;
};

class Game_Chara_MA_Player::SubShip : public Game_Chara_MA_Player::SubBase {
public:
    enum class eSubStep_Ship { First, LeaveRoom, LeaveRoom_Wait, Jump, RideOn, Last, End };
    static constexpr float kJumpAngle = 60;
    static constexpr float kBoardHeight = 0.5f;
    static constexpr float kBoardStep = 0.2f;
    // A jump that has not landed on the ship in this time, or has fallen past it, is given up.
    static constexpr float kJumpLimit = 3;

    void Update() override;
    eSubStep_Ship Step() const { return m_eSubStep; }

private:
    Handle<Game_Gimmick_Ship> Ship() const;
    void Land(bool aboard);

    eSubStep_Ship m_eSubStep = eSubStep_Ship::First;
    float m_fYPosLog = 0;
    float m_fJumpTime = 0;
};
