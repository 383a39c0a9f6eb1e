// The bombs that the player puts down or throws at a bomb target. A bomb lives a few seconds: it is released, lands or
// flies, goes off with an effect, a sound and a shake of the camera, and removes itself. Once it has gone off it is a
// contact gimmick of its own: a player standing in its blast, or walking into it afterwards, is startled.
#pragma once

#include <array>

#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "game/audiofx/effect_define.h"
#include "game/audiofx/sound_ids.h"
#include "game/field/population/game_gimmick_base.h"

class RigidBody;

NAMED_ENUM(eBombKind, Normal, Freeze, Grow, Wind, EnumMax)
NAMED_ENUM(eBombLevel, Lv1, Lv2, Lv3, EnumMax)
NAMED_ENUM(eExplodeEffect, Normal, Freeze, Grow, None, EnumMax)
NAMED_ENUM(eExplodeSound, Normal, Freeze, Grow, Wind, EnumMax)

class Game_Gimmick_BombBase : public Game_Gimmick_Base {
public:
    using eExplodeEffect = ::eExplodeEffect;
    using eExplodeSound = ::eExplodeSound;

    static constexpr std::array<eEffectKind, 4> sc_eExplodeEffectAry{
        eEffectKind::Explosion001, eEffectKind::IceExplosion001, eEffectKind::GrowExplosion001, eEffectKind::None};
    static constexpr std::array<eSoundID, 4> sc_eExplodeSEAry{eSoundID::field_058, eSoundID::field_059,
                                                              eSoundID::field_060, eSoundID::field_061};
    static constexpr float sc_fExplodeEffectWait = 0.1f;

    // The explosion of a kind of bomb, which its targets load beforehand; None for a kind without one.
    static eEffectKind GetBombEffectKind(eBombKind eBomb);

    EGimmickKind GetKind() override { return EGimmickKind::eEXPLODE; }
    bool IsImmediate() override { return true; }
    bool IsEnable() override { return m_bExploded; }
    virtual eBombKind GetBombKind() { return eBombKind::Normal; }
    void OnHitPlayer(Handle<Game_Chara_MA_Player> player) override;
    void OnExitPlayer(Handle<Game_Chara_MA_Player> player) override;
    bool IsExploded() const { return m_bExploded; }

    eExplodeEffect m_eExplodeEff = eExplodeEffect::Normal;
    eExplodeSound m_eExplodeSE = eExplodeSound::Normal;
    Handle<SceneObject> m_goBarrel;

protected:
    Routine Explode();

    Handle<Game_Chara_MA_Player> m_scrPlayer;
    bool m_bExploded = false;
};

// The bomb that is put down at the player's feet; the grow bomb is one with the grow explosion.
class Game_Gimmick_ThrowBomb : public Game_Gimmick_BombBase {
public:
    enum class eMainStep { First, Put, Last, End };

    void SetFire(Vec3 bombPos);

    float m_waitSec_PutBomb = 2.0f;

protected:
    void OnWake() override;
    void MoverUpdate_Normal() override;

private:
    float m_waitSec_Now = 0;
    bool m_isSetFire = false;
    Vec3 m_BombPos{0};
    eMainStep m_mainStep = eMainStep::First;
};

// The bombs thrown in an arc at their target, which go off in the air above it.
class Game_Gimmick_ThrownBombBase : public Game_Gimmick_BombBase {
public:
    enum class eMainStep { First, Up, Explode, Last, End };
    static constexpr float sc_fBombSize = 0.4f;

    void SetFire(Vec3 v3Target, float fScale);
    void ThrowBomb(Vec3 v3Target, float fAngle);

    float m_fThrowAngle = 75;

protected:
    void OnWake() override;
    void OnFixedStep() override;
    void MoverUpdate_Normal() override;

private:
    bool IsFlying() const;

    eMainStep m_eMainStep = eMainStep::First;
    bool m_bSetFire = false;
    Vec3 m_v3TargetPos{0};
    float m_fExplodeTh = 0;
    float m_fYPosLog = 0;
    Handle<RigidBody> m_scrRigid;
    Vec3 m_v3MyGravity{0};
    float m_fWaitTime = 0;
};

class Game_Gimmick_FreezeBomb : public Game_Gimmick_ThrownBombBase {
public:
    eBombKind GetBombKind() override { return eBombKind::Freeze; }
};

class Game_Gimmick_WindBomb : public Game_Gimmick_ThrownBombBase {
public:
    eBombKind GetBombKind() override { return eBombKind::Wind; }
};
