// A model assembled from primitive shapes. Light and shade are baked into its vertex colours, so that it looks
// solid without any lamp. It is a content file of its own, or written in place:
//
//   MeshRenderer:
//     mesh:
//       parts:
//         - {shape: Box, at: [0, 0.8, 0], size: [3, 0.1, 1], color: "#8a5a34"}
//         - {shape: Cylinder, at: [-1.3, 0.4, 0], size: [0.2, 0.8, 0.2], color: "#6a4424", count: 2, step: [2.6, 0, 0]}
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/render/surface.h"

// Each fills a box of `size` around `at`. Round shapes stand along y. Plane and Disc lie flat and face up; Quad
// stands and faces -z, towards a camera that is not turned. Wedge is a roof whose ridge runs along z.
NAMED_ENUM(MeshShape, Box, Sphere, Dome, Cylinder, Cone, Capsule, Torus, Wedge, Plane, Disc, Quad, Lathe)

// How the indices are read: three to a triangle, or two to a line one pixel wide.
NAMED_ENUM(MeshTopology, Triangles, Lines)

struct MeshPart {
    MeshShape shape = MeshShape::Box;
    Vec3 at{0};
    Vec3 size{1};
    Vec3 rotate{0};
    Color color;
    Color fadeTo =
        Color::Clear();      // unless clear: the colour at the top (of a flat shape: at the far edge, or the rim)
    float shade = 1;         // 0 for what glows
    int sides = 20;          // of a round shape; up to 8 it has flat faces
    float taper = 1;         // Box, Cylinder: the width of the top over that of the bottom
    float thickness = 0.2f;  // Torus: of the tube, as a share of the whole width
    List<Vec2> profile;      // Lathe: [radius, y] from the bottom up, scaled by `size`
    // Copies: each is moved by `step`, and swung by `orbit` degrees about the model's y axis. With `rows`, the
    // whole run is repeated along `rowStep`.
    int count = 1;
    Vec3 step{0};
    float orbit = 0;
    int rows = 1;
    Vec3 rowStep{0};
    bool mirror = false;  // also its mirror image across x = 0
    List<Color> colors;   // if given, the copies take these in turn
    // The renderer's material that draws it: 0 for the first.
    int slot = 0;

    FIELDS(shape, at, size, rotate, color, fadeTo, shade, sides, taper, thickness, profile, count, step, orbit, rows,
           rowStep, mirror, colors, slot)
};

class Mesh : public Asset {
public:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Pixel color;
    };

    // Built from the parts when first asked for; later changes to the parts do not show.
    // Triangles are clockwise as seen from outside.
    std::span<const Vertex> Vertices() const { return Built().vertices; }
    std::span<const std::uint32_t> Indices() const { return Built().indices; }
    // Each place where vertices lie, once: a corner's vertices repeat it for every face that meets there, each with
    // that face's shading. Found when first asked for.
    std::span<const Vec3> Corners() const;
    Vec3 Min() const { return Built().min; }
    Vec3 Max() const { return Built().max; }
    Vec3 Center() const { return (Min() + Max()) / 2.0f; }

    // The runs of Indices() that each material slot draws, in rising slot order; slots without parts have none.
    struct Section {
        int slot;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        // The section's chunks, if it is large enough to have them.
        std::uint32_t firstChunk = 0;
        std::uint32_t chunkCount = 0;
    };
    std::span<const Section> Sections() const { return Built().sections; }

    // A large section is cut into neighbouring runs of triangles, each with its bounds, so that a camera that sees
    // a corner of a large area draws only that corner. Triangles too large for one cell come first, and each run keeps
    // the parts' order.
    struct Chunk {
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        Vec3 min, max;
    };
    static constexpr std::size_t kChunkedTriangles = 4096;
    std::span<const Chunk> Chunks(const Section& section) const {
        return std::span<const Chunk>(Built().chunks).subspan(section.firstChunk, section.chunkCount);
    }

    // The same parts with their round shapes turned in fewer steps, kCoarseSides[level] at most, and shaded as smoothly
    // as with their own, for a model so small on the screen that the difference stays under half a pixel; the mesh
    // itself when none of its parts has more. Built when first asked for.
    static constexpr int kCoarseLevels = 2;
    static constexpr int kCoarseSides[kCoarseLevels] = {12, 8};
    const Mesh& Coarse(int level = 0) const;
    // The half width of the largest part that Coarse(level) draws with fewer sides, in the mesh's units; 0 for none.
    float CoarsenedReach(int level = 0) const { return Built().coarsenedReach[level]; }

    // Geometry made at run time in place of the parts, such as a grid of lines. An index past the vertices is a logged
    // problem and leaves the mesh empty; a line's lone last index is left out. Each call counts as a change.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices,
                     MeshTopology topology = MeshTopology::Triangles);
    MeshTopology Topology() const { return m_topology; }
    // New with every change of the geometry, and never the same for two meshes, for whoever keeps a picture of it.
    std::uint64_t Version() const { return m_version; }

    // The same parts with their light baked from `towards`, in the mesh's own space, for a model shown from a side
    // that its own light leaves in shade. Geometry made at run time is not kept.
    Ref<Mesh> LitFrom(Vec3 towards) const;

    List<MeshPart> parts;
    Vec3 light{-0.45f, 0.8f, -0.55f};  // towards the baked light
    FIELDS(parts, light)

    // For the device.
    mutable DeviceObject vertexBuffer{DeviceObject::Kind::Buffer};
    mutable DeviceObject indexBuffer{DeviceObject::Kind::Buffer};

private:
    struct Geometry {
        bool isBuilt = false;
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        Vec3 min{0}, max{0};
        std::vector<Section> sections;
        std::vector<Chunk> chunks;
        std::array<float, kCoarseLevels> coarsenedReach{};
        std::optional<std::vector<Vec3>> corners;
    };
    const Geometry& Built() const;

    mutable Geometry m_geometry;
    mutable std::array<std::shared_ptr<const Mesh>, kCoarseLevels> m_coarse;
    // Of a coarse level: the sides each part had, whose shading it keeps.
    std::vector<int> m_ownSides;
    static std::uint64_t NewVersion();

    MeshTopology m_topology = MeshTopology::Triangles;
    std::uint64_t m_version = NewVersion();
};
