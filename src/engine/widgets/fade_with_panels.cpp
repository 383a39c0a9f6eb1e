#include "engine/widgets/fade_with_panels.h"

#include "engine/base/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget.h"

COMPONENT(FadeWithPanels, Component)

float FadeWithPanels::InheritedAlpha(const SceneObject& object) {
    float alpha = 1;
    for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
        if (const Handle<Panel> panel = at->Get<Panel>()) alpha *= panel->IsEnabled() ? Math::Clamp01(panel->alpha) : 0;
        // As the interface draws them, a widget's own alpha reaches what lies below it.
        if (at != &object)
            if (const Handle<Widget> widget = at->Get<Widget>()) alpha *= Math::Clamp01(widget->color.a);
    }
    return alpha;
}

void FadeWithPanels::OnLateUpdate() {
    const float alpha = InheritedAlpha(*Object());
    // Parts added below later, as a model's are while it loads, take the alpha too.
    const uint64_t tree = SceneObject::TreeVersion();
    if (alpha == m_alpha && tree == m_tree) return;
    m_tree = tree;
    Apply(alpha);
}

void FadeWithPanels::OnDisable() {
    Apply(1);
    m_tree = 0;
}

void FadeWithPanels::Apply(float alpha) {
    m_alpha = alpha;
    for (const Handle<Renderer>& renderer : Object()->GetAllInChildren<Renderer>(Inactive::Include))
        renderer->fade = alpha;
}
