/*
 * Waking records the colour and position of the watched widgets; each update compares them with
 * the present ones, stores what differs and counts the widgets that changed.
 */
#include "game/ui/widgets/ui_widget_change_checker.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/widget.h"

COMPONENT(UIWidgetChangeChecker, Component, FIELDS(m_bInChild))

void UIWidgetChangeChecker::OnWake() {
    List<Handle<Widget>> widgets;
    if (m_bInChild) {
        widgets = GetAllInChildren<Widget>(Inactive::Include);
    } else if (const Handle<Widget> own = Get<Widget>()) {
        widgets.Add(own);
    }
    if (widgets.empty()) return;
    // Makes the list non-null even before it has entries; OnUpdate takes a null list to mean that
    // there is nothing to watch.
    m_asInfo = List<WidgetInfo>::Empty();
    for (const Handle<Widget>& widget : widgets) m_asInfo.Add({widget, widget->color, widget->Object()->Position()});
}

void UIWidgetChangeChecker::OnUpdate() {
    if (m_asInfo.IsNull()) return Destroy(Handle<Component>(this));
    m_iChanged = 0;
    for (WidgetInfo& info : m_asInfo) {
        if (!info.widget) continue;
        bool changed = false;
        if (info.widget->color != info.prevColor) {
            info.prevColor = info.widget->color;
            changed = true;
        }
        if (const Vec3 position = info.widget->Object()->Position(); position != info.prevPosition) {
            info.prevPosition = position;
            changed = true;
        }
        // Adds 0 or 1, so a widget that both moved and changed colour counts once.
        m_iChanged += changed;
    }
}
