/*
 * Takes a bomb from its release to its removal. SetFire arms it, and MoverUpdate_Normal then steps
 * it along: the put-down bomb by a countdown, the thrown one by its height while OnFixedStep pulls
 * it down. Both start the shared Explode routine, which runs across several ticks, and wait for
 * m_bExploded before they add Kill. A player in the trigger before the blast is only remembered in
 * m_scrPlayer, and Explode hands them the gimmick.
 */
#include "game/field/population/game_gimmick_bomb.h"

#include "engine/base/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/boot/scene_tools.h"
#include "game/core/rules/game_util.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"

COMPONENT(Game_Gimmick_BombBase, Game_Gimmick_Base, FIELDS(m_eExplodeEff, m_eExplodeSE, m_goBarrel))
COMPONENT(Game_Gimmick_ThrowBomb, Game_Gimmick_BombBase, FIELDS(m_waitSec_PutBomb))
COMPONENT(Game_Gimmick_ThrownBombBase, Game_Gimmick_BombBase, FIELDS(m_fThrowAngle))
COMPONENT(Game_Gimmick_FreezeBomb, Game_Gimmick_ThrownBombBase)
COMPONENT(Game_Gimmick_WindBomb, Game_Gimmick_ThrownBombBase)

namespace {

constexpr Vec3 kUpsideDown{0, 0, 180};
constexpr Vec3 kPutLift{0, 0.3f, 0};
constexpr float kLastWait = 0.1f;
constexpr float kEndWait = 0.5f;
constexpr Vec3 kShakeDir{1, 1, 0};
constexpr float kShakeMagnitude = 0.5f;
constexpr float kShakeSec = 0.5f;
constexpr float kGravityScale = 5;

}  // namespace

eEffectKind Game_Gimmick_BombBase::GetBombEffectKind(eBombKind eBomb) {
    // The kind's value is used directly as an index into the effect table, so the two orders must
    // match: Wind is 3 and finds None there. EnumMax is 4 and is caught by the range check.
    const int index = static_cast<int>(eBomb);
    if (index < 0 || index >= static_cast<int>(sc_eExplodeEffectAry.size())) return eEffectKind::None;
    return sc_eExplodeEffectAry[index];
}

void Game_Gimmick_BombBase::OnHitPlayer(Handle<Game_Chara_MA_Player> player) {
    if (m_bExploded)
        player->AddExecutableGimmickReq(this);
    else
        m_scrPlayer = player;
}

void Game_Gimmick_BombBase::OnExitPlayer(Handle<Game_Chara_MA_Player> player) {
    if (m_bExploded)
        player->RemoveExecutableGimmickReq(this);
    else
        m_scrPlayer = nullptr;
}

Routine Game_Gimmick_BombBase::Explode() {
    const int effect = static_cast<int>(m_eExplodeEff);
    if (effect >= 0 && effect < static_cast<int>(sc_eExplodeEffectAry.size()) &&
        sc_eExplodeEffectAry[effect] != eEffectKind::None)
        if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
            effects->MakeEffect(sc_eExplodeEffectAry[effect], Object()->Position(),
                                System_EffectManager::sc_iParticle_Layer_3DLight);
    const int sound = static_cast<int>(m_eExplodeSE);
    // EnumMax falls outside the table and plays nothing.
    if (sound >= 0 && sound < static_cast<int>(sc_eExplodeSEAry.size()))
        if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst())
            sounds->PlaySound(sc_eExplodeSEAry[sound], 0, nullptr, 1);
    co_await WaitSeconds{sc_fExplodeEffectWait};
    if (m_goBarrel) m_goBarrel->SetActive(false);
    // Read after the wait, so a player who left during it has already been cleared by
    // OnExitPlayer.
    if (m_scrPlayer) m_scrPlayer->AddExecutableGimmickReq(this);
    if (const Handle<Game_MA_CameraManager> camera = Game_MA_CameraManager::GetInst())
        camera->SetShake(kShakeDir, kShakeMagnitude, kShakeSec);
    // Set last, as the step machines take it as the sign that the blast is over. There is no wait
    // between listing the player and this line, so IsEnable is already true when the routine ends.
    m_bExploded = true;
}

// ---- Put down

void Game_Gimmick_ThrowBomb::OnWake() {
    Game_Gimmick_BombBase::OnWake();
    m_isSetFire = false;
}

void Game_Gimmick_ThrowBomb::SetFire(Vec3 bombPos) {
    m_isSetFire = true;
    m_BombPos = bombPos;
    m_mainStep = eMainStep::First;
}

void Game_Gimmick_ThrowBomb::MoverUpdate_Normal() {
    if (!m_isSetFire) return;
    // The countdown starts at 0 and is lowered before the test, so the first tick with a positive
    // delta after SetFire already releases the bomb.
    m_waitSec_Now -= GetDeltaTime();
    switch (m_mainStep) {
        case eMainStep::First:
            if (m_waitSec_Now >= 0) break;
            // Detached first: without a parent, the local angles set below are world angles.
            Object()->SetParent(nullptr, Keep::World);
            Object()->SetPosition(m_BombPos + kPutLift);
            Object()->SetLocalEuler(kUpsideDown);
            if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::field_057);
            m_waitSec_Now = m_waitSec_PutBomb;
            m_mainStep = eMainStep::Put;
            break;
        case eMainStep::Put:
            if (m_waitSec_Now >= 0) break;
            Object()->SetParent(nullptr, Keep::World);
            StartRoutine(Explode());
            m_waitSec_Now = kLastWait;
            m_mainStep = eMainStep::Last;
            break;
        case eMainStep::Last:
            // Waits for the routine's flag and not for the countdown, so the bomb is not removed
            // while Explode is still running.
            if (!m_bExploded) break;
            // Keeps the exploded bomb in place for another half second, during which a player can
            // still walk into it.
            m_waitSec_Now = kEndWait;
            m_mainStep = eMainStep::End;
            break;
        case eMainStep::End:
            if (m_waitSec_Now >= 0) break;
            Object()->Add<Kill>();
            // Stops the machine, so that a further tick does not add a second Kill.
            m_isSetFire = false;
            break;
    }
}

// ---- Thrown

void Game_Gimmick_ThrownBombBase::OnWake() {
    Game_Gimmick_BombBase::OnWake();
    // ThrowBomb aims with this vector and OnFixedStep applies it. If the two differed, the arc
    // would miss the target.
    m_v3MyGravity = RigidBody::kGravity * kGravityScale;
}

bool Game_Gimmick_ThrownBombBase::IsFlying() const {
    // The kinematic flag doubles as the flight flag: First clears it and Explode sets it again.
    // Before First there is no body yet, so the bomb is not flying.
    return m_scrRigid && !m_scrRigid->isKinematic;
}

void Game_Gimmick_ThrownBombBase::SetFire(Vec3 v3Target, float fScale) {
    m_v3TargetPos = v3Target;
    m_bSetFire = true;
    m_eMainStep = eMainStep::First;
    Object()->SetParent(nullptr, Keep::World);
    Object()->SetLocalEuler(kUpsideDown);
    // The bomb goes off a little above the target: with a target height of 1 and a scale of 3 the
    // threshold is 1 + 0.4 * 3 / 3 = 1.4.
    m_fExplodeTh = v3Target.y + sc_fBombSize * fScale / 3;
}

void Game_Gimmick_ThrownBombBase::ThrowBomb(Vec3 v3Target, float fAngle) {
    m_v3TargetPos = v3Target;
    GameUtil::Shoot(Object(), v3Target, fAngle, m_v3MyGravity);
}

void Game_Gimmick_ThrownBombBase::OnFixedStep() {
    if (!IsFlying()) return;
    m_fWaitTime += Time::kFixedStep;
    m_scrRigid->AddForce(m_v3MyGravity, ForceMode::Acceleration);
}

void Game_Gimmick_ThrownBombBase::MoverUpdate_Normal() {
    if (!m_bSetFire) return;
    if (IsFlying()) {
        m_fWaitTime += GetDeltaTime();
        // Starts from 180, the pose that SetFire gave it, so the spin sets in without a jump; at
        // m_fWaitTime 1 the angle is 0.
        Object()->SetLocalEuler({0, 0, 180 - 180 * m_fWaitTime});
    }
    const float y = Object()->Position().y;
    switch (m_eMainStep) {
        case eMainStep::First:
            m_scrRigid = Object()->Get<RigidBody>();
            // Freed before the throw, as a kinematic body does not respond to forces.
            if (m_scrRigid) m_scrRigid->isKinematic = false;
            ThrowBomb(m_v3TargetPos, m_fThrowAngle);
            m_fYPosLog = y;
            m_eMainStep = eMainStep::Up;
            break;
        case eMainStep::Up:
            // Waits for the first drop in height, which marks the top of the arc. Without this
            // step a bomb thrown from height 1 with a threshold of 1.4 would pass the test below
            // at once and go off at the start.
            if (y < m_fYPosLog) m_eMainStep = eMainStep::Explode;
            m_fYPosLog = y;
            break;
        case eMainStep::Explode:
            if (y > m_fExplodeTh) break;
            // Holds the bomb where it is and ends IsFlying, so neither gravity nor spin goes on
            // while Explode waits.
            if (m_scrRigid) m_scrRigid->isKinematic = true;
            StartRoutine(Explode());
            m_eMainStep = eMainStep::Last;
            break;
        case eMainStep::Last:
            // Unlike the put-down bomb, there is no extra wait here: Kill follows on the next
            // tick.
            if (m_bExploded) m_eMainStep = eMainStep::End;
            break;
        case eMainStep::End:
            Object()->Add<Kill>();
            m_bSetFire = false;
            break;
    }
}
