// RigidBody: carries its object along under gravity, forces and impulses, on the fixed step. It neither turns nor
// collides: there is no contact solver. A kinematic body is moved by its owner and only carries its colliders.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

// How AddForce treats its vector: a force over the mass or an acceleration, both for one fixed step; an impulse over
// the mass or a change of velocity, both at once.
NAMED_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

class RigidBody : public Component {
public:
    static constexpr Vec3 kGravity{0, -9.81f, 0};

    // Changes the velocity by `impulse` over the mass.
    void AddImpulse(Vec3 impulse) { AddForce(impulse, ForceMode::Impulse); }
    // Forces and accelerations act during the next fixed step only; add them on every step to keep them up.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // Above zero.
    float mass = 1;
    bool useGravity = true;
    // Neither gravity nor forces move it; its velocity is kept but not followed.
    bool isKinematic = false;
    // In world units a second.
    Vec3 velocity{0};
    // Added to the velocity on every fixed step, in world units a second squared, as gravity is.
    Vec3 acceleration{0};

    // One fixed step. The physics step runs it for every active body.
    void Advance();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 m_pending{0};  // acceleration of the forces added for the next step
};
