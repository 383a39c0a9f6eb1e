// Birds stand on their spot and look about, and take off steeply, away from the player, when the player comes close;
// they land again only once the player is 3 away. Gulls can soar, bobbing on three slow waves, and the gull that a
// spawner places brings a party that takes off together when any one of it is touched.
#pragma once

#include "engine/scene/routine.h"
#include "game/field/population/game_animal_mover.h"

class Game_Animal_Bird : public Game_Animal_ItemDrop {
public:
    // Each take-off climbs this high and the landing after it comes from there.
    static constexpr float kTakeOffRise = 3;
    static constexpr float kRotateDone = 0.1f;
    static constexpr int kRotateSettleFrames = 30;

    Game_Animal_Bird() { m_dist_Hit = 1; }

    float m_dist_Appear() const override { return 3; }
    virtual float m_waitSec_Min() const { return 0.2f; }
    virtual float m_waitSec_Max() const { return 3; }
    void InitializeAnimal() override;

    Vec3 GetRotation() const { return Vec3(0, m_rotationY, 0); }
    static float GetRotation(Vec3 from, Vec3 target);
    void StartRotate(float rotY, float rotTime);
    virtual void StartRotate(Vec3 target, float rotTime);
    bool IsEndRotate() const { return !m_rotateCoroutine; }
    float Heading() const { return m_rotationY; }

    float m_dist_Escape = 2;
    float m_addRotY_Max = 30;

protected:
    void MoveOK_Init() override;
    void MoveOK_Wait() override;
    void MoveNG_Init() override;
    bool IsMoveOKtoNG() override;
    bool IsMoveNGtoOK() override;
    float GetFadePercent(bool forward, float percentNow) override;
    virtual void RandomRotate();
    virtual void MoveOKWait_Animator();
    virtual void OnTouched();
    virtual void PlaySE_Escape();
    Routine Rotate(Vec3 target, float rotTime);
    void ApplyHeading();
    float RandomHeading() const;

    float m_rotationY = 0;
    float m_waitSec_Now = 0;
    float m_rotY_Origin = 0;
    RoutineHandle m_rotateCoroutine;
};

class Game_Animal_Gull : public Game_Animal_Bird {
public:
    enum class eMode { Clawl, Soar };

    static constexpr float sr_fXScale = 0.75f, sr_fYScale = 0.25f, sr_fZScale = 0.1f;
    static constexpr float sr_fXCycle = 6, sr_fYCycle = 5, sr_fZCycle = 4;
    static constexpr float sr_fCycleDelta = 0.1f;
    static constexpr const char* kSoarRoot = "SoarRoot";
    static constexpr const char* kTemplate = "Game/Animal/Animal_Seagull";

    float m_waitSec_Min() const override { return 3; }
    float m_waitSec_Max() const override { return 6; }
    void InitializeAnimal() override;

    // The companions at the party's places; once.
    void MakeParty();
    void SetMode(eMode eKind, bool bParty);
    eMode Mode() const { return m_eMode; }
    void SetParty(Handle<Game_Animal_Gull> sMember);
    const List<Handle<Game_Animal_Gull>>& Party() const { return m_sPartyList; }
    void Soaring(float fCycleMulti);
    void TouchedParty() { m_bPartyTouched = true; }
    float CycleTime() const { return m_fCycleTime; }

    List<Handle<SceneObject>> m_goPartyPos = List<Handle<SceneObject>>::Empty();

protected:
    List<Handle<SceneObject>> GetOffsetChildList() override;
    void MoveOK_Init() override;
    bool MoveOK_Fade() override;
    void MoveOK_Wait() override;
    void MoveOKWait_Animator() override;
    bool IsMoveOKtoNG() override;
    void OnTouched() override;

    eMode m_eMode = eMode::Clawl;
    float m_fCycleTime = 0;
    Handle<SceneObject> m_trSoarRoot;
    List<Handle<Game_Animal_Gull>> m_sPartyList;
    bool m_bPartyTouched = false;
};
