/*
 * Collects the buttons on waking, inactive ones included, snaps their look in the following update
 * and then destroys itself.
 */
#include "game/ui/widgets/ui_widget_update_color.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"

COMPONENT(UIWidgetUpdateColor, Component)

Handle<UIWidgetUpdateColor> UIWidgetUpdateColor::Regist(Handle<SceneObject> target) {
    return target->GetOrAdd<UIWidgetUpdateColor>();
}

void UIWidgetUpdateColor::OnWake() {
    m_widget = GetAllInChildren<Button>(Inactive::Include);
}

void UIWidgetUpdateColor::OnUpdate() {
    // A button may have gone since waking, so each handle is tested first.
    for (const Handle<Button>& button : m_widget)
        if (button) button->SnapLook();
    Destroy(Handle<Component>(this));
}
