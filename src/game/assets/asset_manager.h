// AssetManager: built-in resources by folder and name, and a plain list of version entries.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/resources.h"
#include "game/assets/version_data.h"

class AssetManager : public Component {
public:
    // Add appends without looking for duplicates, so one path may be listed twice.
    struct Version {
        List<Ref<VersionData>> list;

        void Add(Ref<VersionData> data) { list.Add(std::move(data)); }
        void Add(List<Ref<VersionData>> data) { list.AddRange(std::move(data)); }
        Ref<VersionData> Find(std::string_view path) const;
        List<Ref<VersionData>> GetList(EAssetDownloadTiming timing) const;
        // Chosen by argument type alone: a bool filters on the raw flag, an EAssetDownloadTiming
        // on the timing.
        List<Ref<VersionData>> GetList(bool raw) const;
        List<Ref<VersionData>> GetRequireList() const;
    };

    // Null when absent.
    template <class T>
    static Ref<T> LoadAsset(const std::string& root, const std::string& assetName) {
        // Only built-in resources are searched; there is no second try in the bundles.
        return LoadAssetFromResource<T>(root, assetName);
    }
    template <class T>
    static Ref<T> LoadAssetFromResource(const std::string& root, const std::string& assetName) {
        // The slash is put in here, so "ui" and "icon" give "ui/icon" and a root should not end in
        // one.
        return Resources::Load<T>(root + "/" + assetName);
    }
    static Handle<SceneObject> LoadTemplate(const std::string& root, const std::string& assetName) {
        return Resources::LoadTemplate(root + "/" + assetName);
    }

    // Bundles go through AssetBundleManager: here they are never requested and never there.
    template <class T>
    static Ref<T> LoadAssetFromAssetBundle(const std::string& root, const std::string& assetName) {
        // The same answer as for an absent asset, so a caller cannot tell the two apart.
        return nullptr;
    }
    static void LoadRequest(const std::string& root, const std::string& assetName) {}
    // False for built-in resources too: a wait for this to turn true would never end.
    static bool IsLoad(const std::string& root, const std::string& assetName) { return false; }
};
