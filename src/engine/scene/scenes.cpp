#include "engine/scene/scenes.h"

#include "engine/scene/resources.h"
#include "engine/scene/world.h"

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
    s_activeName = std::string(name);
    World::CloseAllScenes(false);
    World::OpenScene(scene.Get(), false);
    return true;
}

Routine LoadAsync(std::string name) {
    co_await NextFrame{};
    Load(name);
}

void LoadAdditive(Handle<SceneObject> scene) {
    World::OpenScene(&*scene, true);
}

void Unload(std::string_view name) {
    if (!name.empty()) World::CloseScene(name);
}

const std::string& ActiveName() {
    return s_activeName;
}

}  // namespace Scenes
