// WeaponGrip: keeps the weapon node of a character body in its hand. The node hangs on the body's root, where weapons,
// tools and effects look for it, so the clips that swing the arm do not move it; after the animation this puts it at
// its place in the hand's space, turned with the hand.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

class WeaponGrip : public Component {
public:
    Handle<SceneObject> m_hand;
    // Where the node stands from the hand, and how it is turned against it, in degrees.
    Vec3 m_atHand{0};
    Vec3 m_turnAtHand{0};

protected:
    void OnLateUpdate() override;
};
