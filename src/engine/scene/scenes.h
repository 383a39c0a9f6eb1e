// Loading scenes. A scene is a template whose children become root objects; the built-in ones lie in Scenes/.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace Scenes {

// Replaces everything that is not kept across scenes. The old objects are gone before the new ones wake.
// False, with a fault, when there is no such scene.
bool Load(std::string_view name);
// The same, in a later frame.
Routine LoadAsync(std::string name);

// Adds a scene, built-in or from a bundle, to those that are loaded.
void LoadAdditive(Handle<SceneObject> scene);
void Unload(std::string_view name);

// The scene of the last Load.
const std::string& ActiveName();

}  // namespace Scenes
