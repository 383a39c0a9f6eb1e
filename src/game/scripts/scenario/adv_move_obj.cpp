/*
 * Moves one actor to a point and reports walking, dashing and arrival through callbacks.
 * SetAutoMove starts a routine that stores the request and either gives the agent a destination
 * or, a frame later, prepares a straight line. OnUpdate then follows the agent or advances the
 * straight move's step machine by one step a frame. m_bForceReset holds OnUpdate back while a
 * start is under way, and both ways finish through EndReport, which may snap the actor onto the
 * target first.
 */
#include "game/scripts/scenario/adv_move_obj.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component_type.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/player/game_chara_ma_npc.h"

COMPONENT(ADVMoveObj, Component)

namespace {

// Distance below which a straight move counts as having already arrived.
constexpr float kArrived = 1e-4f;

}  // namespace

// The agent's own acceleration is remembered here because a move with firstFull overwrites it; the
// next agent move without firstFull puts this value back. A null agent leaves the remembered value
// as it was.
void ADVMoveObj::SetAgent(Handle<NavMeshAgent> agent) {
    m_scrAgent = agent;
    if (agent) m_fAccelOrg = agent->acceleration;
}

void ADVMoveObj::SetAutoMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull, bool rotate,
                             eObjKind kind, Callback<> onWalk, Callback<> onDash, Callback<> onEnd) {
    StopRoutine(m_cCoroutine);
    // The start runs on the persistent manager, so that it also goes on while the actor's object is inactive.
    const Handle<System_MenuManager> menu = System_MenuManager::GetInst();
    // Without the manager the routine runs on this component instead.
    Component& host = menu ? static_cast<Component&>(*menu) : *this;
    m_cCoroutine = host.StartRoutine(
        StartMove(target, speed, useNavmesh, firstFull, endFull, rotate, kind, onWalk, onDash, onEnd));
}

Routine ADVMoveObj::StartMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull, bool rotate,
                              eObjKind kind, Callback<> onWalk, Callback<> onDash, Callback<> onEnd) {
    m_bAutoMove = true;
    // While this is set, OnUpdate only rewinds the straight move to its First step, so a move that
    // interrupts another does not carry on in the middle of the old one's steps.
    m_bForceReset = true;
    // Known at once, so that a straight move does not read as ended while it gets ready.
    m_bUseAgent = useNavmesh && m_scrAgent;
    m_fNowDashSpeed = sr_fDashSpeed;
    if (m_scrAgent && m_scrAgent->HasPath()) {
        m_bEndWarp = false;
        m_scrAgent->ResetPath();
    }
    if (m_scrAgent) m_scrAgent->SetEnabled(useNavmesh);
    m_acOnWalk = onWalk;
    m_acOnDash = onDash;
    m_acOnEnd = onEnd;
    m_eState = eState::None;
    m_v3Target = target;
    m_bFirstFull = firstFull;
    m_bEndFull = endFull;
    m_bRotate = rotate;
    m_fOrgSpeed = speed;

    // When the agent refuses the destination, control falls through to the straight move below.
    if (useNavmesh && m_scrAgent && m_scrAgent->SetDestination(target)) {
        // Paths are planned at once: an agent that already stands there has none and arrives in its first step.
        m_bEndWarp = true;
        m_bForceReset = false;
        m_scrAgent->speed = speed;
        m_bUseAgent = true;
        if (firstFull) {
            // The agent gets a high acceleration and its full velocity straight away, so it does
            // not ramp up. A speed of 3 gives an acceleration of 9.
            m_scrAgent->acceleration = speed * speed;
            m_scrAgent->SetVelocity(Math::Normalized(target - Object()->Position()) * speed);
        } else {
            m_scrAgent->acceleration = m_fAccelOrg;
        }
        // A move that ends at full speed must not brake before the target; OnUpdate cuts its path
        // at the last moment instead.
        m_scrAgent->autoBraking = !endFull;
        // An NPC faces its path by itself unless the move asks it not to; other actors are not turned by an agent.
        if (kind == eObjKind::NPC)
            if (const Handle<Game_Chara_MA_NPC> npc = Object()->Get<Game_Chara_MA_NPC>())
                npc->SetEnableAgentRotation(rotate);
        co_return;
    }
    co_await NextFrame{};
    m_bEndWarp = true;
    m_bForceReset = false;
    m_bUseAgent = false;
    // The direction is taken once, from where the actor stands now, and is not corrected during
    // the move.
    m_v3MoveVec = Math::Normalized(target - Object()->Position());
    m_fFullSpeed = speed;
    m_eObjKind = kind;
    if (speed <= 0) Log::Problem("a scenario move at no speed lands on its target at once");
}

// An agent move whose agent is gone counts as ended, since OnUpdate can no longer bring it to an
// end.
bool ADVMoveObj::IsAutoMoveEnd() const {
    return !m_bAutoMove || (m_bUseAgent && !m_scrAgent);
}

// Ends the move now: the warp flag is raised before EndReport, so the actor is put on the target
// and the end callback runs. The reset flag stays set until the next start clears it.
void ADVMoveObj::ForceEnd() {
    StopRoutine(m_cCoroutine);
    if (m_scrAgent && m_scrAgent->HasPath()) m_scrAgent->ResetPath();
    m_bEndWarp = true;
    m_bAutoMove = false;
    m_bForceReset = true;
    EndReport();
}

float ADVMoveObj::Left() const {
    return glm::length(m_v3Target - Object()->Position());
}

void ADVMoveObj::Report(float speed) {
    // The dash limit itself is still a walk: with the limit at 1.5, a speed of 1.5 walks and 1.6
    // dashes. The callbacks run only when the state changes, not on each frame.
    const eState state = speed > m_fNowDashSpeed ? eState::Dash : eState::Walk;
    if (state == m_eState) return;
    m_eState = state;
    if (state == eState::Dash) {
        if (m_acOnDash) m_acOnDash();
    } else if (m_acOnWalk) {
        m_acOnWalk();
    }
}

void ADVMoveObj::EndReport() {
    // The position is set before the callback, so the callback finds the actor at its final place.
    // Without the warp flag the actor stays where its agent stopped.
    if (m_bEndWarp) Object()->SetPosition(m_v3Target);
    if (m_acOnEnd) m_acOnEnd();
}

void ADVMoveObj::OnUpdate() {
    if (m_bForceReset) {
        m_eSimpleStep = eSimpleMove::First;
        return;
    }
    if (!m_bAutoMove) return;
    const float dt = Time::Delta();
    if (m_bUseAgent) {
        if (!m_scrAgent) return;
        const float speed = glm::length(m_scrAgent->Velocity());
        Report(speed);
        // Stops the agent when this frame's travel would cover the rest. At speed 3 and a frame of
        // 0.02 s that is under 0.06; 0.055 left is then closed by a warp, while 0.04 is left as it
        // is.
        if (m_scrAgent->HasPath() && m_bEndFull && m_scrAgent->RemainingDistance() < speed * dt) {
            m_bEndWarp = m_scrAgent->RemainingDistance() > 0.05f;
            m_scrAgent->ResetPath();
        }
        // Also catches the path dropped just above, so such a move ends in the same frame.
        // m_bAutoMove is cleared first, so IsAutoMoveEnd is already true inside the end callback.
        if (!m_scrAgent->HasPath()) {
            m_bAutoMove = false;
            EndReport();
        }
        return;
    }
    StraightStep(dt);
}

void ADVMoveObj::StraightStep(float dt) {
    // A move of no length, or at no speed, has nowhere to go: it lands at once.
    if (m_eSimpleStep != eSimpleMove::End && (m_fFullSpeed <= 0 || Left() < kArrived)) m_eSimpleStep = eSimpleMove::End;
    // Gives back the squared length of the step, which the callers compare with the squared
    // distance left: less left than the last step means the next one would overshoot.
    const auto move = [&](float speed) {
        const Vec3 step = m_v3MoveVec * speed * dt;
        Object()->SetPosition(Object()->Position() + step);
        return glm::dot(step, step);
    };
    switch (m_eSimpleStep) {
        case eSimpleMove::First:
            m_sTurning = nullptr;
            m_fNowSpeed = 0.25f;
            m_eSimpleStep = m_bRotate ? eSimpleMove::Rotate_Init : eSimpleMove::Start;
            Report(m_fNowSpeed);
            break;
        case eSimpleMove::Rotate_Init:
            // An actor without a turn of its own (the carriage) sets off without turning.
            if (m_eObjKind == eObjKind::Other) {
                m_eSimpleStep = eSimpleMove::Start;
                break;
            }
            m_fRotateLeft = sr_fRotTime;
            m_eSimpleStep = eSimpleMove::Rotate_Wait;
            // An NPC holds its yaw on its model, which turns by itself; turning its object would add to that.
            if (m_eObjKind == eObjKind::NPC) m_sTurning = Object()->Get<Game_Chara_MA_NPC>();
            if (m_sTurning) m_sTurning->StartRotate(m_v3Target, sr_fRotTime);
            break;
        case eSimpleMove::Rotate_Wait: {
            if (m_sTurning) {
                if (!m_sTurning->IsEndRotate()) break;
                m_sTurning = nullptr;
                m_eSimpleStep = eSimpleMove::Start;
                // The turn stood the NPC still: it is told again that it walks.
                m_eState = eState::None;
                Report(m_fNowSpeed);
                break;
            }
            // The height is dropped so that the actor only turns about the vertical. A move
            // straight up or down has no heading, and the turn is left out.
            const Vec3 flat(m_v3MoveVec.x, 0, m_v3MoveVec.z);
            if (glm::dot(flat, flat) > 0) {
                // Taking the frame's share of the time left makes the turn even. With 0.2 s left
                // and frames of 0.05 s the shares are 1/4, 1/3, 1/2 and then 1.
                const float share = m_fRotateLeft > dt ? dt / m_fRotateLeft : 1;
                const Quat goal = Math::LookRotation(flat);
                Object()->SetRotation(glm::slerp(Object()->Rotation(), goal, share));
            }
            m_fRotateLeft -= dt;
            if (m_fRotateLeft <= 0) {
                m_eSimpleStep = eSimpleMove::Start;
                Report(m_fNowSpeed);
            }
            break;
        }
        case eSimpleMove::Start: {
            // Gains twice the full speed per second. For a full speed of 2 and frames of 0.05 s
            // the speed rises by 0.2 each frame, from 0.25 to 0.45 and on.
            m_fNowSpeed = m_bFirstFull ? m_fFullSpeed : std::max(0.1f, m_fNowSpeed + 2 * m_fFullSpeed * dt);
            const float stepSq = move(m_fNowSpeed);
            if (m_fFullSpeed - m_fNowSpeed < dt) {
                m_fNowSpeed = m_fFullSpeed;
                m_eSimpleStep = eSimpleMove::FullSpeed;
            }
            const float left = Left();
            // This also overrides the change to FullSpeed above. At full speed 2 the limit is 1
            // unit, so a shorter move goes straight to Last at full speed.
            if (left < m_fFullSpeed * sr_fDecelTime) {
                m_fNowSpeed = m_fFullSpeed;
                m_eSimpleStep = eSimpleMove::Last;
            } else if (left * left < stepSq) {
                m_eSimpleStep = eSimpleMove::End;
            } else {
                Report(m_fNowSpeed);
            }
            break;
        }
        case eSimpleMove::FullSpeed: {
            const float stepSq = move(m_fFullSpeed);
            const float left = Left();
            if (!m_bEndFull && left < m_fFullSpeed * sr_fDecelTime) {
                m_fNowSpeed = m_fFullSpeed;
                m_eSimpleStep = eSimpleMove::Last;
            } else if (left * left < stepSq) {
                m_eSimpleStep = eSimpleMove::End;
            } else {
                Report(m_fFullSpeed);
            }
            break;
        }
        case eSimpleMove::Last: {
            // Slows by 2 units per second but not below 0.25, so the actor still gets to the
            // target. With m_bEndFull this step keeps the full speed.
            m_fNowSpeed = m_bEndFull ? m_fFullSpeed : std::max(0.25f, m_fNowSpeed - 2 * dt);
            const float stepSq = move(m_fNowSpeed);
            const float left = Left();
            if (left * left < stepSq)
                m_eSimpleStep = eSimpleMove::End;
            else
                Report(m_fNowSpeed);
            break;
        }
        case eSimpleMove::End:
            // Reached one update after the last step; EndReport closes the small gap that is left
            // by placing the actor on the target.
            m_bAutoMove = false;
            EndReport();
            m_eSimpleStep = eSimpleMove::First;
            break;
    }
}
