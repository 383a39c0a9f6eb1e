#include "engine/render/mesh_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"

COMPONENT(MeshRenderer, Renderer, FIELDS(mesh))

void MeshRenderer::Draw(DrawList& list, const Material& look) const {
    if (!mesh) return;
    for (const Mesh::Section& section : mesh->Sections())
        list.AddMesh(*mesh, section.slot == 0 ? look : Look(section.slot), Object()->LocalToWorld(), section);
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
