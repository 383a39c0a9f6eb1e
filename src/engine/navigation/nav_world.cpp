/*
 * Turns a set of triangles into a tiled navigation mesh with Recast and Detour, cuts obstacles
 * into it and answers queries about places, paths and straight lines. Build makes one mesh, but no
 * query or obstacle sees it until Add has cut the known carvings into it and put it in the shared
 * list. Carvings are kept apart from the meshes, under the obstacle's pointer, so meshes added
 * later get them too. Changes to obstacles are queued in a mesh's tile cache and take effect when
 * Settle rebuilds its tiles. Paths and rays start from a place that NearestOn or Nearest found,
 * and stay on that place's mesh.
 */
#include "engine/navigation/nav_world.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cfloat>
#include <functional>
#include <map>
#include <string>

#include "engine/base/log.h"

// What the tile cache needs for as long as it lives: it keeps raw pointers to alloc, copy and
// process, and calls them again whenever an obstacle makes it rebuild a tile.
struct NavMeshData::Parts {
    // The links of the surface, in the library's layout.
    struct Links {
        // Link i has six floats in points, its start then its end, and one entry in each of the
        // other arrays, so all of them must grow together.
        std::vector<float> points, radii;
        std::vector<unsigned char> directions, areas;
        std::vector<unsigned short> flags;
        std::vector<unsigned int> ids;
    };
    struct Process : dtTileCacheMeshProcess {
        void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
        // Read without a check, so it must be set before the first tile is built.
        Links* links = nullptr;
    };
    // The layers are small, so they are kept as they are.
    struct Copy : dtTileCacheCompressor {
        int maxCompressedSize(const int bufferSize) override;
        dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                          const int maxCompressedSize, int* compressedSize) override;
        dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                            const int maxBufferSize, int* bufferSize) override;
    };

    Links links;
    Process process;
    Copy copy;
    dtTileCacheAlloc alloc;
    // An obstacle may be carved as several pieces.
    std::map<NavMeshObstacle*, std::vector<dtObstacleRef>> obstacles;
};

namespace {

// For a box, halfExtents run along its own axes before the turn by yaw, in radians. A round one
// takes the larger of x and z as its radius and ignores yaw. The centre is the middle, not the
// foot.
struct Carving {
    bool box = true;
    Vec3 center{0}, halfExtents{0};
    float yaw = 0;
};

// The obstacle pointers serve only as keys here and are not followed.
struct State {
    std::vector<std::shared_ptr<NavMeshData>> meshes;
    std::map<NavMeshObstacle*, Carving> carvings;
};

// Made on first use and never deleted, so that calls made while the program shuts down still find
// it.
State& TheState() {
    static auto* state = new State;
    return *state;
}

bool Overlaps(const NavMeshData& data, const Carving& carving) {
    // Half the box's diagonal covers it at any yaw: half extents of 3 and 4 with an agent radius
    // of 0.5 reach 5.5. The test may let in a box that just misses the mesh, which costs a little
    // work but no wrong hole.
    const float reach = glm::length(Vec2(carving.halfExtents.x, carving.halfExtents.z)) + data.settings.agentRadius;
    return carving.center.x + reach >= data.min.x && carving.center.x - reach <= data.max.x &&
           carving.center.z + reach >= data.min.z && carving.center.z - reach <= data.max.z &&
           carving.center.y + carving.halfExtents.y >= data.min.y - 1 &&
           carving.center.y - carving.halfExtents.y <= data.max.y + 1;
}

// Rebuilds the tiles that the obstacles changed, all at once.
void Settle(NavMeshData& data) {
    // One update takes in the waiting requests but rebuilds at most one tile, so it is called
    // until the cache reports that nothing is left. The bound on rounds keeps this loop finite.
    bool upToDate = false;
    for (int round = 0; round < 1000 && !upToDate; ++round)
        if (dtStatusFailed(data.tiles->update(0, data.mesh, &upToDate))) break;
}

// Adds one piece to the tile cache, making room in its queue of requests first when it is full.
void AddPiece(NavMeshData& data, const std::function<dtStatus(dtObstacleRef*)>& add, NavMeshObstacle* obstacle) {
    dtObstacleRef ref = 0;
    dtStatus status = add(&ref);
    // A full queue is the one failure worth a second try, since settling empties it. Other
    // failures would only repeat.
    if (dtStatusFailed(status) && dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Settle(data);
        status = add(&ref);
    }
    // Only pieces that the cache accepted are noted, so Take never asks it to remove one that it
    // does not hold.
    if (dtStatusSucceed(status)) data.parts->obstacles[obstacle].push_back(ref);
}

// The hole is wider than the obstacle by the agents' radius, as the mesh keeps them that far from walls. The tile cache
// cuts a box only into the first few tiles that the circle round it touches, so a long box, such as a hedge along a
// map's side, is cut as pieces short enough that each one's circle stays within a few tiles.
void Put(NavMeshData& data, NavMeshObstacle* obstacle, const Carving& carving) {
    if (!Overlaps(data, carving)) return;
    const float radius = data.settings.agentRadius;
    if (!carving.box) {
        // The cache wants the middle of the cylinder's bottom. A centre at height 1 with a half
        // height of 1 gives a foot at 0 and a height of 2.
        const Vec3 foot = carving.center - Vec3(0, carving.halfExtents.y, 0);
        const float width = std::max(carving.halfExtents.x, carving.halfExtents.z) + radius;
        const float height = 2 * carving.halfExtents.y;
        AddPiece(
            data, [&](dtObstacleRef* ref) { return data.tiles->addObstacle(&foot.x, width, height, ref); }, obstacle);
        return;
    }
    const dtTileCacheParams& params = *data.tiles->getParams();
    // The limit is on half a piece's length. With an agent radius of 0.5 the cells are 0.25 and a
    // tile is 12 wide, so it is 4. A box with a half length of 9.5 grows to 10 and is cut in
    // three, each with a half length of 3.33 and with centres at -6.67, 0 and 6.67.
    const float longest = params.width * params.cs / 3;
    const Vec3 half = carving.halfExtents + Vec3(radius, 0, radius);
    const int acrossX = std::max(1, static_cast<int>(std::ceil(half.x / longest)));
    const int acrossZ = std::max(1, static_cast<int>(std::ceil(half.z / longest)));
    const Vec3 piece(half.x / acrossX, half.y, half.z / acrossZ);
    const float cosine = std::cos(carving.yaw), sine = std::sin(carving.yaw);
    for (int i = 0; i < acrossX; ++i)
        for (int j = 0; j < acrossZ; ++j) {
            // From the box's own axes to the world's, turned by its yaw.
            const float x = -half.x + (2 * i + 1) * piece.x, z = -half.z + (2 * j + 1) * piece.z;
            // The signs must match the way the cache turns a box by its yaw, or the pieces would
            // no longer lie end to end. At a quarter turn, a piece at x = 1 goes to z = -1.
            const Vec3 center = carving.center + Vec3(x * cosine + z * sine, 0, -x * sine + z * cosine);
            AddPiece(
                data,
                [&](dtObstacleRef* ref) { return data.tiles->addBoxObstacle(&center.x, &piece.x, carving.yaw, ref); },
                obstacle);
        }
}

// Only queues the removals, so the caller must settle. The result tells whether this mesh had been
// cut by the obstacle at all.
bool Take(NavMeshData& data, NavMeshObstacle* obstacle) {
    const auto found = data.parts->obstacles.find(obstacle);
    if (found == data.parts->obstacles.end()) return false;
    for (const dtObstacleRef ref : found->second)
        if (dtStatusDetail(data.tiles->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
            // The queue was full and this removal was not taken in, so it is asked for again once
            // there is room.
            Settle(data);
            data.tiles->removeObstacle(ref);
        }
    data.parts->obstacles.erase(found);
    return true;
}

}  // namespace

NavMeshData::NavMeshData() : parts(std::make_unique<Parts>()) {}

NavMeshData::~NavMeshData() {
    // The query refers to the mesh, so it goes first. The parts are a member and outlive this
    // body, so the tile cache is gone before the helpers it points to.
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(tiles);
    dtFreeNavMesh(mesh);
}

void NavMeshData::Parts::Process::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                          unsigned short* polyFlags) {
    // Recast's areas count from 1, since 0 is no ground; the mesh's from 0, and each area is one bit of the flags.
    for (int i = 0; i < params->polyCount; ++i) {
        // Area 4 here becomes 3 with flag 8, the bit that a query's area mask tests in Fill. The
        // clamp keeps the shift inside the known areas.
        const int area = std::clamp(polyAreas[i] - 1, 0, NavMesh::kAreaCount - 1);
        polyAreas[i] = static_cast<unsigned char>(area);
        polyFlags[i] = static_cast<unsigned short>(1u << area);
    }
    // Each tile is offered the whole list. Detour keeps only the links that start inside the tile,
    // so none is stored twice.
    params->offMeshConCount = static_cast<int>(links->radii.size());
    if (!params->offMeshConCount) return;
    params->offMeshConVerts = links->points.data();
    params->offMeshConRad = links->radii.data();
    params->offMeshConDir = links->directions.data();
    params->offMeshConAreas = links->areas.data();
    params->offMeshConFlags = links->flags.data();
    params->offMeshConUserID = links->ids.data();
}

int NavMeshData::Parts::Copy::maxCompressedSize(const int bufferSize) {
    // Exact, as compress writes as many bytes as it reads.
    return bufferSize;
}

dtStatus NavMeshData::Parts::Copy::compress(const unsigned char* buffer, const int bufferSize,
                                            unsigned char* compressed, const int maxCompressedSize,
                                            int* compressedSize) {
    // Refuses rather than cutting short, since a layer with missing bytes could not be read back.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::copy_n(buffer, bufferSize, compressed);
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavMeshData::Parts::Copy::decompress(const unsigned char* compressed, const int compressedSize,
                                              unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::copy_n(compressed, compressedSize, buffer);
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

namespace {

// A tile has this many cells a side, and at most this many layers of ground above each other.
constexpr int kTileCells = 48;
// Used both to size the tile cache and to limit what BuildTile adds, so the two stay in step.
// Layers beyond it are left out.
constexpr int kLayersPerTile = 8;
// Long boxes take several each.
constexpr int kMostObstacles = 1024;
constexpr float kCellHeight = 0.1f;

// Values of 1 or less give 1, and 5 gives 8.
int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

// Rounds up: both 5 and 8 give 3.
int Log2(int value) {
    int bits = 0;
    while ((1 << bits) < value) ++bits;
    return bits;
}

// Rasterises one tile's triangles and hands its layers of ground to the tile cache.
void BuildTile(NavMeshData& data, rcContext& context, const NavSource& source, const std::vector<int>& triangles,
               std::vector<unsigned char>& areas, int tileX, int tileZ) {
    const dtTileCacheParams& params = *data.tiles->getParams();
    const float cell = params.cs;
    // The climb is rounded down, the height and radius up, so rounding never lets an agent go
    // where it does not fit. With cells 0.1 high, a climb of 0.45 is 4 cells and a height of 1.95
    // is 20.
    const int climb = static_cast<int>(std::floor(params.walkableClimb / params.ch));
    const int height = static_cast<int>(std::ceil(params.walkableHeight / params.ch));
    const int radius = static_cast<int>(std::ceil(params.walkableRadius / cell));
    // The tile is built with a rim of its neighbours' ground, or erosion would take the tile's
    // edge for a wall and leave a gap at every seam. A radius of 2 cells gives a border of 5 and a
    // side of 58.
    const int border = radius + 3;
    const int side = kTileCells + 2 * border;
    const float tileSize = kTileCells * cell;
    // The window starts one border before the tile and spans the whole mesh in height, so ground
    // at any level of this column is found.
    Vec3 min{params.orig[0] + tileX * tileSize - border * cell, data.min.y,
             params.orig[2] + tileZ * tileSize - border * cell};
    Vec3 max{min.x + side * cell, data.max.y, min.z + side * cell};

    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    // The steps are nested so that any failure falls through to the frees at the end.
    if (rcCreateHeightfield(&context, *solid, side, side, &min.x, &max.x, cell, params.ch)) {
        std::vector<int> indices;
        indices.reserve(triangles.size() * 3);
        std::vector<unsigned char> tileAreas;
        tileAreas.reserve(triangles.size());
        for (const int triangle : triangles) {
            // The indices still point into the full vertex array, which is why it is passed whole
            // below. Only the triangles and their areas are picked out, in the same order.
            indices.insert(indices.end(), source.triangles.begin() + triangle * 3,
                           source.triangles.begin() + triangle * 3 + 3);
            tileAreas.push_back(areas[triangle]);
        }
        // Triangles with area 0 are drawn too: nobody can stand on them, but they still block the
        // way and the headroom.
        rcRasterizeTriangles(&context, source.vertices.data(), static_cast<int>(source.vertices.size() / 3),
                             indices.data(), tileAreas.data(), static_cast<int>(tileAreas.size()), *solid, climb);
        // This must come before the ledge filter: it makes low steps walkable again, and run later
        // it would bring back edges that the ledge filter had ruled out.
        rcFilterLowHangingWalkableObstacles(&context, climb, *solid);
        rcFilterLedgeSpans(&context, height, climb, *solid);
        rcFilterWalkableLowHeightSpans(&context, height, *solid);
        if (rcBuildCompactHeightfield(&context, height, climb, *solid, *compact) &&
            rcErodeWalkableArea(&context, radius, *compact)) {
            // Marked after the erosion, so a volume changes only ground that is left and cannot
            // bring back the strip along the walls. Where volumes overlap, the later one wins.
            for (const NavSource::Volume& volume : source.volumes)
                rcMarkBoxArea(&context, &volume.min.x, &volume.max.x, static_cast<unsigned char>(volume.area),
                              *compact);
            // Ground that lies above other ground, such as a bridge over a road, is split into
            // layers, as a layer holds one height per cell.
            if (rcBuildHeightfieldLayers(&context, *compact, border, height, *layers)) {
                for (int i = 0; i < std::min(layers->nlayers, kLayersPerTile); ++i) {
                    const rcHeightfieldLayer& layer = layers->layers[i];
                    dtTileCacheLayerHeader header{};
                    header.magic = DT_TILECACHE_MAGIC;
                    header.version = DT_TILECACHE_VERSION;
                    header.tx = tileX;
                    // The tile cache calls its second horizontal axis y, which is z here.
                    header.ty = tileZ;
                    header.tlayer = i;
                    std::copy_n(layer.bmin, 3, header.bmin);
                    std::copy_n(layer.bmax, 3, header.bmax);
                    header.width = static_cast<unsigned char>(layer.width);
                    header.height = static_cast<unsigned char>(layer.height);
                    header.minx = static_cast<unsigned char>(layer.minx);
                    header.maxx = static_cast<unsigned char>(layer.maxx);
                    header.miny = static_cast<unsigned char>(layer.miny);
                    header.maxy = static_cast<unsigned char>(layer.maxy);
                    header.hmin = static_cast<unsigned short>(layer.hmin);
                    header.hmax = static_cast<unsigned short>(layer.hmax);
                    unsigned char* bytes = nullptr;
                    int size = 0;
                    if (dtStatusFailed(dtBuildTileCacheLayer(&data.parts->copy, &header, layer.heights, layer.areas,
                                                             layer.cons, &bytes, &size)))
                        continue;
                    // On success the cache owns the bytes and frees them itself, as the flag says.
                    // On failure they are still ours.
                    if (dtStatusFailed(data.tiles->addTile(bytes, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                        dtFree(bytes);
                }
            }
        }
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(compact);
    rcFreeHeightField(solid);
    // Turns the layers just added into polygons at once. No obstacle has been added yet, so this
    // is the uncut mesh.
    data.tiles->buildNavMeshTilesAt(tileX, tileZ, data.mesh);
}

int PolygonCount(const dtNavMesh& mesh) {
    int count = 0;
    // Slots that hold no tile have no header and are skipped.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

}  // namespace

namespace NavWorld {

// Returns null with the reason in problem when any stage fails, and the half-made mesh goes with
// its last pointer. The source needs one area for each triangle, with 0 for no ground.
std::shared_ptr<NavMeshData> Build(const NavSource& source, const NavMeshBuildSettings& settings,
                                   std::string& problem) {
    if (source.triangles.empty()) {
        problem = "there is nothing to build on";
        return nullptr;
    }
    Vec3 min(FLT_MAX), max(-FLT_MAX);
    for (size_t i = 0; i < source.vertices.size(); i += 3) {
        const Vec3 point(source.vertices[i], source.vertices[i + 1], source.vertices[i + 2]);
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    if (source.clip) {
        // The overlap of both boxes. Ground from x = 0 to 10 with a clip from 20 to 30 gives a min
        // of 20 and a max of 10, which the check below refuses.
        min = glm::max(min, source.clip->first);
        max = glm::min(max, source.clip->second);
    }
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) {
        problem = "nothing lies inside its bounds";
        return nullptr;
    }
    // Under a clip, this takes in what hangs just above the box, which decides whether an agent
    // fits on the ground near its top.
    max.y += settings.agentHeight;

    auto data = std::make_shared<NavMeshData>();
    data->settings = settings;
    data->min = min;
    data->max = max;
    // Two cells to the agent's radius, but never finer than 0.1. A radius of 0.5 gives cells of
    // 0.25 and tiles of 12, so ground 40 wide takes 4 tiles.
    const float cell = std::max(settings.agentRadius / 2, 0.1f);
    const float tileSize = kTileCells * cell;
    // At least one tile, even when the geometry has no width along an axis.
    const int tilesX = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / tileSize)));
    const int tilesZ = std::max(1, static_cast<int>(std::ceil((max.z - min.z) / tileSize)));

    // Filled before any tile is built and kept with the mesh, since each later rebuild of a tile
    // reads the links again.
    NavMeshData::Parts::Links& links = data->parts->links;
    for (const NavSource::Link& link : source.links) {
        links.points.insert(links.points.end(),
                            {link.start.x, link.start.y, link.start.z, link.end.x, link.end.y, link.end.z});
        links.radii.push_back(settings.agentRadius);
        links.directions.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        const int area = std::clamp(link.area, 0, NavMesh::kAreaCount - 1);
        links.areas.push_back(static_cast<unsigned char>(area));
        // The same bit per area as process gives polygons, so one area mask governs both. Area 2
        // has flag 4.
        links.flags.push_back(static_cast<unsigned short>(1u << area));
        links.ids.push_back(static_cast<unsigned int>(links.ids.size()));
    }
    data->parts->process.links = &links;

    dtTileCacheParams cacheParams{};
    std::copy_n(&min.x, 3, cacheParams.orig);
    cacheParams.cs = cell;
    cacheParams.ch = kCellHeight;
    cacheParams.width = kTileCells;
    cacheParams.height = kTileCells;
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.agentClimb;
    cacheParams.maxSimplificationError = 1.3f;
    // Each layer counts as a tile of its own.
    cacheParams.maxTiles = tilesX * tilesZ * kLayersPerTile;
    cacheParams.maxObstacles = kMostObstacles;
    data->tiles = dtAllocTileCache();
    if (dtStatusFailed(
            data->tiles->init(&cacheParams, &data->parts->alloc, &data->parts->copy, &data->parts->process))) {
        problem = "its tiles could not be set up";
        return nullptr;
    }

    dtNavMeshParams meshParams{};
    std::copy_n(&min.x, 3, meshParams.orig);
    meshParams.tileWidth = tileSize;
    meshParams.tileHeight = tileSize;
    // Tile and polygon numbers share 22 bits of a polygon reference, and the rest must be left for
    // Detour's own check against stale ones. A grid of 4 by 4 tiles with 8 layers has 128, so 7
    // bits go to tiles and 15 to polygons. The cap of 14 leaves polygons at least 8.
    const int tileBits = std::min(Log2(NextPowerOfTwo(cacheParams.maxTiles)), 14);
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    data->mesh = dtAllocNavMesh();
    data->query = dtAllocNavMeshQuery();
    if (dtStatusFailed(data->mesh->init(&meshParams)) || dtStatusFailed(data->query->init(data->mesh, 4096))) {
        problem = "the mesh could not be set up";
        return nullptr;
    }

    // Steep ground is no ground.
    std::vector<unsigned char> areas = source.areas;
    // Works on a copy of the areas, as it sets those of triangles steeper than the slope to 0.
    rcContext context(false);
    rcClearUnwalkableTriangles(&context, settings.agentSlope, source.vertices.data(),
                               static_cast<int>(source.vertices.size() / 3), source.triangles.data(),
                               static_cast<int>(areas.size()), areas.data());

    // Each tile reads only the triangles that reach into it, its border included.
    const int radiusCells = static_cast<int>(std::ceil(settings.agentRadius / cell));
    // Must equal the border that BuildTile adds, or a tile would miss triangles that lie in its
    // rim.
    const float margin = (radiusCells + 3) * cell;
    std::vector<std::vector<int>> buckets(tilesX * tilesZ);
    for (int triangle = 0; triangle < static_cast<int>(areas.size()); ++triangle) {
        Vec2 low(FLT_MAX), high(-FLT_MAX);
        for (int corner = 0; corner < 3; ++corner) {
            const int vertex = source.triangles[triangle * 3 + corner];
            const Vec2 point(source.vertices[vertex * 3], source.vertices[vertex * 3 + 2]);
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        // The y of these Vec2s is the world's z. With a min of 0, tiles of 12 and a margin of
        // 1.25, a triangle from x = 10 to 11.5 goes to tiles 0 and 1. One that lies wholly outside
        // the bounds gets an empty range and no tile.
        const int x0 = std::max(0, static_cast<int>(std::floor((low.x - margin - min.x) / tileSize)));
        const int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((high.x + margin - min.x) / tileSize)));
        const int z0 = std::max(0, static_cast<int>(std::floor((low.y - margin - min.z) / tileSize)));
        const int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((high.y + margin - min.z) / tileSize)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[z * tilesX + x].push_back(triangle);
    }
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) BuildTile(*data, context, source, buckets[z * tilesX + x], areas, x, z);

    // Tiles without ground are no failure of their own, so only the sum shows that there is
    // nothing to walk on.
    if (!PolygonCount(*data->mesh)) {
        problem = "it found no walkable ground";
        return nullptr;
    }
    return data;
}

// Cuts and settles before it joins the list, so no query finds it without its holes. Must be
// called once per mesh, as nothing here looks for duplicates.
void Add(std::shared_ptr<NavMeshData> data) {
    for (const auto& [obstacle, carving] : TheState().carvings) Put(*data, obstacle, carving);
    Settle(*data);
    TheState().meshes.push_back(std::move(data));
}

// The carvings stay, ready for the mesh that takes its place. Whoever still holds the pointer
// keeps the data alive.
void Remove(const std::shared_ptr<NavMeshData>& data) {
    std::erase(TheState().meshes, data);
}

std::vector<std::shared_ptr<NavMeshData>> Meshes(int agentTypeID) {
    std::vector<std::shared_ptr<NavMeshData>> found;
    for (const auto& data : TheState().meshes)
        if (agentTypeID == NavMesh::kAnyAgentType || data->settings.agentTypeID == agentTypeID) found.push_back(data);
    return found;
}

void Fill(dtQueryFilter& filter, int areaMask) {
    // A polygon passes when its area's bit is in the mask, so a mask of 0 finds nothing. Only the
    // low 16 bits count, as Detour's flags are that wide.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
}

// The reach goes from the point to each side, so the box searched is twice as large.
std::optional<NavPlace> NearestOn(const std::shared_ptr<NavMeshData>& data, Vec3 point, Vec3 reach, int areaMask) {
    dtQueryFilter filter;
    Fill(filter, areaMask);
    NavPlace place{data};
    // Detour reports success with a polygon of 0 when the box holds none, so both must be checked.
    if (dtStatusFailed(data->query->findNearestPoly(&point.x, &reach.x, &filter, &place.poly, &place.point.x)) ||
        !place.poly)
        return std::nullopt;
    place.point.y = HeightAt(*data, place.poly, place.point);
    return place;
}

std::optional<NavPlace> Nearest(Vec3 point, Vec3 reach, const NavMeshQueryFilter& filter) {
    std::optional<NavPlace> best;
    float bestDistance = FLT_MAX;
    for (const auto& data : Meshes(filter.agentTypeID)) {
        const std::optional<NavPlace> place = NearestOn(data, point, reach, filter.areaMask);
        if (!place) continue;
        // Measured after the height was corrected, in all three dimensions. At equal distances the
        // mesh added first wins.
        const float distance = glm::distance(place->point, point);
        if (distance < bestDistance) bestDistance = distance, best = place;
    }
    return best;
}

float HeightAt(const NavMeshData& data, NavPolyRef poly, Vec3 point) {
    float height = point.y;
    // Fails when the point lies outside the polygon seen from above. The nearest point on the
    // polygon then gives the height, and if that fails too, the point keeps its own.
    if (dtStatusFailed(data.query->getPolyHeight(poly, &point.x, &height))) {
        Vec3 closest = point;
        data.query->closestPointOnPoly(poly, &point.x, &closest.x, nullptr);
        height = closest.y;
    }
    return height;
}

int AreaOf(const NavMeshData& data, NavPolyRef poly) {
    unsigned char area = 0;
    // The -1 marks a reference that the mesh does not know.
    return dtStatusSucceed(data.mesh->getPolyArea(poly, &area)) ? area : -1;
}

NavMeshPath PathBetween(const NavPlace& start, Vec3 goal, int areaMask) {
    NavMeshPath path;
    const NavMeshData& data = *start.data;
    const float reach = data.settings.agentHeight;
    // The goal is sought only on the start's mesh, within one agent height. If it is not near that
    // mesh, the path comes back without corners.
    const std::optional<NavPlace> end = NearestOn(start.data, goal, Vec3(reach), areaMask);
    if (!end) return path;
    dtQueryFilter filter;
    Fill(filter, areaMask);
    constexpr int kMostPolys = 1024;
    NavPolyRef polys[kMostPolys];
    int count = 0;
    const dtStatus status =
        data.query->findPath(start.poly, end->poly, &start.point.x, &end->point.x, &filter, polys, &count, kMostPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    Vec3 last = end->point;
    // The search gives the way to the nearest polygon it reached when the goal is cut off or its
    // nodes run out, and a full array ends the list early. Either shows as a last polygon that is
    // not the goal's.
    const bool partial = polys[count - 1] != end->poly || (status & DT_PARTIAL_RESULT);
    // The corners must end on the last polygon reached, so the goal is drawn in to the point of it
    // that lies nearest.
    if (polys[count - 1] != end->poly)
        data.query->closestPointOnPoly(polys[count - 1], &end->point.x, &last.x, nullptr);
    constexpr int kMostCorners = 256;
    Vec3 corners[kMostCorners];
    int cornerCount = 0;
    data.query->findStraightPath(&start.point.x, &last.x, polys, count, &corners[0].x, nullptr, nullptr, &cornerCount,
                                 kMostCorners);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    for (int i = 0; i < cornerCount; ++i) path.corners.Add(corners[i]);
    return path;
}

// True only when an edge stops the line. The hit is filled for a free way as well, but left
// untouched when the query fails.
bool RayAlong(const NavPlace& start, Vec3 target, int areaMask, NavMeshHit& hit) {
    const NavMeshData& data = *start.data;
    dtQueryFilter filter;
    Fill(filter, areaMask);
    constexpr int kMostPolys = 256;
    NavPolyRef polys[kMostPolys];
    int count = 0;
    float t = 0;
    Vec3 normal{0};
    if (dtStatusFailed(data.query->raycast(start.poly, &start.point.x, &target.x, &filter, &t, &normal.x, polys, &count,
                                           kMostPolys)))
        return false;
    const NavPolyRef last = count ? polys[count - 1] : start.poly;
    // Detour gives a huge t when the target is reached, and otherwise the share of the way walked:
    // from x = 0 to 10, a t of 0.4 ends at 4.
    const bool blocked = t <= 1;
    Vec3 end = blocked ? start.point + (target - start.point) * t : target;
    end.y = HeightAt(data, last, end);
    hit.position = end;
    hit.normal = normal;
    // Seen from above, so slopes do not lengthen it.
    hit.distance = glm::distance(Vec2(start.point.x, start.point.z), Vec2(end.x, end.z));
    const int area = AreaOf(data, last);
    hit.mask = area >= 0 ? 1 << area : 0;
    hit.hit = blocked;
    return blocked;
}

// Also moves or reshapes an obstacle that is already carved. The old hole is taken out and the new
// one put in before a single settling, so a tile touched by both is rebuilt once.
void Carve(NavMeshObstacle* obstacle, bool box, Vec3 center, Vec3 halfExtents, float yawRadians) {
    const Carving carving{box, center, halfExtents, yawRadians};
    TheState().carvings[obstacle] = carving;
    for (const auto& data : TheState().meshes) {
        Take(*data, obstacle);
        Put(*data, obstacle, carving);
        Settle(*data);
    }
}

// Handed out by reference for callers to fill and empty. Nothing else here reads it, and like the
// shared state it is never deleted.
std::vector<NavMeshObstacle*>& Obstacles() {
    static auto* obstacles = new std::vector<NavMeshObstacle*>;
    return *obstacles;
}

void Uncarve(NavMeshObstacle* obstacle) {
    // An obstacle that was never carved, or was already taken out, ends here. For others the entry
    // goes first, so meshes added later are not cut by it.
    if (!TheState().carvings.erase(obstacle)) return;
    for (const auto& data : TheState().meshes)
        if (Take(*data, obstacle)) Settle(*data);
}

}  // namespace NavWorld
