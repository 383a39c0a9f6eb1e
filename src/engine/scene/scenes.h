// Loading scenes. A scene is a template whose children become root objects; the built-in ones lie in Scenes/.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/bundle.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

// An additive load or unload that runs in a later frame. Wait with `co_await WaitUntil{[=] { return op->isDone; }}`.
struct SceneOperation {
    std::string name;  // of the scene
    float progress = 0;
    bool isDone = false;
    // Done, but nothing was loaded: there is no such scene, or it is damaged. The problem is logged.
    bool failed = false;
};

// A loaded scene by name. Roots that are kept across scenes belong to none.
class Scene {
public:
    Scene() = default;
    explicit Scene(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    // It has live root objects. The scene of the last Load is loaded while it has a name.
    bool IsLoaded() const;
    // In the order they were made; empty once unloaded.
    List<Handle<SceneObject>> RootObjects() const;

private:
    std::string m_name;
};

namespace Scenes {

// Replaces everything that is not kept across scenes. The old objects are gone before the new ones wake.
// False, with a fault, when there is no such scene.
bool Load(std::string_view name);
// The same, in a later frame.
Routine LoadAsync(std::string name);

// Adds a scene, built-in or from a bundle, to those that are loaded.
void LoadAdditive(Handle<SceneObject> scene);
void Unload(std::string_view name);

// Adds the scene at `path` ("Scenes/Name", or as Bundle::ScenePaths gives it) of the bundle, or of the built-in
// resources without one, in a later frame. Its roots wake in that frame; the bundle is held until then.
Ref<SceneOperation> LoadAdditiveAsync(std::string path, Ref<Bundle> bundle = nullptr);
// Removes the roots of the scene of that name in a later frame; done once they are gone.
Ref<SceneOperation> UnloadAsync(std::string name);

// An empty name, or one that is not loaded, gives a scene that is not loaded.
Scene Find(std::string_view name);

// The scene of the last Load.
const std::string& ActiveName();

}  // namespace Scenes
