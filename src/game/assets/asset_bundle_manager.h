// AssetBundleManager: the one owner of the bundles in memory, and of the index of what the asset server offers.
//
//   AssetBundleManager::Load(path);                              // downloads the file first if it has to
//   co_await WaitUntil{[&] { return AssetBundleManager::IsLoad(path); }};
//   auto picture = AssetBundleManager::Get(path)[0].As<Texture>();
//   AssetBundleManager::Unload(path, true);                      // once for every Get
//
// A path has a folder and no extension. The case of its folder matters; that of its file name does not.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/ordered_map.h"
#include "engine/scene/bundle.h"
#include "engine/scene/component.h"
#include "game/assets/version_data.h"

class AssetBundleManager : public Component {
public:
    static constexpr std::string_view sExtension = ".dat";
    static constexpr std::string_view sOLD_ASSET_FILE = "old_version.dat";
    static constexpr int ASSET_CACHE_MAX = 1024;

    AssetBundleManager();
    ~AssetBundleManager() override;

    static Handle<AssetBundleManager> Instance();

    // Starts a load and gives null; for a bundle that is already cached it is Get.
    static List<BundleObject> Load(std::string_view mainasset, const List<std::string>& subasset = {});
    static List<BundleObject> Load(const Ref<VersionData>& data) { return Load(data->path); }
    // The main asset, then the sub-assets that Load named; null unless loaded. Counts one reference.
    static List<BundleObject> Get(std::string_view mainasset);
    static List<BundleObject> Get(const Ref<VersionData>& data) { return Get(data->path); }
    static bool IsLoad(std::string_view mainasset);
    static bool IsLoad(const Ref<VersionData>& data) { return IsLoad(data->path); }
    static bool IsLoad(const List<std::string>& paths);
    static bool IsLoad(const List<Ref<VersionData>>& files);
    // No load is in flight.
    static bool IsLoadAll() { return ReqCount() == 0; }
    static int ReqCount() { return Instance()->mRequestCnt; }
    bool IsLoading() const { return m_bLoad; }
    // Cached, in any state.
    static bool IsExistObjectRefs(std::string_view path);
    // Grows whenever what IsLoad, GetVersionInfo or GetList answer may have changed: a bundle cached, loaded, failed,
    // cancelled or dropped, or a version list registered or cleared.
    static int64_t Changes() { return s_changes; }

    // Gives one reference back; with `isRemove` the last one drops the bundle. A load in flight is only cancelled.
    static void Unload(std::string_view mainasset, bool isRemove);
    static void UnloadAll();
    // For a scene change: drops everything but sounds and master tables, referenced or not.
    static Routine UnloadForce();
    static void Cancel();
    // These two take a cache key: a tag, not any spelling of the path.
    static void Cancel(const std::string& path);
    static bool IsCanceled(const std::string& path);

    // The version index.
    static std::string GetTag(std::string_view path);
    static Ref<VersionData> GetVersionInfo(std::string_view path);
    static bool ExistVersionInfo(std::string_view path) { return static_cast<bool>(GetVersionInfo(path)); }
    static bool IsExistAsset(std::string_view path) { return ExistVersionInfo(path); }
    static void RegistVersionInfo(const Ref<VersionList>& list);
    static void RegistVersionInfo(std::string_view path, const Ref<VersionData>& version);
    static void ClearVersionInfo();
    // Exchanges the whole index in one step, so that no loader ever sees it half filled.
    static void ReplaceVersionInfo(const List<Ref<VersionList>>& lists);
    // List by list; a path that two lists carry comes twice.
    static List<Ref<VersionData>> GetAllList();
    static List<Ref<VersionData>> GetList(EAssetDownloadTiming timing);
    static List<Ref<VersionData>> GetRequireList();

    // The launch download: the versions of the last run, what has changed since, and the record for the next run.
    static List<Ref<VersionData>> LoadVersionInfoLocal();
    static List<Ref<VersionData>> GetLaunchUpdateFiles(const List<Ref<VersionData>>& old);
    static void SaveVersionInfo();

    // The header list of the last version check.
    Ref<VersionHeaderList> m_sVersionInfo;

protected:
    void OnWake() override;

private:
    enum class EState { eNone, eLoading, eComplete, eCancel, eError };
    struct ObjectInfo;
    class AssetCache;

    Routine Download(std::string path, List<std::string> subasset);
    Routine LoadResource(std::string path, Ref<VersionData> data, Ref<ObjectInfo> info);
    void UnloadCache();
    void Remove(const std::string& key);

    static inline Handle<AssetBundleManager> sInstance;
    static inline int64_t s_changes = 0;

    std::unique_ptr<AssetCache> m_aObjectRefs;
    OrderedMap<std::string, Ref<VersionData>> m_vVersionList;
    List<Ref<VersionList>> m_sVersionHeader;
    bool m_bLoad = false;
    int mRequestCnt = 0;
};
