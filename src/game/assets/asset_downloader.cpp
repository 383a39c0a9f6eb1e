/*
 * Works through a list of files with a few routines side by side, each fetching one entry through
 * its own AssetDownloaderOne. A routine that finishes records its error, updates the progress and
 * calls Next, which starts a successor or settles whether the batch is over.
 */
#include "game/assets/asset_downloader.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "game/assets/asset_downloader_one.h"
#include "game/assets/asset_log.h"

void AssetDownloader::Execute(List<Ref<VersionData>> request, int concurrency) {
    m_vRequestList = std::move(request);
    // With zero or less no routine would start, and a filled list would never end.
    m_iConcurrency = std::max(concurrency, 1);
    m_vErrorInfo.clear();
    m_bCancel = false;
    m_iRequestIndex = 0;
    m_iCompleteCount = 0;
    m_bEnd = m_vRequestList.empty();
    m_fProgress = m_bEnd ? 1 : 0;

    if (m_bEnd) AssetLog::Warning("アセットがないのにダウンロードリクエストが来た");
    for (int i = 0; i < std::min(m_vRequestList.Count(), m_iConcurrency); ++i) StartRoutine(Download());
}

Routine AssetDownloader::Download() {
    const Ref<VersionData> entry = m_vRequestList[m_iRequestIndex++];
    const Handle<AssetDownloaderOne> worker = Object()->Add<AssetDownloaderOne>();
    m_vDownloader.Add(worker);
    worker->Execute(entry);
    co_await WaitUntil{[&] { return worker->IsEnd(); }};

    if (!IsDownloadSuccess(worker->Result())) m_vErrorInfo[entry->path] = worker->ErrorMsg();
    m_vDownloader.Remove(worker);
    Destroy(worker);
    co_await NextFrame{};

    m_fProgress = static_cast<float>(++m_iCompleteCount) / static_cast<float>(m_vRequestList.Count());
    Next();
}

void AssetDownloader::Next() {
    // With five files, the third completion finds all five handed out but only three done; m_bEnd
    // turns true at the fifth.
    if (!m_bCancel && m_iRequestIndex < m_vRequestList.Count())
        StartRoutine(Download());
    else
        m_bEnd = m_iCompleteCount == m_iRequestIndex;
}

void AssetDownloader::OnDestroy() {
    // The workers are components of their own on the same object, which may outlive this one.
    for (const Handle<AssetDownloaderOne>& worker : m_vDownloader) Destroy(worker);
}

COMPONENT(AssetDownloader, Component)
