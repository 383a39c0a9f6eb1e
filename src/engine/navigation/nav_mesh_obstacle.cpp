/*
 * Keeps the hole of a carving obstacle in step with its object. Refresh does the work on enabling,
 * at each update and when an agent on the same object is switched; m_carve remembers what was last
 * cut and is null while there is no hole. Enabled obstacles, carving or not, are listed in
 * NavWorld, where agents read them.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_world.h"
#include "engine/scene/component_type.h"

COMPONENT(NavMeshObstacle, Component, FIELDS(shape, center, size, carving))

struct NavMeshObstacle::Carve {
    uint64_t pose = 0;
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vec3 center{0}, size{0};
};

NavMeshObstacle::~NavMeshObstacle() {
    std::erase(NavWorld::Obstacles(), this);
    NavWorld::Uncarve(this);
    delete m_carve;
}

void NavMeshObstacle::Refresh() {
    // An agent of the same object walks the body along: a hole of its own would leave it nowhere to stand.
    const Handle<NavMeshAgent> walker = Object()->Get<NavMeshAgent>();
    if (!carving || !IsActiveAndEnabled() || (walker && walker->IsActiveAndEnabled())) {
        if (m_carve) NavWorld::Uncarve(this);
        delete std::exchange(m_carve, nullptr);
        return;
    }
    const Handle<SceneObject> object = Object();
    // Nothing has changed since the last cut, so the mesh is left alone.
    if (m_carve && m_carve->pose == object->PoseVersion() && m_carve->shape == shape && m_carve->center == center &&
        m_carve->size == size)
        return;
    if (!m_carve) m_carve = new Carve;
    *m_carve = {object->PoseVersion(), shape, center, size};
    const Vec3 forward = object->Forward();
    // The turn about the upright axis: facing +z gives 0, facing +x a quarter turn.
    const float yaw = std::atan2(forward.x, forward.z);
    const Vec3 half = glm::abs(size * object->WorldScale()) / 2.0f;
    NavWorld::Carve(this, shape == NavMeshObstacleShape::Box, object->ToWorld(center), half, yaw);
}

void NavMeshObstacle::OnEnable() {
    NavWorld::Obstacles().push_back(this);
    Refresh();
}

void NavMeshObstacle::OnUpdate() {
    Refresh();
}

void NavMeshObstacle::OnDisable() {
    std::erase(NavWorld::Obstacles(), this);
    NavWorld::Uncarve(this);
    delete std::exchange(m_carve, nullptr);
}
