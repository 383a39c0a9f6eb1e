/*
 * Finds scene templates by name or path and hands them to World, which clones their children into
 * the live tree and dooms them again on unload. Load works at once; the asynchronous variants wait
 * for a resumed coroutine or a posted callback, and the posted ones report through a shared
 * SceneOperation that the callback keeps alive.
 */
#include "engine/scene/scenes.h"

#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/scene/world.h"

bool Scene::IsLoaded() const {
    // SceneRoots with an empty name would match the roots that carry no scene name, so an unnamed
    // Scene is ruled out first.
    return !m_name.empty() && !World::SceneRoots(m_name).empty();
}

List<Handle<SceneObject>> Scene::RootObjects() const {
    auto roots = List<Handle<SceneObject>>::Empty();
    if (m_name.empty()) return roots;
    for (SceneObject* root : World::SceneRoots(m_name)) roots.Add(root);
    return roots;
}

namespace Scenes {
namespace {

std::string s_activeName;

}  // namespace

bool Load(std::string_view name) {
    const Handle<SceneObject> scene = Resources::LoadTemplate(fmt::format("Scenes/{}", name));
    if (!scene) {
        Log::Fault(fmt::format("there is no scene '{}'", name));
        return false;
    }
    // The template was found by now, so a failed load leaves the present scene and name alone. Set
    // before the old objects go, so their OnDestroy already sees the new name.
    s_activeName = std::string(name);
    World::CloseAllScenes(false);
    World::OpenScene(scene.Get(), false);
    return true;
}

// By value, because the coroutine still needs the name after it is resumed.
Routine LoadAsync(std::string name) {
    co_await NextFrame{};
    Load(name);
}

void LoadAdditive(Handle<SceneObject> scene) {
    World::OpenScene(&*scene, true);
}

void Unload(std::string_view name) {
    // Roots of the last Load carry an empty scene name, and CloseScene would doom them all if
    // given one.
    if (!name.empty()) World::CloseScene(name);
}

Ref<SceneOperation> LoadAdditiveAsync(std::string path, Ref<Bundle> bundle) {
    auto operation = MakeRef<SceneOperation>();
    // "Scenes/Cave" gives "Cave". Without a slash, npos + 1 wraps to 0 and the whole path is
    // taken.
    operation->name = path.substr(path.rfind('/') + 1);
    Frame::Post(Unowned([operation, path = std::move(path), bundle = std::move(bundle)] {
        operation->progress = 0.5f;
        const Handle<SceneObject> scene = bundle ? bundle->LoadTemplate(path) : Resources::LoadTemplate(path);
        if (scene) {
            World::OpenScene(scene.Get(), true);
        } else {
            Log::Problem(fmt::format("there is no scene {}{}", path, bundle ? " in the bundle" : ""));
            operation->failed = true;
        }
        operation->progress = 1;
        // Set last and after a failure too, so whoever waits for it wakes in both cases and finds
        // `failed` settled.
        operation->isDone = true;
    }));
    return operation;
}

Ref<SceneOperation> UnloadAsync(std::string name) {
    auto operation = MakeRef<SceneOperation>();
    operation->name = std::move(name);
    Frame::Post(Unowned([operation] {
        if (!operation->name.empty()) World::CloseScene(operation->name);
        // The roots go at the end of this frame.
        Frame::Post(Unowned([operation] {
            operation->progress = 1;
            operation->isDone = true;
        }));
    }));
    return operation;
}

Scene Find(std::string_view name) {
    return Scene(std::string(name));
}

const std::string& ActiveName() {
    return s_activeName;
}

}  // namespace Scenes
