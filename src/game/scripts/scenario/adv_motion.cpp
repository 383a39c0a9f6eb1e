#include "game/scripts/scenario/adv_motion.h"

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/type_info.h"

STATE_BEHAVIOUR(ADVMotion)

void ADVMotion::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
    m_bChecked = false;
    m_fLoopNum = animator.GetFloat(kLoopParameter);
    const int kind = animator.GetInteger(kKindParameter);
    if (kind == 4 || kind == 5 || kind == 7 || kind == 9 || kind == 11 || kind == 101)
        NOT_BUILT();  // the character's face for the motion
}

void ADVMotion::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    if (m_bChecked || m_fLoopNum <= 0 || state.normalizedTime < m_fLoopNum) return;
    m_bChecked = true;
    // The motion is over: the character goes back to no scenario motion.
    animator.SetInteger(kKindParameter, 0);
    animator.SetFloat(kLoopParameter, 0);
}

void ADVMotion::OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
    m_bChecked = false;
}
