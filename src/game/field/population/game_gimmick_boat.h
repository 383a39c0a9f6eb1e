// The gimmicks that carry the player over water. The boat man is a rowing boat with its boatman: talked to with the
// action button, it takes the player from one map area to another; it bobs on the water, rows forward, rests at the
// far shore and resets once the player has walked away. The ship bobs in place and, once boarded, moves steadily
// along its axis.
#pragma once

#include <array>

#include "game/audiofx/effect_define.h"
#include "game/field/population/game_gimmick_base.h"

class Game_Chara_MA_NPC;
class MapAreaFixedArrow;

class Game_Gimmick_BoatMan : public Game_Gimmick_Base {
public:
    enum class eMyStep { Wait, Row_Init, Row_Wait, Rest };
    enum class eState { None, Wait, Rest };
    enum class eBoatEff { Wait, Row, EnumMax };
    static constexpr std::array<eEffectKind, 2> sr_eEffectAry{eEffectKind::Boat_Wait, eEffectKind::Boat_Droplets};
    static constexpr int kBoatmanCharaId = 2009;

    // The boat man of the loaded map area, or none.
    static Handle<Game_Gimmick_BoatMan> Instance() { return s_Instance; }
    // The yaw of a unit vector in degrees: 0 along +z, 90 along +x.
    static float GetRotY(Vec3 v3Forward);
    static Quat GetRot(Vec3 v3Forward);

    EGimmickKind GetKind() override { return EGimmickKind::eBOATMAN; }
    Handle<Game_Chara_MA_NPC> GetNPC() const { return m_scrNPC; }
    Handle<SceneObject> GetShip() const { return m_goShip; }
    eState GetState() const;
    Vec3 GetOrgForward() const { return m_v3OrgForward; }
    void SetForward(Vec3 v3Forward) { m_v3Forward = v3Forward; }
    void SetBoatRot(Vec3 v3Forward);
    void SetBoatRot_Org();
    void SetNPCPos(Vec3 v3Forward);
    void SetNPCPos_Org();
    void SetPos(Vec3 v3PlayerPos);
    void SetPos_Org();
    Vec3 GetPlayerPos(bool bBoat) const;
    void SetRow();
    void SetApproach() { m_bApproach = true; }
    bool IsApproach() const { return m_bApproach; }
    void SetActiveArrow(bool bActive);
    void MakeNPC();
    void LoadEffect();
    void ChangeBoatEffect(eBoatEff eEffect);
    eMyStep Step() const { return m_eStep; }

    bool m_bAreaChange = false;
    float m_fRowWait = 1.0f;
    float m_fMoveSpeed = 2;
    float m_fAmplitude = 0.2f;
    float m_fCycle = 3;
    float m_fEndRestDist = 13;
    Vec3 m_v3OrgForward{0, 0, 1};
    Handle<SceneObject> m_goShip;
    Handle<SceneObject> m_goBoatmanRowPos;
    Handle<Game_Chara_MA_NPC> m_scrNPC;
    Handle<SceneObject> m_goPlayerBoatPos;
    Handle<SceneObject> m_goPlayerGetOffPos;
    Handle<MapAreaFixedArrow> m_scrArrow;
    bool m_bArrowActive = true;
    // The look the boatman is built with; the scenes give one of the party's characters.
    int m_iBoatmanCharaId = kBoatmanCharaId;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    void BoatQuake(bool bHalf);
    bool IsNPCLoaded() const;

    static inline Handle<Game_Gimmick_BoatMan> s_Instance;

    eMyStep m_eStep = eMyStep::Wait;
    float m_fWaitTime = 0;
    bool m_bRow = false;
    Vec3 m_v3OrgPos{0};
    Vec3 m_v3NPCOrgPos{0};
    Quat m_qBoatOrgRot{1, 0, 0, 0};
    float m_fNPCOrgRotY = 0;
    bool m_bApproach = true;
    float m_fTime = 0;
    Vec3 m_v3Forward{0};
    std::array<Handle<SceneObject>, 2> m_goBoatEffectAry;
};

class Game_Gimmick_Ship : public Game_Gimmick_Base {
public:
    EGimmickKind GetKind() override { return EGimmickKind::eSHIP; }
    bool IsEnable() override { return !m_bRideOn; }
    void RideOn() { m_bRideOn = true; }

    float m_fAmplitude = 0.1f;
    float m_fCycle = 2;
    float m_fMoveSpeed = 3;

protected:
    void OnStart() override;
    void MoverUpdate_Normal() override;

private:
    bool m_bRideOn = false;
    float m_fOriginalY = 0;
    float m_fTime = 0;
};
