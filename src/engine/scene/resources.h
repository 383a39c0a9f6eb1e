// The built-in resources: content/builtin, by path without extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/content_source.h"

namespace Resources {

// In place of content/builtin.
void SetFolder(std::string folder);
ContentSource& BuiltIn();
// Parses the templates and scenes at these paths, and what they use, on a thread while the game goes on starting.
void ReadAhead(std::vector<std::string> paths);

// Empty when absent.
Handle<SceneObject> LoadTemplate(std::string_view path);

// An asset or a YAML record; null when absent.
template <class T>
Ref<T> Load(std::string_view path) {
    return BuiltIn().Load<T>(path);
}

// A copy of the template at `path`. A missing template is a logged problem and gives an empty handle.
Handle<SceneObject> Instantiate(std::string_view path, Handle<SceneObject> parent = nullptr);

// The same, giving the component T of the copy's root.
template <class T>
Handle<T> Instantiate(std::string_view path, Handle<SceneObject> parent = nullptr) {
    const Handle<SceneObject> copy = Instantiate(path, parent);
    return copy ? copy->Get<T>() : nullptr;
}

}  // namespace Resources
