// World: the life cycle of objects and components, shared by the files of this folder. Not for use outside it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

class World {
public:
    using Hook = void (Component::*)();

    // Building. Nothing wakes before Refresh.
    static SceneObject* NewObject(std::string name, SceneObject* parent);
    static SceneObject* NewTemplateRoot(std::string name);
    static Component* Adopt(SceneObject* object, std::unique_ptr<Component> component);
    static SceneObject* Clone(SceneObject* source, SceneObject* parent);

    static const std::vector<SceneObject*>& Roots();
    static void Move(SceneObject* object, SceneObject* parent);
    static void PlaceAmongSiblings(SceneObject* object, int index);
    static void SetKept(SceneObject* object, bool kept);
    static void NotifyParentChanged(SceneObject* object);

    // Brings the inherited active flags below the objects up to date and sends the hooks that follow from them.
    static void Refresh(const std::vector<SceneObject*>& objects);
    static void Refresh(Component* component);

    static void Doom(SceneObject* object);
    static void Doom(Component* component);
    static void Remove(SceneObject* object);
    static void Remove(Component* component);
    static void RemoveDoomed();
    static void FreeRemoved();

    static void OpenScene(SceneObject* scene, bool additive);
    static void CloseScene(std::string_view name);
    // The live roots that came with that scene: the additive one of that name, or the main one.
    static std::vector<SceneObject*> SceneRoots(std::string_view name);
    static void CloseAllScenes(bool keptToo);
    // A template whose source is gone stays until the scenes are replaced.
    static void Orphan(Handle<SceneObject> loadedTemplate);

    static void RunStarts();
    static void RunFixedSteps();
    static void RunUpdates();
    static void RunAnimation();
    static void RunLateUpdates();
    static void NotifyPause(bool paused);
    static void NotifyQuit();

    static void TouchTree();
    static uint64_t TreeVersion();

private:
    static void Link(SceneObject* object, SceneObject* parent);
    static void Unlink(SceneObject* object);
    static void UpdateActiveFlags(SceneObject* object, std::vector<Component*>& affected);
    static void Wake(Component* component);
    static void Switch(Component* component);
    static void RunHook(Hook hook, uint8_t bit);
    static void Bury(Component* component);
};
