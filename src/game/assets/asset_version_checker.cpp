/*
 * Runs the version check as one routine on a single object that outlives scene changes. It adds a
 * header downloader, waits for it, then feeds the headers it left in AssetBundleManager to a list
 * downloader, so the order of the two is fixed. While each runs, its progress is copied into the
 * checker's own.
 */
#include "game/assets/asset_version_checker.h"

#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_downloader_version.h"

Handle<AssetVersionChecker> AssetVersionChecker::Instance() {
    // OnWake sets _instance while the component is added, which is what the return below relies
    // on.
    if (!_instance)
        SceneObject::Create("AssetVersionChecker")->Add<AssetVersionChecker>()->Object()->KeepAcrossScenes();
    return _instance;
}

void AssetVersionChecker::Request() {
    if (!Instance()->m_bExecute) Instance()->Execute();
}

void AssetVersionChecker::Init() {
    AssetDownloaderBase::Init();
    m_eKind = EKind::eHEADER;
    m_bUpdateFileList = false;
    m_bExecute = false;
}

void AssetVersionChecker::Execute() {
    Init();
    StartRoutine(Download());
}

Routine AssetVersionChecker::Download() {
    // Set after Init has cleared it, and held until the end, so that Request starts no second
    // routine alongside this one.
    m_bExecute = true;
    const Handle<AssetDownloaderVersionHeader> header = Object()->Add<AssetDownloaderVersionHeader>();
    header->Execute();
    co_await ExecLoader(header);
    Destroy(header);

    m_eKind = EKind::eLIST;
    const Handle<AssetDownloaderVersionList> lists = Object()->Add<AssetDownloaderVersionList>();
    lists->Execute(AssetBundleManager::Instance()->m_sVersionInfo);
    co_await ExecLoader(lists);
    // Read before the downloader is destroyed, as the answer lives in it.
    m_bUpdateFileList = lists->IsUpdateFile();
    Destroy(lists);

    m_eKind = EKind::eNUM;
    m_bEnd = true;
    m_bExecute = false;
}

// The result stays eNONE unless the loader met an error on its way.
Routine AssetVersionChecker::ExecLoader(Handle<AssetDownloaderBase> loader) {
    while (!loader->IsEnd()) {
        m_fProgress = loader->Progress();
        co_await NextFrame{};
    }
    if (!loader->ErrorMsg().empty()) m_eResult = loader->Result();
}

COMPONENT(AssetVersionChecker, AssetDownloaderBase)
