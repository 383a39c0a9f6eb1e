/*
 * Flips on/off values and passes the result to marks, linked objects and handlers. Taps and code
 * both go through SetValue, which stores the value, switches the group's rivals off, refreshes
 * what is shown and then fires onChange. The toggle whose handlers are running is kept in a static
 * that nested changes save and put back.
 */
#include "engine/widgets/toggle.h"

#include "engine/scene/component_type.h"

COMPONENT(Toggle, Component, FIELDS(value, group, mark, onChange))
COMPONENT(ToggledObjects, Component, FIELDS(activate, deactivate))

namespace {

Handle<Toggle> s_current;

}  // namespace

Handle<Toggle> Toggle::Current() {
    return s_current;
}

Handle<Toggle> Toggle::ActiveInGroup(int group) {
    return SceneObject::FindAll<Toggle>().Find(
        [&](Handle<Toggle> toggle) { return toggle->group == group && toggle->value; });
}

void Toggle::SetValue(bool on, Notify notify) {
    if (value == on) return;
    value = on;
    // The value is stored first, so handlers of the rivals going off already find this toggle on.
    if (on)
        for (const Handle<Toggle> rival : Rivals())
            if (rival) rival->SetValue(false, notify);
    ShowValue();
    if (notify == Notify::No) return;
    const Handle<Toggle> outer = std::exchange(s_current, this);
    onChange.Fire();
    s_current = outer;
}

void Toggle::OnClick() {
    if (group == 0 || !value) SetValue(!value);
}

// Screens use the same group numbers, so a group is made of the toggles that are shown together: the active ones, or
// for a hidden toggle those that would appear with it. Siblings always belong to it.
List<Handle<Toggle>> Toggle::Rivals() const {
    if (group == 0) return {};
    Handle<SceneObject> top = Object();
    while (top->Parent() && !top->Parent()->IsActiveInHierarchy()) top = top->Parent();
    // With just the object itself switched off, the climb ends where it began and the active
    // toggles are its rivals.
    const bool hidden = !top->IsActiveInHierarchy() && top != Object();
    List<Handle<Toggle>> toggles =
        hidden ? top->GetAllInChildren<Toggle>(Inactive::Include) : SceneObject::FindAll<Toggle>();
    if (const Handle<SceneObject> parent = Object()->Parent())
        for (const SceneObject* sibling : parent->ChildPointers()) toggles.AddRange(sibling->GetAll<Toggle>());
    // A sibling may be listed twice; the second SetValue(false) returns at once.
    return toggles.FindAll([&](Handle<Toggle> toggle) { return toggle.Get() != this && toggle->group == group; });
}

void Toggle::ShowValue() {
    if (mark) mark->SetActive(value);
    for (const Handle<ToggledObjects> linked : Object()->GetAll<ToggledObjects>()) linked->Apply(value);
}

void ToggledObjects::Apply(bool on) {
    if (!IsEnabled()) return;
    for (const Handle<SceneObject> object : activate)
        if (object) object->SetActive(on);
    // Runs second, so an object in both lists ends up as !on.
    for (const Handle<SceneObject> object : deactivate)
        if (object) object->SetActive(!on);
}
