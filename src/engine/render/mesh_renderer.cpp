#include "engine/render/mesh_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"

COMPONENT(MeshRenderer, Renderer, FIELDS(mesh))

void MeshRenderer::Draw(DrawList& list, const Material& look) const {
    if (!mesh) return;
    const Mat4& toWorld = Object()->LocalToWorld();
    for (const Mesh::Section& section : mesh->Sections()) {
        const Material& shown = section.slot == 0 ? look : Look(section.slot);
        const std::span<const Mesh::Chunk> chunks = mesh->Chunks(section);
        if (chunks.empty()) {
            list.AddMesh(*mesh, shown, toWorld, section);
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
            list.AddMesh(*mesh, shown, toWorld, run);
            run.firstIndex = chunk.firstIndex;
            run.indexCount = chunk.indexCount;
        }
        list.AddMesh(*mesh, shown, toWorld, run);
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
