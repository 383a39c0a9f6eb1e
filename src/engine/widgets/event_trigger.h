// EventTrigger: turns the touches on its object into handler lists, for templates and for code that listens to an
// object other than its own. UiCamera::CurrentTouch() has the position and the drag's delta.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"
#include "engine/widgets/touch_listener.h"

class EventTrigger : public Component, public TouchListener {
public:
    HandlerList<> onPress, onRelease, onClick;
    HandlerList<> onDragStart, onDrag, onDragEnd;
    HandlerList<> onSelect, onDeselect;

private:
    void OnPress(bool pressed) override { (pressed ? onPress : onRelease).Fire(); }
    void OnClick() override { onClick.Fire(); }
    void OnDragStart() override { onDragStart.Fire(); }
    void OnDrag(Vec2) override { onDrag.Fire(); }
    void OnDragEnd() override { onDragEnd.Fire(); }
    void OnSelect(bool selected) override { (selected ? onSelect : onDeselect).Fire(); }
};
