// RigidBody: carries its object along under gravity and impulses, on the fixed step. It neither turns nor collides.
#pragma once

#include "engine/scene/component.h"

class RigidBody : public Component {
public:
    static constexpr Vec3 kGravity{0, -9.81f, 0};

    // Changes the velocity by `impulse` over the mass.
    void AddImpulse(Vec3 impulse);

    // Above zero.
    float mass = 1;
    bool useGravity = true;
    // In world units a second.
    Vec3 velocity{0};

protected:
    void OnFixedStep() override;
};
