// The navigation meshes and the queries on them. A mesh is built at run time by a NavMeshSurface over the objects
// below it, for one agent type; every built surface serves the queries until it is destroyed or cleared, also while
// its object is inactive.
//
//   const NavMeshPath path = NavMesh::CalculatePath(from, to, {.agentTypeID = NavMesh::kHumanoid});
//   if (path.status == NavMeshPathStatus::Complete) Walk(path.corners);
//
// Areas 0 to 15 mark the ground: 0 "Walkable", 1 "Not Walkable" (left out of the mesh), 2 "Jump", 3 "Water". An area
// mask has bit n for area n. Agent types are 0 "Humanoid" and 1 "Carriage"; the type is also the index of its settings.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/list.h"
#include "engine/base/math.h"

namespace NavMesh {

inline constexpr int kAllAreas = -1;
inline constexpr int kWalkable = 0, kNotWalkable = 1, kJump = 2, kWater = 3;
inline constexpr int kAreaCount = 16;
inline constexpr int kHumanoid = 0, kCarriage = 1;
// In a filter: every agent type.
inline constexpr int kAnyAgentType = -1;

}  // namespace NavMesh

// The size of an agent type, which shapes its mesh.
struct NavMeshBuildSettings {
    int agentTypeID = 0;
    std::string name;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f;  // the highest step it walks up
    float agentSlope = 45;    // the steepest ground it walks on, in degrees
};

// Which meshes and which areas a query may use.
struct NavMeshQueryFilter {
    int agentTypeID = NavMesh::kAnyAgentType;
    int areaMask = NavMesh::kAllAreas;
};

// A point on a mesh, or where a ray along it stopped.
struct NavMeshHit {
    Vec3 position{0};
    Vec3 normal{0};
    float distance = 0;
    int mask = 0;  // the area bit of the ground there
    bool hit = false;
};

enum class NavMeshPathStatus {
    Complete,  // reaches the goal
    Partial,   // ends at the reachable point nearest the goal
    Invalid,   // no start on a mesh, or no goal near one
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    // From the start to the end, where the path turns; empty when it is invalid.
    List<Vec3> corners = List<Vec3>::Empty();

    float Length() const;
    void Clear() { *this = {}; }
};

namespace NavMesh {

int SettingsCount();
// Of the agent types by index; out of range, settings with the id -1 and no name.
NavMeshBuildSettings SettingsByIndex(int index);
// An unknown id gives the humanoid's.
NavMeshBuildSettings SettingsByID(int agentTypeID);
// "Humanoid", "Carriage"; empty for an unknown id.
std::string SettingsNameFromID(int agentTypeID);
// The area of that name, or -1.
int AreaFromName(std::string_view name);

// The point on a mesh nearest `source`, within maxDistance; `hit` is false when none lies that near.
NavMeshHit SamplePosition(Vec3 source, float maxDistance, const NavMeshQueryFilter& filter = {});
// A path over the areas of the filter. The start and the goal are first moved to the mesh, by at most an agent's
// height up or down and its radius aside.
NavMeshPath CalculatePath(Vec3 start, Vec3 goal, const NavMeshQueryFilter& filter = {});
// Walks straight from source towards target along the mesh. True when an edge of the mesh stops it before target;
// `hit` then says where. When the query cannot run, because no mesh lies under source, `error` (if given) says why
// and the answer is false with `hit.hit` false.
bool Raycast(Vec3 source, Vec3 target, NavMeshHit& hit, const NavMeshQueryFilter& filter = {},
             std::string* error = nullptr);

}  // namespace NavMesh
