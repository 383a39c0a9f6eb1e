// NavMeshSurface builds, at run time and at once, a navigation mesh for one agent type over the colliders and meshes
// of the objects below its own (or inside its bounds), active ones only. NavMeshModifier changes the area of an object
// and those below it, or leaves them out; NavMeshModifierVolume marks an area inside a box; NavMeshLink joins two
// points by a way that agents cross by themselves. Carving obstacles cut into every built mesh.
//
//   Floor:
//     NavMeshSurface: {agentTypeID: 0}
//     children:
//       - {name: Ground, MeshCollider: {}, MeshRenderer: {mesh: {parts: [{shape: Box, size: [40, 1, 40]}]}}}
//       - {name: Pond, at: [8, 0, 0], NavMeshModifierVolume: {size: [6, 2, 6], area: 3}}
//
//   floor->Get<NavMeshSurface>()->BuildNavMesh();
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

// What a surface builds from: the objects below its own, or everything inside its box (centre and size in its
// object's space).
NAMED_ENUM(CollectObjects, Children, Volume, All)
// The shapes it builds from.
NAMED_ENUM(NavMeshGeometry, RenderMeshes, PhysicsColliders)

class NavMeshSurface : public Component {
public:
    ~NavMeshSurface() override;

    int agentTypeID = 0;
    CollectObjects collectObjects = CollectObjects::Children;
    NavMeshGeometry useGeometry = NavMeshGeometry::PhysicsColliders;
    Vec3 center{0};
    Vec3 size{10};
    int layerMask = ~0;  // of the objects it builds from
    int defaultArea = 0;

    // Replaces its mesh. False, with one logged problem, when nothing walkable was found; the old mesh is gone then.
    bool BuildNavMesh();
    // Takes its mesh out of the queries.
    void RemoveData();
    bool HasData() const;

    // How long the last build took, in milliseconds, and how many triangles it read.
    float LastBuildMilliseconds() const { return m_buildMs; }
    int LastBuildTriangles() const { return m_buildTriangles; }

    struct Data;

protected:
    void OnDestroy() override;

private:
    Data* m_data = nullptr;
    float m_buildMs = 0;
    int m_buildTriangles = 0;
};

class NavMeshModifier : public Component {
public:
    bool overrideArea = false;
    int area = 0;
    bool ignoreFromBuild = false;
};

class NavMeshModifierVolume : public Component {
public:
    Vec3 center{0};
    Vec3 size{1};
    int area = 0;
};

// From startPoint to endPoint, in its object's space. The surface below which it lies takes it in when it builds.
class NavMeshLink : public Component {
public:
    Vec3 startPoint{0};
    Vec3 endPoint{0, 0, 2};
    bool bidirectional = true;
    int area = 2;
    int agentTypeID = 0;
};
