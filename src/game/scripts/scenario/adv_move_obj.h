// ADVMoveObj: the scripted walk of one field actor to a point, handed to its navigation agent or, without a path,
// along a straight line that speeds up, keeps its speed and slows down, landing exactly on the point.
#pragma once

#include "engine/base/callback.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

class Game_Chara_MA_NPC;
class NavMeshAgent;

class ADVMoveObj : public Component {
public:
    enum class eObjKind { Other, NPC, Enemy };
    enum class eState { None, Walk, Dash };
    enum class eSimpleMove { First, Rotate_Init, Rotate_Wait, Start, FullSpeed, Last, End };

    static constexpr float sr_fDashSpeed = 1.5f;
    static constexpr float sr_fDecelTime = 0.5f;
    static constexpr float sr_fRotTime = 0.2f;

    void SetAgent(Handle<NavMeshAgent> agent);
    void SetADVObj(bool flag) { m_bADVObj = flag; }
    void SetAutoMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull, bool rotate,
                     eObjKind kind, Callback<> onWalk, Callback<> onDash, Callback<> onEnd);
    bool IsAutoMoveEnd() const;
    void ForceEnd();

    eSimpleMove Step() const { return m_eSimpleStep; }
    eState State() const { return m_eState; }

protected:
    void OnUpdate() override;

private:
    Routine StartMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull, bool rotate,
                      eObjKind kind, Callback<> onWalk, Callback<> onDash, Callback<> onEnd);
    void StraightStep(float dt);
    void Report(float speed);
    void EndReport();
    // The straight remaining distance to the target.
    float Left() const;

    eObjKind m_eObjKind = eObjKind::NPC;
    Vec3 m_v3Target{0};
    bool m_bAutoMove = false;
    bool m_bUseAgent = true;
    eState m_eState = eState::None;
    bool m_bFirstFull = false;
    bool m_bEndFull = false;
    Callback<> m_acOnWalk;
    Callback<> m_acOnDash;
    Callback<> m_acOnEnd;
    bool m_bEndWarp = true;
    bool m_bForceReset = false;
    RoutineHandle m_cCoroutine;
    bool m_bRotate = true;
    float m_fOrgSpeed = 1;
    float m_fNowDashSpeed = sr_fDashSpeed;
    bool m_bADVObj = true;
    Handle<NavMeshAgent> m_scrAgent;
    float m_fAccelOrg = 0;
    eSimpleMove m_eSimpleStep = eSimpleMove::First;
    Vec3 m_v3MoveVec{0};
    float m_fFullSpeed = 1;
    float m_fNowSpeed = 0;
    float m_fRotateLeft = 0;
    // The NPC whose model turns towards the target before a straight move.
    Handle<Game_Chara_MA_NPC> m_sTurning;
};
