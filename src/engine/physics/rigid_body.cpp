#include "engine/physics/rigid_body.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(RigidBody, Component, FIELDS(mass, useGravity, isKinematic, velocity, acceleration))

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    const float weight = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Force: m_pending += force / weight; break;
        case ForceMode::Acceleration: m_pending += force; break;
        case ForceMode::Impulse: velocity += force / weight; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void RigidBody::Advance() {
    const Vec3 pending = std::exchange(m_pending, Vec3(0));
    if (isKinematic) return;
    const Vec3 before = velocity;
    velocity += (acceleration + pending + (useGravity ? kGravity : Vec3(0))) * Time::kFixedStep;
    // The step's mean velocity keeps a thrown body on the exact parabola, so it comes down where it was aimed.
    const Vec3 way = (before + velocity) / 2.0f * Time::kFixedStep;
    if (way != Vec3(0)) Object()->SetPosition(Object()->Position() + way);
}
