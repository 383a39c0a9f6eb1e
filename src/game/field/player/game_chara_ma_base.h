// Game_Chara_MA_Base: a character that walks on a map area: the player's avatar, NPCs and background figures. It adds
// to the model a movement frame with a speed factor (idle below 0.1, walking, running from 0.5), a navigation agent
// for path following, a speed-zone multiplier, footsteps chosen by the ground, and the field motions' parameters.
#pragma once

#include "engine/navigation/nav_mesh.h"
#include "game/audiofx/effect_define.h"
#include "game/field/player/face_motion_data.h"
#include "game/field/player/game_chara_base.h"
#include "game/hud/game_ui_over_head_icon.h"

class NavMeshAgent;
class ParticleSystem;

class Game_Chara_MA_Base : public Game_Chara_Base {
public:
    enum class eFootSoundKind { Default, Stone, Bush, Wood, Water };
    enum class eFootEffPos { Main, Sub, EnumMax };

    static constexpr float m_soundDistNear = 3.0f;
    static constexpr float m_soundFistFar = 12.0f;
    static constexpr float m_flyingPosY = 0.5f;
    static constexpr float m_boader_IdleToWalk = 0.1f;
    static constexpr float m_boader_WalkToRun = 0.5f;
    static constexpr float m_moveSpeedMagDef = 1.0f;
    static constexpr int kPlayerAvoidance = 30;

    // Whose yaw is `rotationY` degrees, and the yaw of a rotation.
    static Quat GetRotation(float rotationY) { return Math::FromEuler({0, rotationY, 0}); }
    static float GetRotationY(Quat rotation) { return Math::ToEuler(rotation).y; }

    using Game_Chara_Base::MakeCharaObject;
    void MakeCharaObject(Ref<MakeCharaData> data, bool springFlag, bool ignoreOptionParts, eAnimator anim) override;
    Vec3 GetBillboardRot() const override { return {10, 0, 0}; }
    void InitAnim() override { Rebind(); }
    void Rebind();
    using Game_Chara_Base::StartRotate;
    void StartRotate(Vec3 target, float rotTime) override;
    // Faces the yaw at once.
    void SetRotationY(float y);

    virtual void InitMove();
    virtual void CheckMove() {}
    virtual void UpdateMove();
    virtual void SetAnimator();
    float GetSpeed() const { return m_addPosZ_Now; }

    virtual void SetActive(bool active);
    bool IsActive() const { return m_activeFlag; }

    // The first call adds the agent; later ones only switch it.
    virtual void SetAgent(bool enable = true);
    void SetEnableAgent(bool enable);
    void SetAvoidancePriority(int priority);
    Handle<NavMeshAgent> GetAgent() const { return m_agent; }
    bool IsOnNavmesh() const;
    bool IsExistAgentPath() const;
    bool IsAgentHasPass() const;
    // Null off the mesh.
    Ref<NavMeshPath> CalcNevmeshPath(Vec3 pos) const;
    bool IsAutoMove() const { return m_autoMove_EnableFlag; }
    void SetMoveSpeedMag(float mag = m_moveSpeedMagDef) { m_moveSpeedMag = mag; }
    void SetMoveSpeedMagDir(Vec2 dir) { m_moveSpeedMagDir = dir; }

    void SetFootSoundKind(eFootSoundKind kind, bool navMesh);
    eFootSoundKind NowFootSE() const { return m_footSE != eFootSoundKind::Default ? m_footSE : m_footSE_Navmesh; }
    eEffectKind NowFootEffect() const { return m_footEffKind; }
    void SetFootEffectKind(eEffectKind kind, bool navMesh);
    void SetActiveFootEffect(bool active);
    void UpdateFootArea();
    Handle<SceneObject> GetSoundListener() const;

    // Motions; refused with a warning until the model stands.
    void SetAnimeMotionStep(int stepId);
    void SetAnimeTrigger_Adventure(int kind, float loopNum = 0);
    virtual void SetAnimeFlag(eFlagMotion kind, bool flag);
    virtual bool IsAdventureAnim() const;
    virtual void ForceAddPos(float value = 0);
    // Shows (flag) or hides an emoticon over the character's head on the interface's layer of that parent.
    virtual Handle<SceneObject> SetOverHeadEmote(bool flag, eOverHeadPos pos, ADV::EEmoticon emote,
                                                 Game_UI_OverHeadIcon::eParent parent);
    // Shows the emoticon over the head on the map area's layer for so many seconds; a second one ends the first.
    void SetOverHeadEmote(ADV::EEmoticon emote, float time);
    void SetSpeedZ(float addPosZ);

    float m_addPos_Scale = 3;
    float m_waitSec_DashEffect_Max = 0.2f;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void MoverUpdate_Normal() override;
    // Footsteps: dust and a sound at most five times a second while running.
    void SetDrawObjects();
    bool ModelReady(const char* warning) const;
    Routine StartEmote(ADV::EEmoticon emote, float time);

    float m_waitSec_DashEffect_Now = 0;
    float m_addPosZ_Now = 0;
    float m_animationSpeed_Now = 1;
    Handle<NavMeshAgent> m_agent;
    bool m_autoMove_EnableFlag = false;
    Vec3 m_autoMove_TargetPos{0};
    RoutineHandle m_emoteCoroutine;
    float m_moveSpeedMag = 1;
    Vec2 m_moveSpeedMagDir{1, 1};
    bool m_activeFlag = true;
    eFootSoundKind m_footSE = eFootSoundKind::Default;
    eFootSoundKind m_footSE_Navmesh = eFootSoundKind::Default;
    eEffectKind m_footEffKind = eEffectKind::Chara_Dash_Smoke;
    Handle<SceneObject> m_footEffObj;
    Handle<SceneObject> m_footEffObjSub;
    Handle<ParticleSystem> m_footEffect;
    Handle<ParticleSystem> m_footEffectSub;
    eFootEffPos m_footEffPos = eFootEffPos::Main;
    NavMeshHit m_navmeshHit;
};
