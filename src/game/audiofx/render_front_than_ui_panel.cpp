#include "game/audiofx/render_front_than_ui_panel.h"

#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"

COMPONENT(RenderFrontThanUIPanel, Component, FIELDS(panel, queueOffset, isChild))

void RenderFrontThanUIPanel::OnLateUpdate() {
    if (!panel) panel = GetInParents<Panel>();
    if (!panel) return;
    const int queue = panel->RenderQueue() + queueOffset;
    if (queue == m_renderq) return;
    m_renderq = queue;
    UpdateRenderQueue(Object());
}

void RenderFrontThanUIPanel::UpdateRenderQueue(Handle<SceneObject> target) {
    if (const Handle<Renderer> renderer = target->Get<Renderer>()) renderer->OwnMaterial()->renderQueue = m_renderq;
    if (!isChild) return;
    for (const Handle<SceneObject>& child : target->Children()) UpdateRenderQueue(child);
}
