#include "engine/render/mesh_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"

COMPONENT(MeshRenderer, Renderer, FIELDS(mesh))

namespace {

// A polygon of n sides misses its circle by r (1 - cos(pi / n)): with each coarse level's sides that stays under half a
// pixel up to this radius.
constexpr float kCoarseUpToPixels[Mesh::kCoarseLevels] = {14, 6.5f};

// The coarsest level of the mesh whose round parts are small enough on the screen, else the mesh.
const Mesh& Level(const Mesh& mesh, const DrawList& list, const Mat4& toWorld) {
    if (!(mesh.CoarsenedReach(Mesh::kCoarseLevels - 1) > 0)) return mesh;
    const Mat4 toClip = list.WorldToClip() * toWorld;
    const Vec4 centre = toClip * Vec4(mesh.Center(), 1);
    if (!(centre.w > 0)) return mesh;
    // Pixels per unit of the mesh at its middle, along the screen's axes.
    const auto along = [&](int row) { return glm::length(Vec3(toClip[0][row], toClip[1][row], toClip[2][row])); };
    const DrawList::PixelBox& box = list.Viewport();
    const float pixelsPerUnit = std::max(along(0) * box.width, along(1) * box.height) / (2 * centre.w);
    for (int level = Mesh::kCoarseLevels - 1; level >= 0; --level) {
        if (mesh.CoarsenedReach(level) * pixelsPerUnit <= kCoarseUpToPixels[level]) return mesh.Coarse(level);
    }
    return mesh;
}

}  // namespace

void MeshRenderer::Draw(DrawList& list, const Material& look) const {
    if (!mesh) return;
    const Mat4& toWorld = Object()->LocalToWorld();
    const Mesh& drawn = Level(*mesh, list, toWorld);
    for (const Mesh::Section& section : drawn.Sections()) {
        const Material& shown = section.slot == 0 ? look : Look(section.slot);
        const std::span<const Mesh::Chunk> chunks = drawn.Chunks(section);
        if (chunks.empty()) {
            list.AddMesh(drawn, shown, toWorld, section);
            continue;
        }
        // Neighbouring chunks in view are drawn as one run.
        const Mat4 toClip = list.WorldToClip() * toWorld;
        Mesh::Section run{section.slot, 0, 0};
        for (const Mesh::Chunk& chunk : chunks) {
            if (IsOutsideView(toClip, chunk.min, chunk.max)) continue;
            if (run.indexCount > 0 && run.firstIndex + run.indexCount == chunk.firstIndex) {
                run.indexCount += chunk.indexCount;
                continue;
            }
            list.AddMesh(drawn, shown, toWorld, run);
            run.firstIndex = chunk.firstIndex;
            run.indexCount = chunk.indexCount;
        }
        list.AddMesh(drawn, shown, toWorld, run);
    }
}

Bounds MeshRenderer::WorldBounds() const {
    Bounds bounds;
    if (!mesh || mesh->Vertices().empty()) return bounds;
    const Mat4& toWorld = Object()->LocalToWorld();
    const Vec3 low = mesh->Min(), high = mesh->Max();
    for (int corner = 0; corner < 8; ++corner)
        bounds.Encapsulate(Vec3(
            toWorld * Vec4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z, 1)));
    return bounds;
}
