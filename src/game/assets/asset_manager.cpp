/*
 * Answers queries on a plain list of version entries, by path or timing through a temporary
 * VersionList, so that its rules apply here too, and by flag with a filter.
 */
#include "game/assets/asset_manager.h"

#include "engine/scene/component_type.h"

Ref<VersionData> AssetManager::Version::Find(std::string_view path) const {
    return VersionList{.count = list.Count(), .list = list}.Find(path);
}

List<Ref<VersionData>> AssetManager::Version::GetList(EAssetDownloadTiming timing) const {
    return VersionList{.count = list.Count(), .list = list}.GetTimingList(timing);
}

List<Ref<VersionData>> AssetManager::Version::GetList(bool raw) const {
    return list.FindAll([&](const Ref<VersionData>& data) { return data->raw == raw; });
}

List<Ref<VersionData>> AssetManager::Version::GetRequireList() const {
    // The field is a number: 0 or less means not required.
    return list.FindAll([](const Ref<VersionData>& data) { return data->required > 0; });
}

COMPONENT(AssetManager, Component)
