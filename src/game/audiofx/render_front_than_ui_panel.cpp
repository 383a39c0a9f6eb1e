/*
 * Adds the offset to the panel's queue and writes the sum to the materials, but only when it or
 * the scene tree has changed.
 */
#include "game/audiofx/render_front_than_ui_panel.h"

#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"

COMPONENT(RenderFrontThanUIPanel, Component, FIELDS(panel, queueOffset, isChild))

void RenderFrontThanUIPanel::OnLateUpdate() {
    // Looked up again each frame until one is found.
    if (!panel) panel = GetInParents<Panel>();
    if (!panel) return;
    const int queue = panel->RenderQueue() + queueOffset;
    // Parts that are added below later, as a model's are while it loads, take the queue too.
    const uint64_t tree = SceneObject::TreeVersion();
    if (queue == m_renderq && tree == m_tree) return;
    // Stored before the call, since UpdateRenderQueue reads the queue from here at every level of
    // its descent.
    m_renderq = queue;
    m_tree = tree;
    UpdateRenderQueue(Object());
}

void RenderFrontThanUIPanel::UpdateRenderQueue(Handle<SceneObject> target) {
    if (const Handle<Renderer> renderer = target->Get<Renderer>())
        for (int slot = 0; slot < renderer->MaterialCount(); ++slot)
            renderer->OwnMaterial(slot)->renderQueue = m_renderq;
    if (!isChild) return;
    for (const Handle<SceneObject>& child : target->Children()) UpdateRenderQueue(child);
}
