// ThrowMotion: the behaviour of the bomb motion's state. At its make time it puts a bomb into the character's right
// hand, at its throw time it lets the bomb go by the bomb's kind: thrown at the motion's target, or put down in front.
#pragma once

#include <string>

#include "engine/animation/state_machine_behaviour.h"
#include "engine/base/handle.h"
#include "engine/base/math.h"

class SceneObject;

class ThrowMotion : public StateMachineBehaviour {
public:
    static constexpr Vec3 kInHand{0, 0, -0.18f};
    static constexpr Vec3 kPutAhead{0, 0, 0.1f};

    float createTime = 0;
    float throwTime = 0;
    // The built-in templates of the bomb, by the kind the motion's "BombKind" names; the normal one stands in for a
    // kind without one of its own.
    std::string makePrefab;
    std::string freezePrefab;
    std::string growPrefab;
    std::string windPrefab;
    DERIVED_FIELDS(StateMachineBehaviour, createTime, throwTime, makePrefab, freezePrefab, growPrefab, windPrefab)

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
    void OnTeardown(Animator& animator) override;
    Handle<SceneObject> ThrowObject() const { return m_throwObject; }

private:
    void DropBomb();
    const std::string& PrefabOf(int bombKind) const;

    int m_step = 0;
    Handle<SceneObject> m_throwObject;
};
