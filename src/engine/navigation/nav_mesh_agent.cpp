#include "engine/navigation/nav_mesh_agent.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"

COMPONENT(NavMeshAgent, Component,
          FIELDS(agentTypeID, areaMask, speed, acceleration, angularSpeed, stoppingDistance, autoBraking, radius,
                 height, avoidancePriority, obstacleAvoidanceType, isStopped))

struct NavMeshAgent::State {};

NavMeshAgent::~NavMeshAgent() {
    delete m_state;
}

NavMeshAgent::State& NavMeshAgent::Own() const {
    if (!m_state) m_state = new State;
    return *m_state;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    NOT_BUILT();
    return false;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    NOT_BUILT();
    return false;
}

void NavMeshAgent::ResetPath() {
    m_path.Clear();
}

bool NavMeshAgent::HasPath() const {
    return !m_path.corners.empty();
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return HasPath() ? m_path.status : NavMeshPathStatus::Complete;
}

float NavMeshAgent::RemainingDistance() const {
    return HasPath() ? m_path.Length() : 0;
}

Vec3 NavMeshAgent::SteeringTarget() const {
    return HasPath() ? m_path.corners[std::min(1, m_path.corners.Count() - 1)] : Object()->Position();
}

bool NavMeshAgent::IsOnNavMesh() const {
    NOT_BUILT();
    return false;
}

bool NavMeshAgent::Warp(Vec3 position) {
    NOT_BUILT();
    return false;
}

NavMeshPath NavMeshAgent::CalculatePath(Vec3 target) const {
    return NavMesh::CalculatePath(Object()->Position(), target, Filter());
}

bool NavMeshAgent::Raycast(Vec3 target, NavMeshHit& hit) const {
    return NavMesh::Raycast(Object()->Position(), target, hit, Filter());
}

void NavMeshAgent::Advance(float seconds) {
    NOT_BUILT();
}

void NavMeshAgent::OnEnable() {}

void NavMeshAgent::OnDisable() {}

void NavMeshAgent::OnAnimate() {}

Vec3 NavMeshAgent::GuardPosition(Vec3 from, Vec3 to) {
    return to;
}
