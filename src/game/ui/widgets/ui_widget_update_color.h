// UIWidgetUpdateColor: gives every button below an object the look of its state at once, without easing, in the next
// update. It then removes itself.
#pragma once

#include "engine/scene/component.h"

class Button;

class UIWidgetUpdateColor : public Component {
public:
    static Handle<UIWidgetUpdateColor> Regist(Handle<SceneObject> target);

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    List<Handle<Button>> m_widget;
};
