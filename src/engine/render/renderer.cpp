#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/component_type.h"

COMPONENT(Renderer, Component, FIELDS(material))

namespace {

List<Handle<Renderer>> g_renderers;

}  // namespace

void Renderer::OnEnable() {
    g_renderers.Add(this);
}
void Renderer::OnDisable() {
    g_renderers.Remove(this);
}

void Renderer::DrawAll(DrawList& list) {
    const int mask = list.GetCamera().CullingMask();
    for (const Handle<Renderer>& renderer : g_renderers) {
        if (!(mask & LayerBit(renderer->Object()->Layer()))) continue;
        renderer->Draw(list, renderer->material ? *renderer->material : renderer->PlainMaterial());
    }
}

const Ref<Material>& Renderer::OwnMaterial() {
    if (!material || material != m_ownCopy)
        material = m_ownCopy = MakeRef<Material>(material ? *material : PlainMaterial());
    return material;
}

const Material& Renderer::PlainMaterial() const {
    static const Material plain;
    return plain;
}
