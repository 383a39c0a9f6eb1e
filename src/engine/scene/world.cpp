/*
 * Keeps the tree of live objects and takes components through their life: wake, enable, start,
 * frame hooks, disable and destroy. NewObject, Adopt, Clone and Move only change the structure;
 * Refresh must follow to work out the active flags and run Wake and Switch. Destruction has three
 * stages: Doom switches off and queues, Remove calls OnDestroy and empties handles, and
 * FreeRemoved deletes. Since memory goes only in that last stage, raw pointers held while hooks
 * run stay valid. Everything shares one State without a lock.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/copy.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scenes.h"

namespace {

// A component of the update list, with the per-frame hooks that its class has, so that the frame passes over the
// others without reaching into them.
struct Listed {
    Component* component;
    // A mask of ComponentType bits, tested by RunHook before it touches the component.
    uint8_t frameHooks;
};

struct State {
    std::vector<SceneObject*> roots;
    std::vector<Listed> updated;  // may hold switched-off ones until the frame ends
    // Since the list was last tidied: something was added to it, switched off, or kept across scenes or no longer.
    bool updatedChanged = false;
    // Handles, so a component destroyed before its start is skipped. May hold one twice if it was
    // switched off and on again.
    std::vector<Handle<Component>> unstarted;
    std::vector<Handle<SceneObject>> doomedObjects;
    std::vector<Handle<Component>> doomedComponents;
    // Untracked and detached, but still allocated until FreeRemoved, because hooks further up the
    // call stack may hold pointers to them.
    std::vector<std::unique_ptr<Tracked>> removed;
    // Handles own nothing; this keeps loaded templates reachable for leak checkers.
    std::vector<SceneObject*> templates;
    // Doomed at the next CloseAllScenes.
    std::vector<Handle<SceneObject>> orphans;
    uint64_t treeVersion = 1;
};

// Never destroyed, so it can still be used while static objects are torn down at exit.
State& TheState() {
    static auto* state = new State;
    return *state;
}

// Logs a std::exception from the work and goes on, so one failing hook does not keep the others
// from running. The work may have destroyed its own component; the object is therefore reached
// through a handle, and the component is still allocated.
template <class Work>
void Guarded(Component* component, Work work) {
    try {
        work();
    } catch (const std::exception& error) {
        const Handle<SceneObject> object = component->Object();
        Log::Fault(fmt::format("{} on {}: {}", ReadableTypeName(typeid(*component)),
                               object ? object->Path() : "a destroyed object", error.what()));
    }
}

void Call(Component* component, World::Hook hook) {
    Guarded(component, [&] { (component->*hook)(); });
}

// Parents come before their children, which Clone relies on.
void CollectObjects(SceneObject* object, std::vector<SceneObject*>& objects) {
    objects.push_back(object);
    for (SceneObject* child : object->ChildPointers()) CollectObjects(child, objects);
}

std::vector<SceneObject*> Subtree(SceneObject* root) {
    std::vector<SceneObject*> objects;
    CollectObjects(root, objects);
    return objects;
}

std::vector<Component*> ComponentsOf(const std::vector<SceneObject*>& objects) {
    std::vector<Component*> components;
    for (const SceneObject* object : objects)
        components.insert(components.end(), object->ComponentPointers().begin(), object->ComponentPointers().end());
    return components;
}

// Goes up the base types too, since each type lists only its own fields.
void CopyFields(Component* to, Component* from, const Remap& remap) {
    for (const ComponentType* type = ComponentType::Of(*from); type; type = type->Base())
        for (const ComponentField& field : type->ownFields)
            CopyValue(field.type(), field.in(to), field.in(from), remap);
}

}  // namespace

// Runs no hooks. Layer, template and kept flags come from the parent, so they start out the same
// as the parent's.
SceneObject* World::NewObject(std::string name, SceneObject* parent) {
    auto* object = new SceneObject;
    object->m_name = std::move(name);
    if (parent) {
        object->m_layer = parent->m_layer;
        object->m_template = parent->m_template;
        object->m_kept = parent->m_kept;
    }
    Link(object, parent);
    return object;
}

SceneObject* World::NewTemplateRoot(std::string name) {
    auto* object = new SceneObject;
    object->m_name = std::move(name);
    // Has to be set before Link, which picks the list of templates or of roots by it.
    object->m_template = true;
    Link(object, nullptr);
    return object;
}

// The object's component list takes over ownership until Bury hands the component to the removed
// list. Nothing wakes until a Refresh.
Component* World::Adopt(SceneObject* object, std::unique_ptr<Component> component) {
    component->m_object = object;
    object->m_components.Add(component.release());
    TouchTree();
    return object->m_components.back();
}

// Copies a subtree in two passes: first all objects and components, then the fields. The scene
// name and the template and kept flags are not taken from the source. No hook runs, so the caller
// must refresh the result.
SceneObject* World::Clone(SceneObject* source, SceneObject* parent) {
    std::unordered_map<Tracked*, Tracked*> copies;
    std::vector<std::pair<Component*, Component*>> components;
    // Listed beforehand, because the parent may lie inside the source.
    for (SceneObject* from : Subtree(source)) {
        SceneObject* to =
            NewObject(from->m_name, from == source ? parent : static_cast<SceneObject*>(copies[from->m_parent]));
        to->m_tag = from->m_tag;
        to->m_layer = from->m_layer;
        to->m_active = from->m_active;
        to->m_position = from->m_position;
        to->m_rotation = from->m_rotation;
        to->m_scale = from->m_scale;
        copies[from] = to;
        for (Component* component : from->m_components) {
            // A component doomed on its own is left out. If the whole object is doomed, all its
            // components are marked as well, and they are still copied.
            if (component->IsBeingDestroyed() && !from->IsBeingDestroyed()) continue;
            const ComponentType* type = ComponentType::Of(*component);
            if (!type || !type->create) {
                Log::Fault(ReadableTypeName(typeid(*component)) + " cannot be cloned: it is not registered");
                continue;
            }
            Component* copy = Adopt(to, type->create());
            copy->m_enabled = component->m_enabled;
            copies[component] = copy;
            components.emplace_back(copy, component);
        }
    }
    // References to something inside the source are turned to its copy; those that lead outside
    // stay as they are.
    const Remap remap = [&](Tracked* target) {
        const auto found = copies.find(target);
        return found == copies.end() ? target : found->second;
    };
    // Only now does each copy exist, so a field may refer to an object that comes later in the
    // tree.
    for (const auto& [to, from] : components) CopyFields(to, from, remap);
    return static_cast<SceneObject*>(copies[source]);
}

const std::vector<SceneObject*>& World::Roots() {
    return TheState().roots;
}

// Appends as the last sibling. An object that is already linked must be unlinked first, or it
// would stand in two lists.
void World::Link(SceneObject* object, SceneObject* parent) {
    object->m_parent = parent;
    (parent ? parent->m_children : object->m_template ? TheState().templates : TheState().roots).push_back(object);
    TouchTree();
}

// Leaves m_parent as it was, so a doomed object still knows its parent. A second call finds
// nothing to erase and does no harm.
void World::Unlink(SceneObject* object) {
    SceneObject* parent = object->m_parent;
    std::erase(parent ? parent->m_children : object->m_template ? TheState().templates : TheState().roots, object);
    TouchTree();
}

// The parent must not lie inside the object, as that would make a cycle that CollectObjects never
// leaves. An object moved to the root keeps its kept flag. Active flags are left to a later
// Refresh.
void World::Move(SceneObject* object, SceneObject* parent) {
    Unlink(object);
    Link(object, parent);
    if (parent) SetKept(object, parent->m_kept);
    object->InvalidatePose();
}

void World::PlaceAmongSiblings(SceneObject* object, int index) {
    std::vector<SceneObject*>& siblings = object->m_parent ? object->m_parent->m_children : TheState().roots;
    // Taken out before the index is applied: moving A in [A, B, C] to 2 leaves [B, C] and gives
    // [B, C, A]. Too large or negative indices are clamped. Objects that are not in the list, such
    // as doomed ones, are left alone.
    if (!std::erase(siblings, object)) return;
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), object);
    TouchTree();
}

void World::SetKept(SceneObject* object, bool kept) {
    // The root's flag stands for the whole subtree, because NewObject and Move give children the
    // flag of their parent.
    if (object->m_kept == kept) return;
    for (SceneObject* each : Subtree(object)) each->m_kept = kept;
    TheState().updatedChanged = true;
}

void World::NotifyParentChanged(SceneObject* object) {
    // The list is a snapshot, so hooks may change the tree; the test skips what an earlier hook
    // doomed.
    for (Component* component : ComponentsOf(Subtree(object)))
        if (!component->IsBeingDestroyed()) Call(component, &Component::OnParentChanged);
}

// An object is active only if it and all its ancestors are. Where the flag does not change the
// walk stops, since nothing below can change through it. Affected components are collected rather
// than called, so that hooks run only once the flags of the whole subtree are right.
void World::UpdateActiveFlags(SceneObject* object, std::vector<Component*>& affected) {
    const bool active = object->m_active && !object->m_template && !object->IsBeingDestroyed() &&
                        (!object->m_parent || object->m_parent->m_activeInHierarchy);
    if (active == object->m_activeInHierarchy) return;
    object->m_activeInHierarchy = active;
    for (Component* component : object->m_components) {
        if (!active) component->StopAllRoutines();
        affected.push_back(component);
    }
    for (SceneObject* child : object->m_children) UpdateActiveFlags(child, affected);
}

// Hooks may switch or destroy anything, so each step looks at the component's state afresh.
void World::Refresh(const std::vector<SceneObject*>& objects) {
    TouchTree();
    std::vector<Component*> affected;
    for (SceneObject* object : objects) UpdateActiveFlags(object, affected);
    // Two loops, so each component here gets its OnWake before the first OnEnable and can find its
    // neighbours prepared.
    for (Component* component : affected) Wake(component);
    for (Component* component : affected) Switch(component);
}

void World::Refresh(Component* component) {
    TouchTree();
    Wake(component);
    Switch(component);
}

// Happens once in a life, and to disabled components as well if their object is active.
void World::Wake(Component* component) {
    if (component->m_woken || component->IsBeingDestroyed() || !component->m_object->m_activeInHierarchy) return;
    // Set before the hook, so that a Refresh from within OnWake does not wake it again.
    component->m_woken = true;
    Call(component, &Component::OnWake);
}

// Compares the wanted state with m_running and calls a hook only on a change. The new state is
// stored first, so a hook that switches the component again is handled as a change of its own.
void World::Switch(Component* component) {
    const bool running = component->m_woken && component->IsActiveAndEnabled();
    if (running == component->m_running) return;
    component->m_running = running;
    TheState().updatedChanged = true;
    // An entry stays listed until FreeRemoved tidies up. Off and on again within a frame thus
    // reuses it instead of adding a second, which would run each hook twice.
    if (running && !std::exchange(component->m_listed, true)) {
        const ComponentType* type = ComponentType::Of(*component);
        // Without a registered type its hooks are unknown, so it is given all of them.
        const uint8_t hooks = type ? type->frameHooks : uint8_t{ComponentType::kEveryFrameHook};
        TheState().updated.push_back({component, hooks});
    }
    if (running && !component->m_started) TheState().unstarted.push_back(component);
    Call(component, running ? &Component::OnEnable : &Component::OnDisable);
}

void World::Doom(SceneObject* object) {
    if (object->IsBeingDestroyed()) return;
    const std::vector<SceneObject*> objects = Subtree(object);
    // The whole subtree is marked before any hook runs, so none of it can be woken by one. Dooming
    // it again does nothing.
    for (SceneObject* each : objects) each->MarkBeingDestroyed();
    for (Component* component : ComponentsOf(objects)) component->MarkBeingDestroyed();
    Unlink(object);
    TheState().doomedObjects.push_back(object);
    Refresh({object});
}

void World::Doom(Component* component) {
    if (component->IsBeingDestroyed()) return;
    component->MarkBeingDestroyed();
    component->StopAllRoutines();
    TheState().doomedComponents.push_back(component);
    Refresh(component);
}

// Ends an object at once. It may be entered again from its own hooks, and m_removed lets only the
// first call go on.
void World::Remove(SceneObject* object) {
    Doom(object);
    if (std::exchange(object->m_removed, true)) return;
    // Doom returns early for a child of a doomed object, which is then still linked to its parent.
    // Left there, it would be walked again with the parent.
    Unlink(object);
    // All hooks run before any handle goes empty, so that they can still reach their neighbours.
    for (Component* component : ComponentsOf(Subtree(object))) {
        // Makes OnDisable come before OnDestroy even when a hook called Remove while the Refresh
        // in Doom was still under way.
        Switch(component);
        if (!std::exchange(component->m_removed, true) && component->m_woken) Call(component, &Component::OnDestroy);
    }
    if (!Handle<SceneObject>(object)) return;  // a hook removed an ancestor, and this object with it
    // Collected afresh, because the hooks above may have added or removed objects.
    const std::vector<SceneObject*> objects = Subtree(object);
    for (Component* component : ComponentsOf(objects)) Bury(component);
    for (SceneObject* each : objects) {
        each->m_removed = true;
        each->MarkBeingDestroyed();
        each->Untrack();
        TheState().removed.emplace_back(each);
    }
}

void World::Remove(Component* component) {
    Doom(component);
    if (std::exchange(component->m_removed, true)) return;
    if (component->m_woken) Call(component, &Component::OnDestroy);
    component->m_object->m_components.Remove(component);
    Bury(component);
    TouchTree();
}

void World::Bury(Component* component) {
    // An empty handle means it was buried already. Going on would put it in the removed list twice
    // and delete it twice.
    if (!Handle<Component>(component)) return;
    component->m_removed = true;
    component->m_running = false;
    TheState().updatedChanged = true;
    component->MarkBeingDestroyed();
    component->Untrack();
    TheState().removed.emplace_back(component);
}

void World::RemoveDoomed() {
    State& state = TheState();
    while (!state.doomedComponents.empty() || !state.doomedObjects.empty()) {
        // The queue is emptied before the walk, because OnDestroy may doom more; the outer loop
        // picks those up. Handles that went empty with an ancestor are skipped.
        for (const Handle<Component>& component : std::exchange(state.doomedComponents, {}))
            if (component) Remove(component.Get());
        for (const Handle<SceneObject>& object : std::exchange(state.doomedObjects, {}))
            if (object) Remove(object.Get());
    }
}

// Must not run during a RunHook walk, since it shortens the update list and deletes components.
void World::FreeRemoved() {
    State& state = TheState();
    // Destructors of routines and components may destroy more, and a doomed object points at its parent. What is
    // removed was switched off first, so the list is tidied before it is freed.
    bool changed = false;
    do {
        RunningRoutine::FreeEnded();
        RemoveDoomed();
        if (std::exchange(state.updatedChanged, false)) {
            changed = true;
            // The assignment is intended: it clears m_listed on the entries it drops, so that
            // Switch can list those components again.
            std::erase_if(state.updated, [](const Listed& listed) {
                return !(listed.component->m_listed = listed.component->m_running);
            });
        }
        // Moved out before clearing, so destructors that add to the removed list do not change the
        // vector being cleared.
        std::exchange(state.removed, {}).clear();
    } while (!state.removed.empty() || !state.doomedObjects.empty() || !state.doomedComponents.empty());

    // Kept components run before the others, each group in its old order: with K kept, [a, K1, b,
    // K2] becomes [K1, K2, a, b].
    const auto isKept = [](const Listed& listed) { return listed.component->m_object->m_kept; };
    if (changed && !std::ranges::is_partitioned(state.updated, isKept))
        std::ranges::stable_partition(state.updated, isKept);
}

void World::OpenScene(SceneObject* scene, bool additive) {
    // Cloned as a whole, so that references between its roots are remapped.
    SceneObject* copy = Clone(scene, nullptr);
    // A copy, because Move takes each root out of the children while the loop runs.
    const std::vector<SceneObject*> roots = copy->m_children;
    for (SceneObject* root : roots) {
        Move(root, nullptr);
        if (additive) root->m_scene = scene->m_name;
    }
    // Only the emptied container goes. Removed any earlier, it would take the new roots with it.
    Remove(copy);
    // All roots wake together, once the whole scene is in place.
    Refresh(roots);
}

void World::CloseScene(std::string_view name) {
    // Works on a copy, as Doom unlinks roots from the list. The objects are only queued here and
    // go with the next RemoveDoomed.
    for (SceneObject* root : std::vector(Roots()))
        if (!root->m_kept && root->m_scene == name) Doom(root);
}

std::vector<SceneObject*> World::SceneRoots(std::string_view name) {
    std::vector<SceneObject*> roots;
    // Roots of the main scene carry no scene name, and neither do roots made while running. Both
    // count for the active name.
    const bool isMain = !name.empty() && name == Scenes::ActiveName();
    for (SceneObject* root : Roots()) {
        if (root->m_kept || root->IsBeingDestroyed() || root->m_template) continue;
        if (root->m_scene == name || (isMain && root->m_scene.empty())) roots.push_back(root);
    }
    return roots;
}

void World::CloseAllScenes(bool keptToo) {
    for (SceneObject* root : std::vector(Roots()))
        if (keptToo || !root->m_kept) Doom(root);
    for (const Handle<SceneObject>& orphan : std::exchange(TheState().orphans, {}))
        if (orphan) Doom(orphan.Get());
    // Done at once, so that a scene opened next does not meet the old objects.
    RemoveDoomed();
}

void World::Orphan(Handle<SceneObject> loadedTemplate) {
    TheState().orphans.push_back(loadedTemplate);
}

void World::RunStarts() {
    // An OnStart may enable further components, so this repeats until none are left. One that is
    // switched off now loses its place, but Switch queues it again when it is next enabled.
    while (!TheState().unstarted.empty())
        for (const Handle<Component>& component : std::exchange(TheState().unstarted, {}))
            if (component && component->m_running && !std::exchange(component->m_started, true))
                Call(component.Get(), &Component::OnStart);
}

// Components listed during the walk wait for the next hook.
void World::RunHook(Hook hook, uint8_t bit) {
    RunStarts();
    const std::vector<Listed>& updated = TheState().updated;
    // Goes by index because Switch may append and move the vector's storage. Nothing is erased
    // during the walk.
    for (std::size_t i = 0, count = updated.size(); i < count; ++i) {
        if (!(updated[i].frameHooks & bit)) continue;
        Component* component = updated[i].component;
        if (component->m_running && component->m_started) Call(component, hook);
    }
}

void World::RunFixedSteps() {
    RunHook(&Component::OnFixedStep, ComponentType::kFixedStep);
}

void World::RunUpdates() {
    RunHook(&Component::OnUpdate, ComponentType::kUpdate);
}

void World::RunAnimation() {
    RunHook(&Component::OnAnimate, ComponentType::kAnimate);
}

void World::RunLateUpdates() {
    RunHook(&Component::OnLateUpdate, ComponentType::kLateUpdate);
}

void World::NotifyPause(bool paused) {
    // A copy, since a hook may enable a component and grow the list. It reaches each running
    // component, also those without frame hooks or not yet started.
    for (const Listed& listed : std::vector(TheState().updated))
        if (Component* component = listed.component; component->m_running)
            Guarded(component, [&] { component->OnAppPause(paused); });
}

void World::NotifyQuit() {
    for (const Listed& listed : std::vector(TheState().updated))
        if (listed.component->m_running) Call(listed.component, &Component::OnAppQuit);
}

// Called for changes in structure, sibling order and activity, so a result cached with an equal
// TreeVersion still fits the tree.
void World::TouchTree() {
    ++TheState().treeVersion;
}

uint64_t World::TreeVersion() {
    return TheState().treeVersion;
}
