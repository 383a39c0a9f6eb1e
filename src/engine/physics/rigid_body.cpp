#include "engine/physics/rigid_body.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(RigidBody, Component, FIELDS(mass, useGravity, velocity))

void RigidBody::AddImpulse(Vec3 impulse) {
    if (mass > 0) velocity += impulse / mass;
}

void RigidBody::OnFixedStep() {
    const Vec3 before = velocity;
    if (useGravity) velocity += kGravity * Time::kFixedStep;
    // The step's mean velocity keeps a thrown body on the exact parabola, so it comes down where it was aimed.
    const Vec3 way = (before + velocity) / 2.0f * Time::kFixedStep;
    if (way != Vec3(0)) Object()->SetPosition(Object()->Position() + way);
}
