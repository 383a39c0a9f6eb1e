/*
 * Moves an agent along a Detour path corridor and holds its object to the mesh. SetDestination
 * puts the agent on a mesh if need be and Plan fills the corridor. Each frame Advance first
 * repairs a lost mesh or path, then crosses a link, follows the path or lets a free velocity run
 * out. The corridor's position is the agent's place on the mesh, and MoveSelf writes the object's
 * position unguarded. Other position writes come through GuardPosition, which moves the corridor
 * and returns where the object may go. UpdateCorners then refreshes the public path and the
 * remaining distance.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_world.h"
#include "engine/scene/component_type.h"

COMPONENT(NavMeshAgent, Component,
          FIELDS(agentTypeID, areaMask, speed, acceleration, angularSpeed, stoppingDistance, autoBraking, radius,
                 height, avoidancePriority, obstacleAvoidanceType, isStopped))

namespace {

// A route of more polygons is cut off by findPath and so counts as partial.
constexpr int kMostPolys = 256;
constexpr int kMostCorners = 32;
// Closer than this to the end of its path, it has arrived.
constexpr float kArrived = 0.01f;

// The enabled agents, read for avoidance. The list is never freed, so that an agent destroyed at
// program exit can still take itself off it.
std::vector<NavMeshAgent*>& Agents() {
    static auto* agents = new std::vector<NavMeshAgent*>;
    return *agents;
}

Vec2 Flat(Vec3 v) {
    return {v.x, v.z};
}

// Beyond the hole that a round body cuts, so that a step that ends on its edge is on the mesh.
constexpr float kRoundMargin = 0.1f;

// A step that ends inside the hole of an upright round body goes round it instead, along its edge, as far as the step
// was long, on the side the step leans to, or to the right when it heads straight for the middle. Sliding along the
// hole's edge alone would hold one who walks straight at the body where it stands.
Vec3 RoundBodies(Vec3 from, Vec3 to, float agentRadius) {
    for (const NavMeshObstacle* body : NavWorld::Obstacles()) {
        if (!body->carving || body->shape != NavMeshObstacleShape::Capsule || !body->IsActiveAndEnabled()) continue;
        if (const Handle<NavMeshAgent> walker = body->Object()->Get<NavMeshAgent>();
            walker && walker->IsActiveAndEnabled())
            continue;
        const Vec3 half = glm::abs(body->size * body->Object()->WorldScale()) / 2.0f;
        const float reach = std::max(half.x, half.z) + agentRadius + kRoundMargin;
        const Vec2 middle = Flat(body->Object()->ToWorld(body->center));
        const Vec2 step = Flat(to) - Flat(from), out = Flat(from) - middle;
        const float length = glm::length(step), away = glm::length(out);
        // Leaves out steps of no length, a start exactly in the middle, which gives no direction,
        // and steps that end outside the hole.
        if (length <= 0 || away <= 0 || glm::length(Flat(to) - middle) >= reach) continue;
        const Vec2 across = out / away, along(-across.y, across.x);
        float lean = glm::dot(step, along);
        if (std::abs(lean) < 1e-3f * length) lean = glm::dot(Vec2(step.y, -step.x), along);
        // An arc as long as the step: 0.11 at a reach of 1.1 turns by 0.1 radians. The larger of
        // reach and away below keeps a walker further out from being pulled in to the edge.
        const float angle = (lean >= 0 ? 1.0f : -1.0f) * length / reach;
        const float start = std::atan2(across.y, across.x) + angle;
        const Vec2 round = middle + Vec2(std::cos(start), std::sin(start)) * std::max(reach, away);
        to = Vec3(round.x, to.y, round.y);
    }
    return to;
}

}  // namespace

// The Detour side of an agent, made on first use by Own and kept while the agent is disabled. The
// mesh is held weakly, so that an agent does not keep a removed mesh alive; it has to be locked
// before use.
struct NavMeshAgent::State {
    State() { corridor.init(kMostPolys); }

    std::weak_ptr<NavMeshData> mesh;
    dtPathCorridor corridor;
    dtQueryFilter filter;
    bool moving = false;  // while it writes its own position
    // Crossing a link.
    Vec3 linkFrom{0}, linkTo{0};
    float linkDone = 0;

    std::shared_ptr<NavMeshData> Mesh() const { return mesh.lock(); }
    bool OnMesh() const {
        const std::shared_ptr<NavMeshData> data = Mesh();
        // Polygon references go stale when their part of the mesh is rebuilt, so this also turns
        // false after a new cut underfoot.
        return data && data->query->isValidPolyRef(corridor.getFirstPoly(), &filter);
    }
    Vec3 Position() const { return {corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]}; }
};

NavMeshAgent::~NavMeshAgent() {
    std::erase(Agents(), this);
    delete m_state;
}

NavMeshAgent::State& NavMeshAgent::Own() const {
    if (!m_state) m_state = new State;
    // Refilled at each call, so that a change to areaMask counts from the next use.
    NavWorld::Fill(m_state->filter, areaMask);
    return *m_state;
}

void NavMeshAgent::MoveSelf(Vec3 position) {
    State& state = Own();
    // Makes GuardPosition let this write through unchanged. Without it the step would be slid
    // along the mesh a second time, and a link crossing would be held at the edge.
    state.moving = true;
    Object()->SetPosition(position);
    state.moving = false;
}

bool NavMeshAgent::Warp(Vec3 position) {
    State& state = Own();
    const std::optional<NavPlace> place = NavWorld::Nearest(position, Vec3(kTeleport, 2 * height, kTeleport), Filter());
    if (!place) return false;
    state.mesh = place->data;
    state.corridor.reset(place->poly, &place->point.x);
    m_onLink = false;
    m_velocity = Vec3(0);
    // Comes after the corridor's reset, because it reads the new place from it. It also drops the
    // path, so a caller that wants to keep its way must plan again.
    Arrive();
    MoveSelf(place->point);
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return IsActiveAndEnabled() && m_state && Own().OnMesh();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!IsActiveAndEnabled()) return false;
    if (!Own().OnMesh() && !Warp(Object()->Position())) return false;
    return Plan(target);
}

// Uses just the last corner: the way there is planned anew and may turn elsewhere than the given
// path.
bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (path.status == NavMeshPathStatus::Invalid || path.corners.empty()) return false;
    return SetDestination(path.corners.back());
}

// A new path from where it stands.
bool NavMeshAgent::Plan(Vec3 target) {
    // The old path stays in force when this returns false, since no path state changes before
    // setCorridor.
    State& state = Own();
    const std::shared_ptr<NavMeshData> data = state.Mesh();
    if (!data) return false;
    const std::optional<NavPlace> end = NavWorld::NearestOn(data, target, Vec3(data->settings.agentHeight), areaMask);
    if (!end) return false;
    NavPolyRef polys[kMostPolys];
    int count = 0;
    const Vec3 from = state.Position();
    if (dtStatusFailed(data->query->findPath(state.corridor.getFirstPoly(), end->poly, &from.x, &end->point.x,
                                             &state.filter, polys, &count, kMostPolys)) ||
        count == 0)
        return false;
    Vec3 goal = end->point;
    // When the goal's polygon is out of reach, findPath ends at the closest one it found. The goal
    // becomes the point of that polygon nearest the target, and m_destination keeps that point,
    // also for later planning.
    const bool partial = polys[count - 1] != end->poly;
    if (partial) data->query->closestPointOnPoly(polys[count - 1], &end->point.x, &goal.x, nullptr);
    state.corridor.setCorridor(&goal.x, polys, count);
    m_destination = goal;
    m_hasPath = true;
    m_path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    UpdateCorners();
    return true;
}

void NavMeshAgent::ResetPath() {
    Arrive();
}

// Forgets the path but keeps the agent's place: the corridor shrinks to the polygon it stands on.
// The velocity is left to the caller.
void NavMeshAgent::Arrive() {
    m_hasPath = false;
    m_path.Clear();
    m_remaining = 0;
    if (m_state && m_state->OnMesh()) {
        const Vec3 here = m_state->Position();
        m_state->corridor.reset(m_state->corridor.getFirstPoly(), &here.x);
    }
}

void NavMeshAgent::UpdateCorners() {
    State& state = Own();
    const std::shared_ptr<NavMeshData> data = state.Mesh();
    m_path.corners = List<Vec3>::Empty();
    m_remaining = 0;
    if (!data) return;
    Vec3 corners[kMostCorners];
    unsigned char flags[kMostCorners];
    NavPolyRef polys[kMostCorners];
    const int count = state.corridor.findCorners(&corners[0].x, flags, polys, kMostCorners, data->query, &state.filter);
    Vec3 last = state.Position();
    // The agent's own position is entry 0, which makes entry 1 the next turn that SteeringTarget
    // returns.
    m_path.corners.Add(last);
    for (int i = 0; i < count; ++i) {
        m_remaining += glm::distance(last, corners[i]);
        m_path.corners.Add(last = corners[i]);
    }
    // Beyond the corners it looked at, the rest of the way counts as straight.
    if (count == kMostCorners) m_remaining += glm::distance(last, m_destination);
}

bool NavMeshAgent::HasPath() const {
    return m_hasPath;
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return m_hasPath ? m_path.status : NavMeshPathStatus::Complete;
}

float NavMeshAgent::RemainingDistance() const {
    return m_hasPath ? m_remaining : 0;
}

Vec3 NavMeshAgent::SteeringTarget() const {
    return m_hasPath && m_path.corners.Count() > 1 ? m_path.corners[1] : Object()->Position();
}

NavMeshPath NavMeshAgent::CalculatePath(Vec3 target) const {
    return NavMesh::CalculatePath(Object()->Position(), target, Filter());
}

bool NavMeshAgent::Raycast(Vec3 target, NavMeshHit& hit) const {
    return NavMesh::Raycast(Object()->Position(), target, hit, Filter());
}

void NavMeshAgent::Advance(float seconds) {
    if (!IsActiveAndEnabled()) return;
    State& state = Own();
    // A mesh that was rebuilt or cut anew takes the agent back where it stands, on its old way.
    if (!state.OnMesh()) {
        // Warp clears the path, so the way is remembered first. When no mesh is near, the agent
        // waits and tries again at the next move.
        const bool hadPath = m_hasPath;
        const Vec3 destination = m_destination;
        if (!Warp(Object()->Position())) return;
        if (hadPath) Plan(destination);
    } else if (m_hasPath && !m_onLink) {
        const std::shared_ptr<NavMeshData> data = state.Mesh();
        if (!state.corridor.isValid(kMostPolys, data->query, &state.filter)) Plan(m_destination);
    }

    if (m_onLink) {
        // The object crosses at full speed without acceleration: 7 units at 3.5 take 2 seconds.
        // isStopped is not looked at here. A link of no length ends in the first branch, before
        // the division.
        const float length = glm::distance(state.linkFrom, state.linkTo);
        state.linkDone += speed * seconds;
        if (state.linkDone >= length) {
            m_onLink = false;
            MoveSelf(state.linkTo);
            UpdateCorners();
        } else {
            MoveSelf(glm::mix(state.linkFrom, state.linkTo, state.linkDone / length));
        }
        return;
    }
    if (m_hasPath && !isStopped) {
        FollowPath(seconds);
        return;
    }
    m_desired = Vec3(0);
    if (isStopped) m_velocity = Vec3(0);
    if (m_velocity == Vec3(0) || seconds <= 0) return;
    // A velocity set without a path carries it on and dies away.
    const Vec3 way = m_velocity * seconds;
    const float slower = std::max(0.0f, glm::length(m_velocity) - acceleration * seconds);
    m_velocity = slower > 0 ? glm::normalize(m_velocity) * slower : Vec3(0);
    // Goes through GuardPosition, unlike MoveSelf, so this drift too slides along the mesh.
    Object()->SetPosition(Object()->Position() + way);
}

void NavMeshAgent::FollowPath(float seconds) {
    State& state = Own();
    const std::shared_ptr<NavMeshData> data = state.Mesh();
    Vec3 corners[kMostCorners];
    unsigned char flags[kMostCorners];
    NavPolyRef polys[kMostCorners];
    int count = state.corridor.findCorners(&corners[0].x, flags, polys, kMostCorners, data->query, &state.filter);
    if (count > 0) {
        // Shortens the corridor by looking straight towards the second corner, within 15 units at
        // the default radius. That can change the corridor, so the corners are asked for again.
        state.corridor.optimizePathVisibility(&corners[std::min(1, count - 1)].x, 30 * radius, data->query,
                                              &state.filter);
        count = state.corridor.findCorners(&corners[0].x, flags, polys, kMostCorners, data->query, &state.filter);
    }
    const Vec3 here = state.Position();
    UpdateCorners();
    // Detour ends the list at the first link, or when its 32 places are used up. The last corner
    // then lacks the end flag, and the agent neither brakes nor arrives there.
    const bool endsHere = count == 0 || (flags[count - 1] & DT_STRAIGHTPATH_END);
    if (count == 0 || (endsHere && m_remaining <= std::max(stoppingDistance, kArrived))) {
        m_velocity = m_desired = Vec3(0);
        Arrive();
        return;
    }

    // A link begins at the first corner: cross it once there.
    const float reach = std::max(0.1f, glm::length(m_velocity) * seconds);
    if ((flags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) && glm::distance(Flat(here), Flat(corners[0])) <= reach) {
        NavPolyRef ends[2];
        Vec3 start, end;
        // On success the corridor already stands at the far end; Advance carries the object across
        // from the next move on. On failure the agent walks on as usual.
        if (state.corridor.moveOverOffmeshConnection(polys[0], ends, &start.x, &end.x, data->query)) {
            m_onLink = true;
            state.linkFrom = here;
            state.linkTo = end;
            state.linkDone = 0;
            return;
        }
    }

    const Vec3 next = corners[0];
    const Vec2 toward = Flat(next) - Flat(here);
    const float stretch = glm::length(toward);
    float wanted = speed;
    // The highest speed from which it can still stop in the distance left: with acceleration 8,
    // 0.25 units allow 2 a second, while 1 unit allows 4 and no longer holds back a speed of 3.5.
    if (autoBraking && endsHere)
        wanted = std::min(wanted, std::sqrt(2 * acceleration * std::max(0.0f, m_remaining - stoppingDistance)));
    m_desired = stretch > 0 ? Vec3(toward.x, 0, toward.y) / stretch * wanted : Vec3(0);

    // Others on a course to meet it make it step to its right; those it already touches push it away.
    if (obstacleAvoidanceType != ObstacleAvoidance::None && stretch > 0) {
        constexpr float kLookAhead = 1.5f;  // seconds
        const Vec2 heading = toward / stretch, right(heading.y, -heading.x);
        // What is in the way: agents that matter as much or more, and obstacles that cut no hole.
        struct Other {
            Vec2 position, velocity;
            float radius;
        };
        std::vector<Other> others;
        for (const NavMeshAgent* other : Agents())
            if (other != this && other->IsActiveAndEnabled() &&
                other->obstacleAvoidanceType != ObstacleAvoidance::None &&
                other->avoidancePriority <= avoidancePriority)
                others.push_back({Flat(other->Object()->Position()), Flat(other->m_velocity), other->radius});
        for (const NavMeshObstacle* obstacle : NavWorld::Obstacles())
            if (!obstacle->carving) {
                const Vec3 size = glm::abs(obstacle->size * obstacle->Object()->WorldScale());
                others.push_back(
                    {Flat(obstacle->Object()->ToWorld(obstacle->center)), Vec2(0), std::max(size.x, size.z) / 2});
            }
        Vec2 steer(0);
        for (const Other& other : others) {
            const Vec2 apart = other.position - Flat(here);
            const float gap = glm::length(apart), reach = radius + other.radius;
            if (gap > reach + speed * kLookAhead) continue;
            // Overlap pushes in proportion to its depth: a gap of 0.75 at a reach of 1 adds a
            // quarter of the wanted speed.
            if (gap > 0 && gap < reach) steer -= apart / gap * (reach - gap) / reach * wanted;
            const Vec2 closing = Flat(m_desired) - other.velocity;
            const float rate = glm::dot(closing, closing);
            if (rate < 1e-6f) continue;
            // The time of closest approach, held between 0 and 1.5 seconds. For one standing 4
            // units straight ahead of an agent that wants 3.5, it is 14 / 12.25 = 1.14 seconds,
            // and the step to the right gets 0.24 of the wanted speed. The nearer the meeting, the
            // stronger the step.
            const float when = std::clamp(glm::dot(apart, closing) / rate, 0.0f, kLookAhead);
            if (glm::length(apart - closing * when) < reach + 0.1f) steer += right * (1 - when / kLookAhead) * wanted;
        }
        Vec2 desired = Flat(m_desired) + steer;
        if (glm::length(desired) > wanted && wanted > 0) desired = glm::normalize(desired) * wanted;
        m_desired = {desired.x, 0, desired.y};
    }

    const Vec3 change = m_desired - m_velocity;
    const float most = acceleration * seconds;
    m_velocity += glm::length(change) > most ? glm::normalize(change) * most : change;
    Vec3 way = m_velocity * seconds;
    // It does not run past the end of its path.
    if (count == 1 && endsHere && glm::length(Flat(way)) > stretch) way = Vec3(toward.x, 0, toward.y);
    const Vec3 target = here + way;
    // The corridor keeps the step on the mesh, so it may fall short of the target; the height is
    // then read from the ground reached.
    state.corridor.movePosition(&target.x, data->query, &state.filter);
    Vec3 moved = state.Position();
    moved.y = NavWorld::HeightAt(*data, state.corridor.getFirstPoly(), moved);
    MoveSelf(moved);
    UpdateCorners();
    if (endsHere && count == 1 && m_remaining <= std::max(stoppingDistance, kArrived)) {
        // Without autoBraking the velocity stays, and Advance lets it run out past the end.
        if (autoBraking) m_velocity = Vec3(0);
        Arrive();
    }
}

Vec3 NavMeshAgent::GuardPosition(Vec3 from, Vec3 to) {
    State& state = Own();
    if (state.moving || !IsActiveAndEnabled()) return to;
    const std::shared_ptr<NavMeshData> data = state.Mesh();
    // Measured on the flat, so a change of height alone is no jump.
    const float jump = glm::distance(Flat(from), Flat(to));
    if (!data || !state.OnMesh() || jump > kTeleport) {
        // A jump lands on the mesh point nearest its target, searched as far as it went.
        const float reach = std::max(kTeleport, jump);
        const std::optional<NavPlace> place =
            NavWorld::Nearest(to, Vec3(reach, std::max(2 * height, reach), reach), Filter());
        // With no mesh in reach the agent stays at its place; one that has no mesh at all moves
        // freely.
        if (!place) return data ? state.Position() : to;
        const bool hadPath = m_hasPath;
        state.mesh = place->data;
        state.corridor.reset(place->poly, &place->point.x);
        m_onLink = false;
        // Planning starts from the corridor, so that had to be reset first. An old path that
        // cannot be renewed is dropped, since it began elsewhere.
        if (hadPath && !Plan(m_destination)) Arrive();
        return place->point;
    }
    // Slides along the mesh from where the agent stands and stops at its edge.
    to = RoundBodies(from, to, data->settings.agentRadius);
    state.corridor.movePosition(&to.x, data->query, &state.filter);
    Vec3 moved = state.Position();
    moved.y = NavWorld::HeightAt(*data, state.corridor.getFirstPoly(), moved);
    // Hands the corrected height back to the corridor, so that the next move starts where the
    // object is.
    state.corridor.movePosition(&moved.x, data->query, &state.filter);
    if (m_hasPath) UpdateCorners();
    return moved;
}

void NavMeshAgent::OnEnable() {
    Agents().push_back(this);
    Object()->SetPositionGuard(this);
    // Its object's own body lets go of the mesh before the agent looks for a place on it.
    if (const Handle<NavMeshObstacle> body = Object()->Get<NavMeshObstacle>()) body->Refresh();
    Warp(Object()->Position());
}

void NavMeshAgent::OnDisable() {
    std::erase(Agents(), this);
    if (Object()) Object()->SetPositionGuard(nullptr);
    Arrive();
    // Without a mesh the next enabling has to find a place anew, wherever the object was moved
    // meanwhile.
    if (m_state) m_state->mesh.reset();
    m_onLink = false;
    m_velocity = m_desired = Vec3(0);
    // Standing again, its object's body keeps the others out.
    if (Object())
        if (const Handle<NavMeshObstacle> body = Object()->Get<NavMeshObstacle>()) body->Refresh();
}

void NavMeshAgent::OnAnimate() {
    Advance(Time::Delta());
}
