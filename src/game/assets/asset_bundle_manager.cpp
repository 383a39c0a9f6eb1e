/*
 * Keeps loaded bundles in a bounded cache keyed by tag, and downloads a file that is absent or out
 * of date before opening it. Load answers from the cache through Get or starts Download, which
 * caches an ObjectInfo in state eLoading, fetches the file if needed and leaves the opening to
 * LoadResource. The cache and the running routine share that ObjectInfo, so its state carries
 * completion, failure and cancellation to callers that poll. Get and Unload move its reference
 * count up and down.
 */
#include "game/assets/asset_bundle_manager.h"

#include "engine/scene/component_type.h"
#include "game/assets/asset_downloader_one.h"
#include "game/assets/asset_log.h"
#include "game/assets/asset_path.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/file_manager.h"
#include "game/core/util/lru_cache.h"
#include "game/core/util/util.h"
#include "game/ui/connecting_icon.h"

namespace {

constexpr const char* kObjectName = "AssetBundleManager";
// One a frame.
constexpr int kOpenAttempts = 10;
// Spreads a large clear-out over several frames: 250 removals pause twice, after the 100th and the
// 200th.
constexpr int kRemovalsPerFrame = 100;

// Looks anywhere in the tag, so a match is not limited to the folder.
bool SurvivesSceneChange(std::string_view key) {
    return Strings::Contains(key, "Sound") || Strings::Contains(key, "Master");
}

}  // namespace

// One cache entry. It is born in eLoading, and objectList stays empty until LoadResource has
// opened the bundle.
struct AssetBundleManager::ObjectInfo {
    void Cancel() {
        // An entry that is complete, failed or already cancelled keeps its state, and s_changes
        // does not move.
        if (state != EState::eLoading) return;
        state = EState::eCancel;
        ++s_changes;
    }

    EState state = EState::eLoading;
    List<std::string> objectPathList;
    List<BundleObject> objectList = List<BundleObject>::Empty();
    // Successful Get calls that Unload has not yet given back. Starting a load does not count.
    int refCount = 0;
};

class AssetBundleManager::AssetCache : public LRUCache<std::string, Ref<ObjectInfo>> {
public:
    AssetCache() : LRUCache(ASSET_CACHE_MAX) {}

protected:
    void DisposeItem(CacheItem& item) override {
        if (!item.Value->objectList.empty()) AssetLog::Info("ReleaseBundle -> {}", item.Key);
        // Empties the entry itself, since a running Download may still hold a reference to it
        // after it has left the cache.
        item.Value->objectList.Clear();
    }
};

AssetBundleManager::AssetBundleManager() : m_aObjectRefs(std::make_unique<AssetCache>()) {}

// Defined here because unique_ptr needs the complete AssetCache to delete it, and the header only
// declares that class.
AssetBundleManager::~AssetBundleManager() = default;

Handle<AssetBundleManager> AssetBundleManager::Instance() {
    // Relies on OnWake to set sInstance before the return below reads it.
    if (!sInstance) SceneObject::Create(kObjectName)->Add<AssetBundleManager>()->Object()->KeepAcrossScenes();
    return sInstance;
}

void AssetBundleManager::OnWake() {
    // A second manager removes its own object and leaves the first one in charge.
    if (sInstance) return Destroy(Object());
    sInstance = this;
    ++s_changes;
    Object()->SetName(kObjectName);
}

List<BundleObject> AssetBundleManager::Load(std::string_view mainasset, const List<std::string>& subasset) {
    // An entry in any state ends here. One that is loading or has failed gives null and starts no
    // second download, so a failed bundle has to be unloaded with isRemove before Load tries it
    // again.
    if (IsExistObjectRefs(mainasset)) return Get(mainasset);
    const Handle<AssetBundleManager> manager = Instance();
    // Makes room before Download adds the new entry.
    manager->UnloadCache();
    manager->StartRoutine(manager->Download(GetTag(mainasset), subasset));
    return nullptr;
}

List<BundleObject> AssetBundleManager::Get(std::string_view mainasset) {
    const Ref<ObjectInfo> info = Instance()->m_aObjectRefs->Get(GetTag(mainasset));
    // Leaves before the count goes up, so a caller that got null has no reference to give back.
    if (!info || info->state != EState::eComplete) return nullptr;
    ++info->refCount;
    return info->objectList;
}

bool AssetBundleManager::IsLoad(std::string_view mainasset) {
    const Ref<ObjectInfo> info = Instance()->m_aObjectRefs->Get(GetTag(mainasset));
    return info && info->state == EState::eComplete;
}

bool AssetBundleManager::IsLoad(const List<std::string>& paths) {
    return !paths.Exists([](std::string_view path) { return !IsLoad(path); });
}

bool AssetBundleManager::IsLoad(const List<Ref<VersionData>>& files) {
    return !files.Exists([](const Ref<VersionData>& data) { return !IsLoad(data); });
}

bool AssetBundleManager::IsExistObjectRefs(std::string_view path) {
    return Instance()->m_aObjectRefs->Exist(GetTag(path));
}

void AssetBundleManager::Unload(std::string_view mainasset, bool isRemove) {
    // Objects release their bundles as they go, also after the manager has when the game ends.
    if (!sInstance) return;
    const std::string tag = GetTag(mainasset);
    const Ref<ObjectInfo> info = sInstance->m_aObjectRefs->Get(tag);
    if (!info) return AssetLog::Warning("Notfound {}", tag);
    if (info->state == EState::eLoading) return info->Cancel();
    // Stops at zero, so a surplus Unload cannot cancel out a later Get.
    if (info->refCount > 0) --info->refCount;
    // After two Gets, the first Unload takes the count from 2 to 1 and keeps the bundle; the
    // second reaches 0 and drops it. Without isRemove it stays cached at 0, where UnloadCache may
    // pick it.
    if (info->refCount < 1 && isRemove) sInstance->Remove(tag);
}

void AssetBundleManager::UnloadAll() {
    // Cancel walks the cache, so it has to come before Clear.
    Cancel();
    Instance()->m_aObjectRefs->Clear();
    Instance()->m_bLoad = false;
    ++s_changes;
}

Routine AssetBundleManager::UnloadForce() {
    Cancel();
    int count = 0;
    for (const std::string& key : Instance()->m_aObjectRefs->Keys()) {
        if (SurvivesSceneChange(key)) continue;
        Instance()->Remove(key);
        if (++count % kRemovalsPerFrame != 0) continue;
        ConnectingIcon::DispRequest("Loading");
        co_await NextFrame{};
    }
    Instance()->m_bLoad = false;
}

void AssetBundleManager::Cancel() {
    for (const Ref<ObjectInfo>& info : Instance()->m_aObjectRefs->Values()) info->Cancel();
}

void AssetBundleManager::Cancel(const std::string& path) {
    if (const Ref<ObjectInfo> info = Instance()->m_aObjectRefs->Get(path)) info->Cancel();
}

bool AssetBundleManager::IsCanceled(const std::string& path) {
    const Ref<ObjectInfo> info = Instance()->m_aObjectRefs->Get(path);
    return info && info->state == EState::eCancel;
}

void AssetBundleManager::Remove(const std::string& key) {
    AssetLog::Warning("キャッシュから削除 {}", key);
    m_aObjectRefs->Remove(key, true);
    ++s_changes;
    if (m_aObjectRefs->Count() == 0) m_bLoad = false;
}

// A full cache gives up an idle bundle before it has to evict one that is in use.
void AssetBundleManager::UnloadCache() {
    if (m_aObjectRefs->Count() < ASSET_CACHE_MAX) return;
    // Takes the first entry that is loaded and unreferenced. If there is none, nothing is removed
    // here and the cache's own eviction decides.
    const int idle = m_aObjectRefs->Values().FindIndex(
        [](const Ref<ObjectInfo>& info) { return info->state == EState::eComplete && info->refCount == 0; });
    // Relies on Keys and Values listing the entries in the same order.
    if (idle >= 0) Remove(m_aObjectRefs->Keys()[idle]);
}

Routine AssetBundleManager::Download(std::string path, List<std::string> subasset) {
    // An unknown path is worth one refresh of the index. If it is still unknown afterwards, the
    // request ends without a cache entry and IsLoad stays false.
    if (!ExistVersionInfo(path)) {
        AssetLog::Warning("指定されたAssetがみつからないのでバージョンデータを更新：{}", path);
        AssetVersionChecker::UpdateRequest();
        co_await WaitUntil{AssetVersionChecker::IsEnd};
    }
    Ref<VersionData> data = GetVersionInfo(path);
    if (!data) {
        Log::Problem("バージョンを更新したが見つからない：" + path);
        co_return;
    }
    // Another request may have waited for the same refresh.
    if (m_aObjectRefs->Exist(path)) {
        AssetLog::Error("既に読み込まれています :{}", path);
        co_return;
    }

    // Raised only after the early exits above; from here on the routine runs through to the
    // matching decrement at its end.
    ++mRequestCnt;
    m_bLoad = true;
    const auto info = MakeRef<ObjectInfo>();
    // The main asset goes first, which is why element 0 of what Get returns is the main one.
    subasset.Insert(0, path);
    for (const std::string& asset : subasset)
        if (!asset.empty()) info->objectPathList.Add(AssetPath::FileName(asset));
    // Cached before the first wait below, so that another request for the same path finds the
    // entry instead of downloading again.
    m_aObjectRefs->Add(path, info);
    ++s_changes;

    bool available = true;
    if (AssetDownloaderOne::IsNeedDownload(data)) {
        const Handle<AssetDownloaderOne> downloader = Object()->Add<AssetDownloaderOne>();
        downloader->Execute(data);
        co_await WaitUntil{[&] { return downloader->IsEnd(); }};
        available = IsDownloadSuccess(downloader->Result());
        // The downloader may have refreshed the entry.
        data = downloader->Data();
        Destroy(downloader);
    }
    // During the download the entry may have been dropped, or replaced by a newer load of the same
    // path. Only an entry that is still this routine's own is removed.
    if (available)
        co_await LoadResource(path, data, info);
    else if (m_aObjectRefs->Get(path) == info)
        Remove(path);
    // With two loads in flight, the first to finish takes the count from 2 to 1 and leaves m_bLoad
    // set; the second clears it.
    if (--mRequestCnt == 0) m_bLoad = false;
}

// A load that was cancelled meanwhile still completes.
Routine AssetBundleManager::LoadResource(std::string path, Ref<VersionData> data, Ref<ObjectInfo> info) {
    const std::string file = Util::GetAssetFullPath(data->FileName());
    Ref<Bundle> bundle = Bundle::Open(file);
    // The bundle is opened up to ten times, once above and nine times at the foot of the loop, a
    // frame apart. The tenth failure marks the entry eError.
    for (int attempt = 1; !bundle; ++attempt) {
        Log::Problem("ローカルにあるはずのAssetBundleが読めなかった \r\n " + path);
        // The next request looks at the file again, and fetches it if it has been damaged.
        data->download = false;
        if (!FileManager::IsExist(file)) co_return;
        if (attempt == kOpenAttempts) {
            info->state = EState::eError;
            ++s_changes;
            co_return;
        }
        co_await NextFrame{};
        ConnectingIcon::DispRequest("DataLoading");
        bundle = Bundle::Open(file);
    }

    // A bundle without scenes gives one object for each requested name, in the order of
    // objectPathList. One with scenes gives a single object that stands for the whole bundle, and
    // the names go unused.
    if (bundle->ScenePaths().empty())
        info->objectList =
            info->objectPathList.Map([&](const std::string& name) { return BundleObject(bundle, name); });
    else
        info->objectList = {BundleObject(bundle)};
    // Set after objectList is filled, because Get hands out the list on the strength of this
    // state.
    info->state = EState::eComplete;
    ++s_changes;
    AssetLog::Info("AssetBundle読み込み -> {}", path);
}

COMPONENT(AssetBundleManager, Component)
