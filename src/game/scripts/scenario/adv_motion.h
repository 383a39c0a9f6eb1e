// ADVMotion: on the states of a character's animator that play a scenario's motions. It sets the face for the motion
// and ends the motion after the asked number of rounds, which the motion order waits for.
#pragma once

#include "engine/animation/state_machine_behaviour.h"

class ADVMotion : public StateMachineBehaviour {
public:
    static constexpr const char* kKindParameter = "AdventureKind";
    static constexpr const char* kLoopParameter = "AdventureLoopNum";

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;

    bool m_bChecked = false;
    float m_fLoopNum = 0;
    DERIVED_FIELDS(StateMachineBehaviour)
};
