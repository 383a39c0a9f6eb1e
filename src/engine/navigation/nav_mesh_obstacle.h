// NavMeshObstacle: a box or an upright cylinder that agents keep out of. A carving one cuts a hole into every built
// mesh it overlaps, an agent's radius wider than itself, following its object as it moves, and mends the mesh when it
// is switched off or destroyed. One that does not carve is steered round by the agents that avoid others. While an
// agent of its own object is enabled it cuts no hole, so that a character stands in its body and walks off with it.
//
//   - {name: Crate, at: [2, 0, 0], NavMeshObstacle: {size: [2, 2, 2], carving: true}}
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

NAMED_ENUM(NavMeshObstacleShape, Box, Capsule)

class NavMeshObstacle : public Component {
public:
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    // In the object's space. A capsule takes the larger of size.x and size.z as its width.
    Vec3 center{0};
    Vec3 size{1};
    bool carving = false;

    // Brings the hole up to date with the pose and the fields at once; each update does it too.
    void Refresh();

    struct Carve;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    Carve* m_carve = nullptr;
};
