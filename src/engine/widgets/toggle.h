// Toggle: a check box, a radio button or a tab. In a group other than 0, switching one on switches the others off, and
// a tap cannot switch the last one off.
#pragma once

#include "engine/base/handler_list.h"
#include "engine/scene/component.h"
#include "engine/widgets/touch_listener.h"

enum class Notify { No, Yes };

class Toggle : public Component, public TouchListener {
public:
    int group = 0;
    // Shown while it is on.
    Handle<SceneObject> mark;
    // Fires only when the value changes: in a group, first for the one that goes off.
    HandlerList<> onChange;

    // The toggle whose change is being handled.
    static Handle<Toggle> Current();
    // The one of that group that is on and active, if any.
    static Handle<Toggle> ActiveInGroup(int group);

    bool Value() const { return value; }
    void SetValue(bool on, Notify notify = Notify::Yes);

protected:
    void OnWake() override { ShowValue(); }

private:
    void OnClick() override;
    List<Handle<Toggle>> Rivals() const;
    void ShowValue();

    bool value = false;
};

// Shows and hides objects as the Toggle on its object changes, silently or not.
class ToggledObjects : public Component {
public:
    List<Handle<SceneObject>> activate;
    List<Handle<SceneObject>> deactivate;

    // Does nothing while the component is disabled.
    void Apply(bool on);
};
