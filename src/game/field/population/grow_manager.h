// GrowManager: grows the vine of a growth gimmick when its bomb goes off: segments half a unit apart, one every
// quarter second, up to the authored length, then the top piece, and a climb gimmick at both ends. GrowLoop is a
// segment; Game_Gimmick_GrowClimb is an end of the grown vine, which the player climbs.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/field/population/game_gimmick_base.h"

class Animator;

class GrowManager : public Component {
public:
    enum class eDir { Climb, Fall };
    static constexpr float sc_fSegment = 0.5f;
    static constexpr float sc_fGrowWait = 0.25f;

    // The segment template for the growth gimmick's bomb level.
    static const char* GetLoopPath(int needBombLevel);

    void SetData(float fLength, float fClimbDir);
    void OnExplode();
    Vec3 GetCenterPos() const { return (m_v3UpwardPos + m_v3DownwardPos) / 2.0f; }
    Vec3 GetUpwardPos() const { return m_v3UpwardPos; }
    Vec3 GetDownWardPos() const { return m_v3DownwardPos; }
    float GetClimbDir() const { return m_fClimbDir; }
    bool IsGrowing() const { return static_cast<bool>(m_growing); }

    float m_fGrowLength = 1;
    float m_fClimbDir = 0;
    Handle<SceneObject> m_goTopObj;
    Handle<SceneObject> m_goPointObj;

private:
    Routine Grow();
    void Finish(int index, bool up);

    Vec3 m_v3UpwardPos{0};
    Vec3 m_v3DownwardPos{0};
    RoutineHandle m_growing;
};

class GrowLoop : public Component {
public:
    Handle<Animator> m_scrAnim;
};

class Game_Gimmick_GrowClimb : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eCLIMB; }
    void OnHitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void SetInfo(Handle<GrowManager> scrMng) { m_scrMng = scrMng; }
    Handle<GrowManager> GetManager() const { return m_scrMng; }
    // Up from the lower half of the vine, down from the upper half.
    GrowManager::eDir GetDir() const;

private:
    Handle<GrowManager> m_scrMng;
    Handle<Game_Chara_MA_Player> m_scrPlayer;
};
