// NavMeshAgent walks its object over the navigation mesh of its agent type, towards a destination, round carving
// obstacles and over links. While it is enabled it also keeps its object on the mesh: a direct write of the position
// slides along the mesh and stops at its edge, and the height is the ground's. That is the only wall and ground
// collision there is. A write that jumps further than kTeleport lands on the mesh point nearest its target, or stays
// put when no mesh lies within the length of the jump. Enabling
// puts the object on the mesh; a disabled agent lets it move freely. It never turns its object.
//
//   const auto agent = enemy->Add<NavMeshAgent>();
//   agent->speed = 2;
//   if (agent->SetDestination(player->Position())) ...;
//   if (!agent->HasPath()) ...;  // arrived
//
// Agents move after the updates and routines, before the late updates.
#pragma once

#include "engine/base/fields.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/component.h"

// How an agent gives way to others. None switches avoidance off.
NAMED_ENUM(ObstacleAvoidance, None, Low, Medium, Good, High)

class NavMeshAgent : public Component {
public:
    static constexpr float kTeleport = 4;

    int agentTypeID = NavMesh::kHumanoid;
    int areaMask = NavMesh::kAllAreas;
    // Top speed in world units a second, and how fast it gets there and slows down.
    float speed = 3.5f;
    float acceleration = 8;
    // Degrees a second; kept for the callers that turn the object themselves.
    float angularSpeed = 120;
    // It stops this near the destination.
    float stoppingDistance = 0;
    // Slows down to arrive at the destination rather than run past it.
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2;
    // Those of lower priority give way, 0 the most important.
    int avoidancePriority = 50;
    ObstacleAvoidance obstacleAvoidanceType = ObstacleAvoidance::Medium;
    // Paused: it keeps its path but does not move along it.
    bool isStopped = false;

    // Plans a path there. False when it is not on a mesh or no mesh lies near the target.
    bool SetDestination(Vec3 target);
    Vec3 Destination() const { return m_destination; }
    // Follows a path calculated elsewhere; false for an invalid one.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // True while it has a way to go; false again on arrival.
    bool HasPath() const;
    // Paths are planned inside SetDestination, so none is ever waited for.
    bool PathPending() const { return false; }
    // Of the current path; Complete while it has none.
    NavMeshPathStatus PathStatus() const;
    const NavMeshPath& Path() const { return m_path; }
    // Along the path to its end; 0 without a path.
    float RemainingDistance() const;
    // Where the path turns next.
    Vec3 SteeringTarget() const;

    Vec3 Velocity() const { return m_velocity; }
    // Replaces the velocity at once; with a path it steers on from there.
    void SetVelocity(Vec3 velocity) { m_velocity = velocity; }
    Vec3 DesiredVelocity() const { return m_desired; }

    bool IsOnNavMesh() const;
    bool IsOnOffMeshLink() const { return m_onLink; }
    // Moves there on the mesh without a path; false when no mesh lies near.
    bool Warp(Vec3 position);
    NavMeshPath CalculatePath(Vec3 target) const;
    // A ray along the mesh from the agent; true when an edge stops it.
    bool Raycast(Vec3 target, NavMeshHit& hit) const;

    NavMeshQueryFilter Filter() const { return {agentTypeID, areaMask}; }

    // One move; the frame runs it for every agent.
    void Advance(float seconds);

    struct State;
    ~NavMeshAgent() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAnimate() override;
    Vec3 GuardPosition(Vec3 from, Vec3 to) override;

private:
    State& Own() const;

    mutable State* m_state = nullptr;
    bool Plan(Vec3 target);
    void Arrive();
    void FollowPath(float seconds);
    void UpdateCorners();
    void MoveSelf(Vec3 position);

    NavMeshPath m_path;
    Vec3 m_destination{0};
    Vec3 m_velocity{0};
    Vec3 m_desired{0};
    float m_remaining = 0;
    bool m_hasPath = false;
    bool m_onLink = false;
};
