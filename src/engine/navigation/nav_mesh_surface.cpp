#include "engine/navigation/nav_mesh_surface.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"

COMPONENT(NavMeshSurface, Component,
          FIELDS(agentTypeID, collectObjects, useGeometry, center, size, layerMask, defaultArea))
COMPONENT(NavMeshModifier, Component, FIELDS(overrideArea, area, ignoreFromBuild))
COMPONENT(NavMeshModifierVolume, Component, FIELDS(center, size, area))
COMPONENT(NavMeshLink, Component, FIELDS(startPoint, endPoint, bidirectional, area, agentTypeID))

NavMeshSurface::~NavMeshSurface() = default;

bool NavMeshSurface::BuildNavMesh() {
    NOT_BUILT();
    return false;
}

void NavMeshSurface::RemoveData() {
    NOT_BUILT();
}

bool NavMeshSurface::HasData() const {
    return m_data != nullptr;
}

void NavMeshSurface::OnDestroy() {
    RemoveData();
}
