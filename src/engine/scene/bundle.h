// Bundle: a zip of content files, held in memory once opened. Its assets are named by their path without extension,
// in any case.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/content_source.h"

class Bundle : public MemorySource {
public:
    explicit Bundle(FileMap files);

    // Null when the file is missing, is no zip, or unpacks to more than a bundle may hold.
    static Ref<Bundle> Open(const std::string& file);

    // The asset's path as the bundle spells it; empty when there is none.
    std::string FindAsset(std::string_view name) const;
    // The scenes it holds: "Scenes/Name" for each file in that folder.
    List<std::string> ScenePaths() const;

    // Decoded on first use and then kept with the bundle. Null when it is of another type.
    std::shared_ptr<void> LoadAsset(const TypeInfo& type, const std::string& path);

private:
    std::map<std::string, std::string> m_paths;  // by their lower-case form
    std::map<std::pair<const TypeInfo*, std::string>, std::shared_ptr<void>> m_loaded;
};

// Something taken from a bundle, whose type the taker tests. It keeps the bundle in memory.
class BundleObject {
public:
    BundleObject() = default;
    // False when the bundle has no asset of that name.
    BundleObject(Ref<Bundle> bundle, std::string_view name);
    // The bundle itself, for its scenes.
    explicit BundleObject(Ref<Bundle> bundle) : m_bundle(std::move(bundle)) {}

    explicit operator bool() const { return static_cast<bool>(m_bundle); }

    // Each of these gives null for an object of another kind. An asset outlives its bundle.
    template <class T>
    Ref<T> As() const {
        return Ref<T>::FromShared(As(TypeOf<T>()));
    }
    std::shared_ptr<void> As(const TypeInfo& type) const;
    // The template lasts only while the bundle is held; its copies are independent.
    Handle<SceneObject> AsTemplate() const;
    Ref<Bundle> AsBundle() const { return m_path.empty() ? m_bundle : nullptr; }

private:
    Ref<Bundle> m_bundle;
    std::string m_path;
};
