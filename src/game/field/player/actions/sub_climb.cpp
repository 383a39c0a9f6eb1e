/*
 * Plays both moves as step machines: each Update runs one case of the switch, and m_eSubStep keeps
 * the place between frames. The climb walks to the vine, swings round it to the side the grow
 * manager names, then moves vertically until its height passes m_v3Goal. The ride holds still for
 * its motion, then flies two straight timed legs. Every way out passes through Last, which
 * restores what the earlier steps switched off, before End calls Finish.
 */
#include "game/field/player/actions/sub_climb.h"

#include <cmath>

#include "engine/physics/rigid_body.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/field/population/grow_manager.h"
#include "game/hud/game_ui_ma_manager.h"

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 3.14159265f / 180.0f;

void ShowGateButton(bool show) {
    if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst())
        if (hud->m_gateButton) hud->m_gateButton->SetActive(show);
}

}  // namespace

// Shifts only fGoal, by whole turns, until it lies within 180 degrees of fFirst. From 170 to -170
// the gap is 340, so the goal becomes 190 and the swing covers 20 degrees.
void Game_Chara_MA_Player::SubClimb::CalcOptimizedAngle(float& fFirst, float& fGoal) {
    while (std::abs(fGoal - fFirst) > 180) fGoal += fFirst < fGoal ? -360.0f : 360.0f;
}

// Angle 0 points along +Z and 90 along +X, which matches the atan2(d.x, d.z) in Rotate_Init; the
// two must keep the same convention.
Vec3 Game_Chara_MA_Player::SubClimb::GetRotatePos(float fAngle) {
    const float a = fAngle * kDegToRad;
    return {kAround * std::sin(a), 0, kAround * std::cos(a)};
}

Handle<Game_Gimmick_GrowClimb> Game_Chara_MA_Player::SubClimb::Climb() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_GrowClimb>() : nullptr;
}

// Keeps the avatar's own height, both for the new position and for the point it faces, so the
// swing stays level even if the vine's origin is higher or lower.
void Game_Chara_MA_Player::SubClimb::PlaceAround(Vec3 vine, float angle) {
    Vec3 at = vine + GetRotatePos(angle);
    at.y = m_scrPlayer->Object()->Position().y;
    m_scrPlayer->Object()->SetPosition(at);
    m_scrPlayer->SetRotationY({vine.x, at.y, vine.z}, true);
}

void Game_Chara_MA_Player::SubClimb::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_GrowClimb> climb = Climb();
    // A vine that goes in the middle ends the climb where the avatar is.
    if ((!climb || !climb->GetManager()) && m_eSubStep < eSubStep::Last) m_eSubStep = eSubStep::Last;
    // The zero fallback is never used as a place: without a climb the step is already Last or End,
    // and neither reads it.
    const Vec3 vine = climb ? climb->Object()->Position() : Vec3(0);
    switch (m_eSubStep) {
        case eSubStep::First:
            player.ForceAddPos(0);
            // The old auto move has to stop before ApproachTarget starts the new one, because
            // Approach waits on IsAutoMove().
            player.StopAutoMove();
            player.SetRotationY(vine, false);
            ShowGateButton(false);
            player.ApproachTarget(vine, kApproach);
            m_eSubStep = eSubStep::Approach;
            break;
        case eSubStep::Approach:
            player.Move(true, true);
            // A walk that cannot end, as to a vine whose foot lies off the ground's edge, is cut short, and the
            // climb goes on from where the avatar stands.
            m_fApproachTime += GetDeltaTime();
            if (player.IsAutoMove() && m_fApproachTime <= kApproachLimit) break;
            player.ForceAddPos(0);
            player.SetEnableAgent(false);
            player.SetAnimeFlag(eFlagMotion::Climb, true);
            m_eSubStep = eSubStep::Rotate_Init;
            break;
        case eSubStep::Rotate_Init: {
            m_fWaitSec_Now = sr_fRotateTime;
            const Vec3 d = player.Object()->Position() - vine;
            // The start angle comes from where the avatar really stands, so a walk that was cut
            // short still works. Only the angle is kept: the first PlaceAround sets the distance
            // to kAround.
            m_fAngleFirst = std::atan2(d.x, d.z) * kRadToDeg;
            m_scrGrowMng = climb->GetManager();
            m_fAngleGoal = m_scrGrowMng->GetClimbDir();
            CalcOptimizedAngle(m_fAngleFirst, m_fAngleGoal);
            m_eSubStep = eSubStep::Rotate_Wait;
            break;
        }
        case eSubStep::Rotate_Wait: {
            if (m_fWaitSec_Now > 0) {
                // The wait counts down, so t rises: with 0.1 s left of 0.3, t is about 0.67.
                const float t = Math::Clamp((sr_fRotateTime - m_fWaitSec_Now) / sr_fRotateTime, 0.0f, 1.0f);
                PlaceAround(vine, m_fAngleFirst + (m_fAngleGoal - m_fAngleFirst) * t);
                break;
            }
            PlaceAround(vine, m_fAngleGoal);
            const bool up = climb->GetDir() == GrowManager::eDir::Climb;
            // The goal sits half a step short of the end, so the stop falls within half a step of
            // it either way. With the top at 2.0 the goal is 1.975: a climb at 1.95 goes on and
            // one at 2.0 stops.
            m_v3Goal = up ? m_scrGrowMng->GetUpwardPos() + Vec3(0, -0.5f * sr_fClimbSpeed, 0)
                          : m_scrGrowMng->GetDownWardPos() + Vec3(0, 0.5f * sr_fFallSpeed, 0);
            if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) {
                m_scrClimbSE = sounds->PlayLoopSound(eSoundID::field_027, 0, nullptr, 1);
                if (m_scrClimbSE) m_scrClimbSE->Object()->SetParent(m_scrGrowMng->Object());
            }
            m_eSubStep = up ? eSubStep::Climbing : eSubStep::Falling;
            break;
        }
        case eSubStep::Climbing:
            // A fixed step a frame, whatever the frame's length.
            player.Object()->SetPosition(player.Object()->Position() + Vec3(0, sr_fClimbSpeed, 0));
            if (player.Object()->Position().y <= m_v3Goal.y) break;
            player.SetAnimeFlag(eFlagMotion::Climb, false);
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Falling:
            player.Object()->SetPosition(player.Object()->Position() - Vec3(0, sr_fFallSpeed, 0));
            if (player.Object()->Position().y >= m_v3Goal.y) break;
            player.SetAnimeFlag(eFlagMotion::Climb, false);
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::ApproachGoal_Init:
        case eSubStep::ApproachGoal_Wait: m_eSubStep = eSubStep::Last; break;
        // A vine can vanish at any earlier step, so this undoes everything without asking how far
        // the climb got. The sound exists only once the swing is over, and the flag is still set
        // if the vine went while climbing.
        case eSubStep::Last:
            if (m_scrClimbSE) Destroy(m_scrClimbSE->Object());
            player.SetAnimeFlag(eFlagMotion::Climb, false);
            player.SetEnableAgent(true);
            ShowGateButton(true);
            player.SetAnimeMotionStep(-1);
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            m_eSubStep = eSubStep::End;
            break;
        case eSubStep::End:
            if (m_fWaitSec_Now < 0) Finish();
            break;
    }
}

// ---- Wind

Handle<Game_Gimmick_RideWind> Game_Chara_MA_Player::SubRideWind::Wind() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_RideWind>() : nullptr;
}

// Scaled by the frame's length, unlike the climb's fixed step, so a leg covers its distance in its
// set time at any frame rate.
void Game_Chara_MA_Player::SubRideWind::Fly() {
    const Handle<SceneObject> avatar = m_scrPlayer->Object();
    avatar->SetPosition(avatar->Position() + m_v3Velocity * System_Mover_Base::GetDeltaTime());
}

void Game_Chara_MA_Player::SubRideWind::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_RideWind> wind = Wind();
    // Only First reads the wind. Later steps use the positions copied there, so a flight under way
    // finishes even if the wind goes.
    if (!wind && m_eSubStep == eSubStep::First) m_eSubStep = eSubStep::Last;
    switch (m_eSubStep) {
        case eSubStep::First: {
            player.SetRotationY(wind->Object()->Position(), false);
            m_v3WindOffset = wind->Object()->Position();
            const Vec3 d = m_v3WindOffset - player.Object()->Position();
            // One velocity serves both ToEye_SE and ToEye, hence the summed time of about 0.567 s.
            // A centre 1.7 away gives 3 units a second: 1.0 in the first step and 0.7 in the
            // second.
            m_v3Velocity = Math::Normalized(d) * glm::length(d) / (sr_fSESec + sr_fToEyeSec);
            player.SetEnableAgent(false);
            m_v3Destination = wind->GetDestination(player.Object()->Position());
            m_eSubStep = eSubStep::Motion_Init;
            break;
        }
        case eSubStep::Motion_Init:
            player.SetAnimeFlag(eFlagMotion::RideWind, true);
            m_fWaitSec_Now = st_fMotionSec;
            m_eSubStep = eSubStep::Motion_Wait;
            break;
        case eSubStep::Motion_Wait:
            if (m_fWaitSec_Now > 0) break;
            m_fWaitSec_Now = sr_fSESec;
            m_eSubStep = eSubStep::ToEye_SE;
            break;
        case eSubStep::ToEye_SE:
            Fly();
            if (m_fWaitSec_Now > 0) break;
            if (const Handle<Sound_Manager> sounds = Sound_Manager::GetInst()) sounds->PlaySound(eSoundID::field_062);
            m_fWaitSec_Now = sr_fToEyeSec;
            m_eSubStep = eSubStep::ToEye;
            break;
        case eSubStep::ToEye: {
            Fly();
            if (m_fWaitSec_Now > 0) break;
            // Measured from the avatar's actual position, so any overshoot of the centre is
            // absorbed in this leg.
            const Vec3 d = m_v3Destination - player.Object()->Position();
            m_v3Velocity = Math::Normalized(d) * glm::length(d) / sr_fToDestSec;
            m_fWaitSec_Now = sr_fToDestSec;
            player.SetRotationY(m_v3Destination, false);
            m_eSubStep = eSubStep::ToDestination;
            break;
        }
        case eSubStep::ToDestination:
            Fly();
            if (m_fWaitSec_Now > 0) break;
            player.SetEnableAgent(true);
            // Frame lengths rarely add up to the exact flight time, so the avatar is put on the
            // landing point itself.
            player.Object()->SetPosition(m_v3Destination);
            m_eSubStep = eSubStep::Last;
            break;
        case eSubStep::Last:
            player.SetAnimeFlag(eFlagMotion::RideWind, false);
            player.SetEnableAgent(true);
            if (const Handle<RigidBody> body = player.Object()->Get<RigidBody>()) body->isKinematic = false;
            m_eSubStep = eSubStep::End;
            break;
        case eSubStep::End: Finish(); break;
    }
}
