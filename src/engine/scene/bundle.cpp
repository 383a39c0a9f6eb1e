/*
 * Indexes a zip's files by lower-case path and by bare name, and decodes assets on demand. Open
 * unpacks the archive for the constructor, which builds the index once; BundleObject finds its
 * path there and loads by it later.
 */
#include "engine/scene/bundle.h"

#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/base/zip.h"

namespace {

constexpr std::string_view kSceneFolder = "Scenes/";

}  // namespace

Bundle::Bundle(FileMap files) : MemorySource(std::move(files)) {
    const List<std::string> paths =
        Files().Map([](const std::string& file) { return Files::Path(file).replace_extension().string(); });
    // emplace keeps an entry that is already there, so full paths, entered first, win over bare
    // names: with Hit.png and Sounds/Hit.wav, "hit" finds Hit and "sounds/hit" finds Sounds/Hit.
    for (const std::string& path : paths) m_paths.emplace(Strings::ToLower(path), path);
    // A bare name also finds a file in a folder.
    for (const std::string& path : paths)
        m_paths.emplace(Strings::ToLower(Files::Path(path).filename().string()), path);
}

Ref<Bundle> Bundle::Open(const std::string& file) {
    const std::optional<Bytes> archive = Files::Read(file);
    std::optional<Zip::Entries> entries = archive ? Zip::Unpack(*archive) : std::nullopt;
    if (!entries) return nullptr;
    FileMap files;
    files.merge(*entries);
    return MakeRef<Bundle>(std::move(files));
}

std::string Bundle::FindAsset(std::string_view name) const {
    const auto found = m_paths.find(Strings::ToLower(name));
    return found == m_paths.end() ? "" : found->second;
}

List<std::string> Bundle::ScenePaths() const {
    auto scenes = List<std::string>::Empty();
    for (const Files::Path file : Files())
        if (file.native().starts_with(kSceneFolder) && file.extension() == ".yaml")
            scenes.Add(file.parent_path() / file.stem());
    return scenes;
}

std::shared_ptr<void> Bundle::LoadAsset(const TypeInfo& type, const std::string& path) {
    // The type is part of the key, so one path can be held as several types. A failed load leaves
    // a null entry and is tried again next time.
    std::shared_ptr<void>& asset = m_loaded[{&type, path}];
    if (!asset) asset = Load(type, path);
    return asset;
}

BundleObject::BundleObject(Ref<Bundle> bundle, std::string_view name) : m_path(bundle->FindAsset(name)) {
    // An empty path beside a held bundle stands for the bundle itself, so a name not found must
    // leave m_bundle empty.
    if (!m_path.empty()) m_bundle = std::move(bundle);
}

std::shared_ptr<void> BundleObject::As(const TypeInfo& type) const {
    return m_path.empty() ? nullptr : m_bundle->LoadAsset(type, m_path);
}

Handle<SceneObject> BundleObject::AsTemplate() const {
    return m_path.empty() ? nullptr : m_bundle->LoadTemplate(m_path);
}
