/*
 * Keeps one FolderSource for the built-in content and passes loads, copies and reading ahead on to
 * it. It is made on first use unless SetFolder has chosen a folder before.
 */
#include "engine/scene/resources.h"

#include "engine/base/files.h"

namespace Resources {
namespace {

// Never destroyed, like the objects that point into it.
FolderSource* s_builtIn = nullptr;

}  // namespace

void SetFolder(std::string folder) {
    // The old source is deleted, so a reference that BuiltIn gave earlier must not be used after
    // this.
    delete std::exchange(s_builtIn, new FolderSource(std::move(folder)));
}

ContentSource& BuiltIn() {
    if (!s_builtIn) SetFolder(Files::ContentFolder() / "builtin");
    return *s_builtIn;
}

void ReadAhead(std::vector<std::string> paths) {
    // Called for its effect: it makes sure that s_builtIn is set.
    BuiltIn();
    s_builtIn->ReadAhead(std::move(paths));
}

Handle<SceneObject> LoadTemplate(std::string_view path) {
    return BuiltIn().LoadTemplate(path);
}

Handle<SceneObject> Instantiate(std::string_view path, Handle<SceneObject> parent) {
    const Handle<SceneObject> source = LoadTemplate(path);
    if (!source) Log::Problem(fmt::format("missing template {}", path));
    // An empty source gives an empty handle here, so callers need only test the result.
    return ::Instantiate(source, parent);
}

}  // namespace Resources
