// Creatures that live on the ground and move themselves each frame by a speed value and a turn rate: the shy one runs
// from the player in short bursts and drops what it carries when touched; the stalker drifts and follows a player it
// sees close in front; the wanderer roams at random, also while it is away.
#pragma once

#include "game/field/population/game_animal_mover.h"

class Animator;

// Turns by `turnRate` degrees a second, steps along the new heading and drives "SpeedZ".
void AnimalStep(Game_Mover_Base& creature, float& rotationY, float& speedNow, float speed, float turnRate,
                float posScale, Handle<Animator> animator);

class Game_Animal_Escape : public Game_Animal_ItemDrop {
public:
    Game_Animal_Escape() { m_dist_Hit = 1; }
    void InitializeAnimal() override;

    float m_addPos_Scale = 0.5f;
    float m_waitSec_Min = 0.5f;
    float m_waitSec_Max = 3;
    float m_dist_Emergency = 1.5f;
    float m_dist_Safety = 3;
    float m_addPosZ_Max = 1;
    float m_addRotY_Max = 60;
    bool IsEscaping() const { return m_escapeFlag; }

protected:
    void MoveOK_Init() override;
    void MoveOK_Wait() override;
    bool IsMoveOKtoNG() override;
    void MoveNG_Init() override;

    float m_addPosZ_Now = 0;
    float m_rotationY = 0;
    float m_waitSec_Now = 0;
    bool m_escapeFlag = false;
    float m_addPosZ_Log = 0;
    float m_addRotY_Log = 0;
};

class Game_Animal_Stalk : public Game_Animal_BaseMover {
public:
    void InitializeAnimal() override;
    void SetStalkData(float speed, float begin, float end);
    void SetStalkMode(bool flag);
    bool IsStalkMode() const { return m_dist_StalkFlag; }
    void SetMoveOK(bool flag) { m_isMoveOK = flag; }

    float m_addPos_Scale = 0.5f;
    float m_dist_StalkBegin = 1.5f;
    float m_dist_StalkEnd = 2.5f;
    float m_addPosZ_Slow = 0.5f;
    float m_addPosZ_Stalk = 1;
    float m_addPosZ_Default = 1;
    float m_addRotY_Normal = 30;
    float m_waitSec_Move_Min = 3;
    float m_waitSec_Move_Max = 5;

protected:
    void MoveOK_Wait() override;

    float m_addPosZ_Now = 0;
    float m_rotationY = 0;
    bool m_dist_StalkFlag = false;
    float m_addPosZ_Log = 0;
    float m_driftRotY_Log = 0;
    float m_waitSec_Move_Now = 0;
    bool m_isMoveOK = true;
};

class Game_Animal_Normal : public Game_Animal_BaseFader {
public:
    void InitializeAnimal() override;

    float m_addPos_Scale = 0.5f;
    float m_waitSec_Min = 2;
    float m_waitSec_Max = 5;
    float m_stopPercent = 0.3f;
    float m_addPosZ_Min = 0.8f;
    float m_addPosZ_Max = 2.5f;
    float m_addRotY_Max = 60;

protected:
    void AnimalUpdate_Always() override;

    Handle<Animator> m_targetAnimator;
    float m_addPosZ_Now = 0;
    float m_rotationY = 0;
    float m_waitSec_Now = 0;
    float m_addPosZ_Log = 0;
    float m_addRotY_Log = 0;
};
