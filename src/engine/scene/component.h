// Component: a behaviour or a look attached to a scene object. Register each class with COMPONENT (component_type.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

class Collider;

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component&) = delete;

    // The object it is attached to. Not set yet in a constructor.
    Handle<SceneObject> Object() const { return m_object; }
    const std::string& Name() const { return m_object->Name(); }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_enabled && !IsBeingDestroyed() && m_object->IsActiveInHierarchy(); }
    bool HasWoken() const { return m_woken; }
    bool HasStarted() const { return m_started; }

    // The object's searches, for short.
    template <class T>
    Handle<T> Get() const {
        return m_object->Get<T>();
    }
    template <class T>
    Handle<T> GetInChildren(Inactive inactive = Inactive::Skip) const {
        return m_object->GetInChildren<T>(inactive);
    }
    template <class T>
    List<Handle<T>> GetAllInChildren(Inactive inactive = Inactive::Skip) const {
        return m_object->GetAllInChildren<T>(inactive);
    }
    template <class T>
    Handle<T> GetInParents(Inactive inactive = Inactive::Skip) const {
        return m_object->GetInParents<T>(inactive);
    }

    // Runs to the first wait inside the call; the handle is empty if it ended there, or if the object is inactive.
    // Deactivating the object stops its routines; disabling the component does not.
    RoutineHandle StartRoutine(Routine routine);
    static void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();
    // After scaled seconds, unless StopRoutine cancels it or the component is destroyed. Unlike a routine it also
    // runs on an inactive object.
    RoutineHandle CallLater(float seconds, Callback<> callback);

    // Called after listed fields were written from outside on a live component, as a clip's tracks do.
    virtual void OnFieldsChanged() {}

protected:
    // Once, when the object is first active, whether or not the component is enabled. All fields are set by then.
    virtual void OnWake() {}
    virtual void OnEnable() {}
    // Once, before the first update.
    virtual void OnStart() {}
    virtual void OnFixedStep() {}
    virtual void OnUpdate() {}
    // After the routines and before the late updates: tweens, clips and particles move here.
    virtual void OnAnimate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    // Only if it woke.
    virtual void OnDestroy() {}
    // The object or one of its ancestors got another parent. Also sent to inactive objects.
    virtual void OnParentChanged() {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppQuit() {}
    // A trigger and another collider began to overlap, still do, or no longer do, as a fixed step found. Every
    // component of both objects hears it; `other` is the collider of the other object.
    virtual void OnTriggerEnter(Handle<Collider> other) {}
    virtual void OnTriggerStay(Handle<Collider> other) {}
    virtual void OnTriggerExit(Handle<Collider> other) {}
    // For a component set as its object's position guard: where a write that moves the object from `from` to `to`
    // in world space takes it.
    virtual Vec3 GuardPosition(Vec3 from, Vec3 to) { return to; }

private:
    friend class SceneObject;
    friend class World;
    friend struct TriggerReport;

    SceneObject* m_object = nullptr;
    std::vector<RoutineHandle> m_routines;
    bool m_enabled = true;
    bool m_woken = false;
    bool m_started = false;
    bool m_running = false;  // between OnEnable and OnDisable
    bool m_listed = false;   // in the world's update list
    bool m_removed = false;
};

// Disables the component at once and removes it at the end of the frame. Harmless on an empty handle.
void Destroy(Handle<Component> component);
void DestroyImmediate(Handle<Component> component);

// Clones the component's object and gives the counterpart in the copy.
Handle<Component> InstantiateComponent(Handle<Component> source, Handle<SceneObject> parent);

template <class T>
    requires std::is_base_of_v<Component, T>
Handle<T> Instantiate(Handle<T> source, Handle<SceneObject> parent = nullptr) {
    return InstantiateComponent(source, parent).template As<T>();
}
