/*
 * Switches components on and off, runs their routines and delayed calls, and destroys or clones
 * them. Routines go through Prepare and then Begin; those from StartRoutine are also listed in
 * m_routines, which StopAllRoutines works through.
 */
#include "engine/scene/component.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace {

Routine Delay(float seconds, Callback<> callback) {
    co_await WaitSeconds{seconds};
    callback();
}

// The component of `copy` that was cloned from `source`.
Component* Counterpart(const Component& source, const SceneObject& copy) {
    const auto sameType = [&](const Component* other) { return typeid(*other) == typeid(source); };
    // Counts siblings of exactly the source's type ahead of it, except those being destroyed, so
    // the match relies on the copy not holding these. With two ahead, one of them being destroyed,
    // position is 1 and the copy's second of that type is taken.
    int position = 0;
    for (const Component* sibling : source.Object()->ComponentPointers()) {
        if (sibling == &source) break;
        position += sameType(sibling) && !sibling->IsBeingDestroyed();
    }
    for (Component* candidate : copy.ComponentPointers())
        if (sameType(candidate) && position-- == 0) return candidate;
    return nullptr;
}

}  // namespace

void Component::SetEnabled(bool enabled) {
    // exchange gives the old value, so setting the same value again refreshes nothing.
    if (std::exchange(m_enabled, enabled) != enabled && m_object) World::Refresh(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsBeingDestroyed() || !m_object->IsActiveInHierarchy()) return nullptr;
    std::erase_if(m_routines, [](const RoutineHandle& running) { return !running; });
    // Listed before its first step, which may already stop all routines or deactivate the object.
    const RoutineHandle running = m_routines.emplace_back(RunningRoutine::Prepare(this, std::move(routine)));
    // running is a copy of the handle, so it outlasts a first step that clears or grows
    // m_routines.
    running->Begin();
    return running;
}

void Component::StopRoutine(RoutineHandle routine) {
    if (routine) routine->Stop();
}

void Component::StopAllRoutines() {
    for (const RoutineHandle& routine : m_routines) StopRoutine(routine);
    m_routines.clear();
}

RoutineHandle Component::CallLater(float seconds, Callback<> callback) {
    if (IsBeingDestroyed()) return nullptr;
    // Not listed in m_routines, so StopAllRoutines does not reach it.
    const RoutineHandle running = RunningRoutine::Prepare(this, Delay(seconds, std::move(callback)));
    running->Begin();
    return running;
}

void Destroy(Handle<Component> component) {
    if (component) World::Doom(component.Get());
}

void DestroyImmediate(Handle<Component> component) {
    if (component) World::Remove(component.Get());
}

Handle<Component> InstantiateComponent(Handle<Component> source, Handle<SceneObject> parent) {
    const Handle<SceneObject> copy = source ? Instantiate(source->Object(), parent) : nullptr;
    return copy && source ? Counterpart(*source, *copy) : nullptr;
}
