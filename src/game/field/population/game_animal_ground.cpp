/*
 * Steers ground creatures by hand: each frame a behaviour settles a forward speed and a turn rate,
 * and AnimalStep turns them into heading, position and animator speed. m_rotationY carries the
 * heading between frames and overwrites the object's rotation at each step, so a lasting turn has
 * to change that field too. InitializeAnimal must run first, as it reads the starting heading.
 * Random choices stay in the _Log fields until the next roll.
 */
#include "game/field/population/game_animal_ground.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "game/audiofx/sound_manager.h"
#include "game/field/player/game_chara_ma_player.h"

COMPONENT(Game_Animal_Escape, Game_Animal_ItemDrop,
          FIELDS(m_addPos_Scale, m_waitSec_Min, m_waitSec_Max, m_dist_Emergency, m_addPosZ_Max, m_addRotY_Max))
COMPONENT(Game_Animal_Stalk, Game_Animal_BaseMover,
          FIELDS(m_addPos_Scale, m_dist_StalkBegin, m_dist_StalkEnd, m_addPosZ_Slow, m_addPosZ_Stalk, m_addPosZ_Default,
                 m_addRotY_Normal, m_waitSec_Move_Min, m_waitSec_Move_Max))
COMPONENT(Game_Animal_Normal, Game_Animal_BaseFader,
          FIELDS(m_addPos_Scale, m_waitSec_Min, m_waitSec_Max, m_stopPercent, m_addPosZ_Min, m_addPosZ_Max,
                 m_addRotY_Max))

namespace {

constexpr float kSafetyMin = 2.5f;
constexpr float kSafetyMax = 3.5f;
constexpr float kAwayAngle = 60;
constexpr float kEscapeFadeSec = 1;
constexpr float kStalkCone = 0.5f;

float Yaw(Vec3 direction) {
    return std::atan2(direction.x, direction.z) * 180 / Math::kPi;
}

}  // namespace

// The heading is turned before the step, so the move already follows this frame's turn. posScale
// changes the distance only: speed 1 at scale 0.5 covers half a unit a second, while the animator
// still gets 1.
void AnimalStep(Game_Mover_Base& creature, float& rotationY, float& speedNow, float speed, float turnRate,
                float posScale, Handle<Animator> animator) {
    const float dt = System_Mover_Base::GetDeltaTime();
    rotationY += turnRate * dt;
    speedNow = speed;
    const Quat rotation = Math::AngleAxis(rotationY, Math::kUp);
    const Handle<SceneObject> object = creature.Object();
    object->SetRotation(rotation);
    object->SetPosition(object->Position() + rotation * Math::kForward * (speed * posScale * dt));
    if (animator && object->IsActiveInHierarchy()) animator->SetFloat(Game_Animal_BaseMover::kSpeedZ, speed);
}

// --- The shy one -----------------------------------------------------------------------------------------------

void Game_Animal_Escape::InitializeAnimal() {
    Game_Animal_ItemDrop::InitializeAnimal();
    m_fadeWaitSec_Max = 0;
    // Shortens the slide in and out from the default 3 units to half a unit.
    m_fadeMoveSpeedScale = 0.5f;
    m_rotationY = Object()->Euler().y;
    m_dist_Safety = Random::Range(kSafetyMin, kSafetyMax);
    SetAgent();
}

void Game_Animal_Escape::MoveOK_Init() {
    Game_Animal_ItemDrop::MoveOK_Init();
    SetEnableAgent(true);
}

void Game_Animal_Escape::MoveOK_Wait() {
    if (!Game_Chara_MA_Player::GetInst()) return;
    const Vec3 offset = GetDistance_Player();
    const float d = glm::length(offset);
    const float away = Yaw(offset);
    if (m_waitSec_Now >= 0 && d >= m_dist_Emergency) {
        m_waitSec_Now -= GetDeltaTime();
    } else if (d > m_dist_Safety) {
        if (m_escapeFlag && std::abs(away - m_rotationY) < kAwayAngle) m_rotationY += away + 90 * Random::Range(1, 4);
        m_addPosZ_Log = 0;
        m_addRotY_Log = 0;
        m_escapeFlag = false;
    } else {
        m_rotationY = away;
        m_addPosZ_Log = m_addPosZ_Max;
        m_addRotY_Log = Random::Range(-m_addRotY_Max, m_addRotY_Max);
        m_waitSec_Now = Random::Range(m_waitSec_Min, m_waitSec_Max);
        m_escapeFlag = true;
    }
    AnimalStep(*this, m_rotationY, m_addPosZ_Now, m_addPosZ_Log, m_addRotY_Log, m_addPos_Scale, m_targetAnimator);
}

// The base check also records the touch. A touched creature is then turned away from the player,
// because the fade-out slides the model along its forward axis.
bool Game_Animal_Escape::IsMoveOKtoNG() {
    const bool result = Game_Animal_ItemDrop::IsMoveOKtoNG();
    if (m_isTouched) {
        m_rotationY = Yaw(GetDistance_Player());
        Object()->SetRotation(Math::AngleAxis(m_rotationY, Math::kUp));
    }
    return result;
}

void Game_Animal_Escape::MoveNG_Init() {
    Game_Animal_ItemDrop::MoveNG_Init();
    // Set after the base call, which would otherwise leave its own random length here. Both values
    // change together, since a fade-out starts with the time left equal to the full length.
    m_appearSec_Max = kEscapeFadeSec;
    m_appearSec_Now = kEscapeFadeSec;
    if (m_isTouched)
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::menu_004);
    SetEnableAgent(false);
}

// --- The stalker -----------------------------------------------------------------------------------------------

void Game_Animal_Stalk::InitializeAnimal() {
    Game_Animal_BaseMover::InitializeAnimal();
    m_rotationY = Object()->Euler().y;
}

void Game_Animal_Stalk::SetStalkData(float speed, float begin, float end) {
    m_addPosZ_Default = speed;
    m_dist_StalkBegin = begin;
    m_dist_StalkEnd = end;
}

void Game_Animal_Stalk::SetStalkMode(bool flag) {
    m_dist_StalkFlag = flag;
}

// Tracking starts below m_dist_StalkBegin and ends beyond m_dist_StalkEnd; the gap, 1.5 to 2.5 by
// default, keeps the mode from flickering at one distance.
void Game_Animal_Stalk::MoveOK_Wait() {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (IsCulling() || !player || !player->IsEnableAction_Move() || !m_isMoveOK) return;
    const Vec3 offset = -GetDistance_Player();
    const float d = glm::length(offset);
    const float bearing = Yaw(offset);
    float turn = 0;
    if (m_dist_StalkFlag) {
        // e minus 180 is the heading error. Heading 30 and bearing -10 give 3820, remainder 220,
        // error 40, so the creature turns at the negative rate, the short way round. The 3600
        // keeps the sum positive when the heading has run below zero.
        const float e = std::fmod(m_rotationY - bearing + 180 + 3600, 360.0f);
        turn = e - 180 > 0 ? -m_addRotY_Normal : m_addRotY_Normal;
        if (d > m_dist_StalkEnd) {
            SetStalkMode(false);
            m_addPosZ_Log = 0;
        } else {
            m_addPosZ_Log = m_addPosZ_Default * m_addPosZ_Stalk;
        }
    } else {
        if (m_waitSec_Move_Now > 0) {
            m_waitSec_Move_Now -= GetDeltaTime();
            turn = m_driftRotY_Log;
        } else {
            // The new drift rate applies from the next frame; this one goes straight.
            m_waitSec_Move_Now = Random::Range(m_waitSec_Move_Min, m_waitSec_Move_Max);
            m_driftRotY_Log = Random::Range(-m_addRotY_Normal, m_addRotY_Normal);
        }
        m_addPosZ_Log = m_addPosZ_Default * m_addPosZ_Slow;
        // 0.5 is the cosine of 60 degrees, the widest angle off straight ahead at which the player
        // is noticed.
        if (d < m_dist_StalkBegin && glm::dot(Object()->Forward(), Math::Normalized(offset)) >= kStalkCone)
            SetStalkMode(true);
    }
    AnimalStep(*this, m_rotationY, m_addPosZ_Now, m_addPosZ_Log, turn, m_addPos_Scale, m_targetAnimator);
}

// --- The wanderer ----------------------------------------------------------------------------------------------

void Game_Animal_Normal::InitializeAnimal() {
    Game_Animal_BaseFader::InitializeAnimal();
    for (const Handle<SceneObject>& child : Object()->Children())
        if (const Handle<Animator> animator = child->Get<Animator>()) {
            m_targetAnimator = animator;
            break;
        }
    m_rotationY = Object()->Euler().y;
}

void Game_Animal_Normal::AnimalUpdate_Always() {
    // The timer starts at zero, so the first frame in which time passes already rolls.
    // m_stopPercent is a fraction: 0.3 makes about three rolls in ten a standstill.
    m_waitSec_Now -= GetDeltaTime();
    if (m_waitSec_Now < 0) {
        m_waitSec_Now = Random::Range(m_waitSec_Min, m_waitSec_Max);
        if (Random::Value() < m_stopPercent) {
            m_addPosZ_Log = 0;
            m_addRotY_Log = 0;
        } else {
            m_addPosZ_Log = Random::Range(m_addPosZ_Min, m_addPosZ_Max);
            m_addRotY_Log = Random::Range(-m_addRotY_Max, m_addRotY_Max);
        }
    }
    AnimalStep(*this, m_rotationY, m_addPosZ_Now, m_addPosZ_Log, m_addRotY_Log, m_addPos_Scale, m_targetAnimator);
}
