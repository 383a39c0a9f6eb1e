// System_Mover_Base: the base of everything that is updated each frame and can be paused. It runs the normal or the
// paused update, and stops or restarts the object's clips when the pause state changes.
#pragma once

#include "engine/scene/component.h"

class System_Mover_Base : public Component {
public:
    // Off pauses every mover that does not decide for itself.
    static void SetMoveOKFlag(bool bFlag) { m_bMoveOKFlag = bFlag; }

    virtual bool IsPause_Move() { return !m_bMoveOKFlag; }
    virtual bool IsPause_Anime() { return IsPause_Move(); }

    // Acts only on a change.
    void SetAnimationFlag(bool bStop);
    virtual void SetAnimationFlag_All(bool bStop);
    static void SetAnimationFlag_Model(Handle<SceneObject> target, bool bStop);
    static void SetAnimationFlag_Particle(Handle<SceneObject> target, bool bStop);

    static float GetDeltaTime();
    static float GetDeltaTime_Real();
    static float GetGlobalTimeScale();
    static float GetGlobalAnimationSpeed();

protected:
    void OnUpdate() override;
    virtual void MoverUpdate_Normal() {}
    virtual void MoverUpdate_Pause() {}

    static inline bool m_bMoveOKFlag = true;

private:
    bool m_bAnimeStopFlag_Log = false;
};
