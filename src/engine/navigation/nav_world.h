// The built navigation meshes, shared by the files of this folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/nav_mesh.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;
class NavMeshObstacle;

using NavPolyRef = unsigned int;

// One surface's mesh, for one agent type.
struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;

    NavMeshBuildSettings settings;
    Vec3 min{0}, max{0};
    dtNavMesh* mesh = nullptr;
    dtTileCache* tiles = nullptr;
    dtNavMeshQuery* query = nullptr;
    struct Parts;
    std::unique_ptr<Parts> parts;
};

// What a surface builds from, in world space. Areas count from 1 here; 0 is what stands but cannot be walked on.
struct NavSource {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;  // one a triangle
    struct Volume {
        Vec3 min, max;
        int area;
    };
    std::vector<Volume> volumes;
    struct Link {
        Vec3 start, end;
        bool bidirectional;
        int area;
    };
    std::vector<Link> links;
    // When set, nothing outside this box counts.
    std::optional<std::pair<Vec3, Vec3>> clip;
};

// A point on one mesh.
struct NavPlace {
    std::shared_ptr<NavMeshData> data;
    NavPolyRef poly = 0;
    Vec3 point{0};
};

namespace NavWorld {

// A mesh for those settings, or empty with the reason.
std::shared_ptr<NavMeshData> Build(const NavSource& source, const NavMeshBuildSettings& settings, std::string& problem);
void Add(std::shared_ptr<NavMeshData> data);
void Remove(const std::shared_ptr<NavMeshData>& data);
// The meshes that a filter admits.
std::vector<std::shared_ptr<NavMeshData>> Meshes(int agentTypeID);

// The filter of a query: its areas, as the polygons' flags.
void Fill(dtQueryFilter& filter, int areaMask);
// The nearest point within `reach` (half the sides of the box searched), on any admitted mesh.
std::optional<NavPlace> Nearest(Vec3 point, Vec3 reach, const NavMeshQueryFilter& filter);
// The nearest point on one mesh.
std::optional<NavPlace> NearestOn(const std::shared_ptr<NavMeshData>& data, Vec3 point, Vec3 reach, int areaMask);
// The ground's height under a point of a polygon.
float HeightAt(const NavMeshData& data, NavPolyRef poly, Vec3 point);
// A polygon's area.
int AreaOf(const NavMeshData& data, NavPolyRef poly);
// A path on one mesh between two places on it.
NavMeshPath PathBetween(const NavPlace& start, Vec3 goal, int areaMask);

// A straight walk along one mesh; true when an edge stops it.
bool RayAlong(const NavPlace& start, Vec3 target, int areaMask, NavMeshHit& hit);

// Carving obstacles: put into every mesh they overlap, or taken out of all.
void Carve(NavMeshObstacle* obstacle, bool box, Vec3 center, Vec3 halfExtents, float yawRadians);
void Uncarve(NavMeshObstacle* obstacle);
// The enabled obstacles, carving or not.
std::vector<NavMeshObstacle*>& Obstacles();

}  // namespace NavWorld
