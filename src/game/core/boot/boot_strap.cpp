/*
 * Builds the persistent system root once, spreading its children over frames, then marks the menu
 * manager done and destroys its own object.
 */
#include "game/core/boot/boot_strap.h"

#include "engine/base/time.h"
#include "engine/device/notifications.h"
#include "engine/scene/component_type.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/debug/debug_base.h"

COMPONENT(BootStrap, Component, FIELDS(_parent, _children))

void BootStrap::OnWake() {
    Log::SetEnabled(false);
    // A root that already exists means this scene was entered again; building another would leave
    // two menu managers.
    if (SceneObject::FindFirst<System_MenuManager>()) {
        Destroy(Object());
        return;
    }
    StartRoutine(InstantiateCoroutine());
    Notifications::SetBadgeCount(0);
}

Routine BootStrap::InstantiateCoroutine() {
    const Handle<SceneObject> root = Instantiate(_parent);
    root->KeepAcrossScenes();
    co_await NextFrame{};

    for (const Handle<SceneObject> child : _children) {
        Instantiate(child, root);
        co_await NextFrame{};
    }
    DebugTools::Attach(root);
    // Set after the last child has been made, so whoever waits for IsDone finds all of them
    // instantiated.
    root->Get<System_MenuManager>()->IsDone = true;
    Destroy(Object());
}

Handle<SceneObject> BootStrap::InstantiateWithSpeedMeasurement(Handle<SceneObject> prefab, Handle<SceneObject> parent) {
    const double start = Time::Real();
    const Handle<SceneObject> copy = Instantiate(prefab, parent);
    // Subtracts in double and narrows only the difference, which keeps short times exact.
    Log::Info(">>>>>> Instantiate {0}. time(sec): {1}", copy->Name(), static_cast<float>(Time::Real() - start));
    return copy;
}
