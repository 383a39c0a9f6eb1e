// Creatures that walk in and out instead of only fading: the model hangs under "OffsetRoot", which slides along the
// creature's forward axis while it fades, so it arrives from behind its spot and leaves ahead of it, after a random
// delay. An item carrier holds a hidden pickup: touched, it runs off and leaves the pickup where it stood.
#pragma once

#include "game/field/population/game_animal_fader.h"

class Animator;
class Game_Item_PickUp_Base;
class NavMeshAgent;
class RigidBody;

class Game_Animal_BaseMover : public Game_Animal_BaseFader {
public:
    static constexpr const char* kOffsetRoot = "OffsetRoot";
    static constexpr const char* kSpeedZ = "SpeedZ";
    static constexpr const char* kAppear = "Appear";

    void InitializeAnimal() override;
    void SetMoveIO(bool flag) { m_moveIO_Flag = flag; }
    void SetEnableAgent(bool enable);
    Handle<SceneObject> GetOffsetRoot() const { return m_fadeOffsetRoot; }
    Vec3 GetFadeOffsetDir() const { return m_fadeOffsetDir; }

    float m_fadeMoveSpeedScale = 3;
    float m_fadeWaitSec_Max = 1;
    bool m_moveIO_Flag = true;

protected:
    virtual List<Handle<SceneObject>> GetOffsetChildList();
    virtual float GetFadePercent(bool forward, float percentNow) { return 1 - percentNow; }
    virtual void SetAgent();
    void MoveOK_Init() override;
    void MoveNG_Init() override;
    bool MoveOK_Fade() override;
    bool MoveNG_Fade() override;
    void AnimalUpdate_Fade(bool forward, float percentNow) override;
    void SetAnimalDrawSub(bool enableDrawNow) override;
    // The delay before a fade; true once it is over.
    bool WaitFade();
    void SetSpeedZ(float value);

    Handle<Animator> m_targetAnimator;
    Handle<SceneObject> m_fadeOffsetRoot;
    Vec3 m_fadeOffsetDir{0, 0, 1};
    Vec3 m_fadeOutPos{0};
    float m_fadeWaitSec_Now = 0;
    Handle<Collider> m_physicsCollision;
    Handle<RigidBody> m_physicsRigidbody;
    Handle<NavMeshAgent> m_agent;
};

class Game_Animal_ItemDrop : public Game_Animal_BaseMover {
public:
    virtual float m_dist_Appear() const { return 2; }
    virtual void SetItemBase(Handle<Game_Item_PickUp_Base> item);
    void InitializeAnimal() override;
    bool IsTouched() const { return m_isTouched && m_itemBase; }
    bool IsTouchedFlag() const { return m_isTouched; }

    float m_dist_Hit = 1;

protected:
    bool IsMoveOKtoNG() override;
    void MoveNG_Init() override;
    void MoveNG_Wait() override;
    void SetAgent() override;

    Handle<Game_Item_PickUp_Base> m_itemBase;
    bool m_isTouched = false;
};

class Game_Carriage_ItemDrop : public Game_Animal_BaseMover {};
