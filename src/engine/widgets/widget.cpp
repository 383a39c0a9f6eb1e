/*
 * Works out how visible a widget is by walking up its parents on demand, apart from the list that
 * UiTree keeps.
 */
#include "engine/widgets/widget.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/ui_tree.h"

COMPONENT(Widget, UiRect, FIELDS(color, depth, touchPadding, touchBelow))

float Widget::FinalAlpha() const {
    float alpha = 1;
    for (Handle<SceneObject> object = Object(); object; object = object->Parent()) {
        if (const Handle<Panel> panel = object->Get<Panel>()) alpha *= panel->IsEnabled() ? panel->alpha : 0;
        // An object can hold several widgets, so on its own object this one is taken directly; Get
        // might find another.
        const Handle<Widget> widget = object == Object() ? const_cast<Widget*>(this) : object->Get<Widget>();
        if (widget) alpha *= widget->color.a;
    }
    return alpha;
}

bool Widget::IsVisible() const {
    // The cheap tests come first; after them one clipping panel that misses the widget's box is
    // enough to hide it.
    if (!IsActiveAndEnabled() || FinalAlpha() < UiTree::kFadedOut) return false;
    const Rect box = BoxAround(LocalRect(), Object()->LocalToWorld());
    for (Handle<SceneObject> object = Object(); object; object = object->Parent()) {
        const Handle<Panel> panel = object->Get<Panel>();
        if (panel && panel->clip && !UiTree::Overlap(box, BoxAround(panel->ViewRect(), object->LocalToWorld())))
            return false;
    }
    return true;
}

Handle<Panel> Widget::GetPanel() const {
    return GetInParents<Panel>(Inactive::Include);
}
