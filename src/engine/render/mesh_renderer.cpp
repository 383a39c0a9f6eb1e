#include "engine/render/mesh_renderer.h"

#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"

COMPONENT(MeshRenderer, Renderer, FIELDS(mesh))

void MeshRenderer::Draw(DrawList& list, const Material& look) const {
    if (mesh) list.AddMesh(*mesh, look, Object()->LocalToWorld());
}
