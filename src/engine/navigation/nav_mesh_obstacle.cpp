#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(NavMeshObstacle, Component, FIELDS(shape, center, size, carving))

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::Refresh() {
    NOT_BUILT();
}

void NavMeshObstacle::OnEnable() {
    Refresh();
}

void NavMeshObstacle::OnDisable() {}
