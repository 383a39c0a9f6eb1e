// BootStrap: the first scene's one component. It builds the persistent system root, a child a frame, lets the scene
// switcher begin, and removes itself.
#pragma once

#include "engine/scene/component.h"

class BootStrap : public Component {
public:
    // The template of the root, which carries the System_MenuManager, and those of its children.
    Handle<SceneObject> _parent;
    List<Handle<SceneObject>> _children;

    // For finding out which manager is slow to start.
    static Handle<SceneObject> InstantiateWithSpeedMeasurement(Handle<SceneObject> prefab, Handle<SceneObject> parent);

protected:
    void OnWake() override;

private:
    Routine InstantiateCoroutine();
};
