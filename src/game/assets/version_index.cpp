// The half of AssetBundleManager that knows what the asset server offers and what the last run left behind.
#include <algorithm>
#include <set>

#include "engine/base/json.h"
#include "engine/device/preferences.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_path.h"
#include "game/assets/file_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"

namespace {

using Versions = List<Ref<VersionData>>;

// Null when the file is absent or unusable.
template <class File>
Ref<File> ReadStored(std::string_view name) {
    return File::Parse(FileManager::LoadFromLocal(Util::GetAssetFullPath(name)));
}

}  // namespace

std::string AssetBundleManager::GetTag(std::string_view path) {
    // Only the file name is lowered; the folder keeps its case. Folder "UI/Icon" with the name
    // "Item_01" gives "UI/Icon/item_01".
    return AssetPath::Folder(path) + "/" + Strings::ToLower(AssetPath::FileName(path));
}

Ref<VersionData> AssetBundleManager::GetVersionInfo(std::string_view path) {
    return Instance()->m_vVersionList.At(GetTag(path));
}

void AssetBundleManager::RegistVersionInfo(const Ref<VersionList>& list) {
    Instance()->m_sVersionHeader.Add(list);
    ++s_changes;
    for (const Ref<VersionData>& data : list->Entries()) RegistVersionInfo(data->path, data);
}

void AssetBundleManager::RegistVersionInfo(std::string_view path, const Ref<VersionData>& version) {
    // The key is the listed path passed through WithSlashes, while GetVersionInfo builds its key
    // with GetTag; the two must agree for an entry to be found. A path registered again replaces
    // the earlier entry.
    Instance()->m_vVersionList[AssetPath::WithSlashes(path)] = version;
    ++s_changes;
}

void AssetBundleManager::ClearVersionInfo() {
    Instance()->m_sVersionHeader.Clear();
    Instance()->m_vVersionList.Clear();
    ++s_changes;
}

void AssetBundleManager::ReplaceVersionInfo(const List<Ref<VersionList>>& lists) {
    // Clearing first drops files that the new lists no longer name. The argument must not be
    // m_sVersionHeader itself, which is emptied here.
    ClearVersionInfo();
    for (const Ref<VersionList>& list : lists) RegistVersionInfo(list);
}

Versions AssetBundleManager::GetAllList() {
    // Joins the lists as they are, so a path named in two lists appears twice, unlike in
    // m_vVersionList.
    auto all = Versions::Empty();
    for (const Ref<VersionList>& list : Instance()->m_sVersionHeader) all.AddRange(list->Entries());
    return all;
}

Versions AssetBundleManager::GetList(EAssetDownloadTiming timing) {
    // A battle's master asks every frame, so each list is filtered where it lies rather than copied whole first.
    auto found = Versions::Empty();
    for (const Ref<VersionList>& list : Instance()->m_sVersionHeader) {
        // The same limit that Entries() applies.
        const int count = std::clamp(list->count, 0, list->list.Count());
        for (int i = 0; i < count; ++i)
            if (list->list[i]->timing == timing) found.Add(list->list[i]);
    }
    return found;
}

Versions AssetBundleManager::GetRequireList() {
    return GetAllList().FindAll([](const Ref<VersionData>& data) { return data->required > 0; });
}

Versions AssetBundleManager::LoadVersionInfoLocal() {
    // Takes the whole list and not Entries(): SaveVersionInfo leaves count at 0, so Entries()
    // would be empty.
    if (const auto saved = ReadStored<VersionList>(sOLD_ASSET_FILE)) return saved->list;

    // Without a saved file, the stored header and the lists it names are pieced together. A list
    // that cannot be read is skipped, so its files later count as changed.
    auto collected = Versions::Empty();
    if (const auto headers = ReadStored<VersionHeaderList>(VersionHeaderList::kFileName))
        for (const Ref<VersionHeader>& header : headers->Entries())
            if (const auto list = ReadStored<VersionList>(header->path)) collected.AddRange(list->Entries());
    return collected;
}

Versions AssetBundleManager::GetLaunchUpdateFiles(const Versions& old) {
    // Path and hash are matched as a pair, so a file whose hash differs from the old one is
    // treated just like a new file.
    std::set<std::pair<std::string, std::string>> unchanged;
    for (const Ref<VersionData>& data : old) unchanged.emplace(data->path, data->hash);
    const bool keepsRequired = Preferences::HasKey(GameDefine::sKEY_ALL_ASSET_DOWNLOAD);

    auto changed = Versions::Empty();
    Versions missing;
    for (const Ref<VersionData>& data : Instance()->m_vVersionList.Values()) {
        const bool atLaunch = data->timing == EAssetDownloadTiming::eLAUNCH;
        // Lets through launch files and, if the preference key exists, files with a nonzero
        // required.
        if (!atLaunch && !(keepsRequired && data->required != 0)) continue;
        if (!unchanged.contains({data->path, data->hash}))
            changed.Add(data);
        else if (atLaunch && !FileManager::IsExist(Util::GetAssetFullPath(data->FileName())))
            missing.Add(data);
    }
    // Launch files that are unchanged but absent from the disk go after the changed ones.
    changed.AddRange(missing);
    return changed;
}

void AssetBundleManager::SaveVersionInfo() {
    FileManager::SaveLocalEncrypt(Util::GetAssetFullPath(sOLD_ASSET_FILE),
                                  Json::Write(VersionList{.list = GetAllList()}));
}
