/*
 * Runs the two stages of a version check as routines. The header stage fetches the header list and
 * hands it to AssetBundleManager; the list stage walks those headers in order, takes stored lists
 * that match, transfers the others and replaces the index in one go at the end. Both lean on Fetch
 * and Save, which pass their outcome through m_sText and m_bSaveResult, so an outcome must be read
 * before the next call overwrites it. When a list turns out newer or older than its header, the
 * list stage gets a new header list and starts again from the first entry.
 */
#include "game/assets/asset_downloader_version.h"

#include "engine/base/date_time.h"
#include "engine/http/http_request.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_log.h"
#include "game/assets/asset_path.h"
#include "game/assets/async_local_file.h"
#include "game/assets/file_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/ui/dialog_common.h"

namespace {

constexpr const char* kDownloadFailed = "ファイルのダウンロードに失敗しました";

// Paths may hold backslashes, which the URL needs as slashes: lists\a is asked for as lists/a. The
// same path goes to Util::GetAssetFullPath unchanged.
std::string UrlOf(std::string_view fileName) {
    return GameDefine::AssetURL() + AssetPath::WithSlashes(fileName);
}

}  // namespace

// The only way out is a reply without a transport error and without an error status. Its body may
// still fail to decrypt or unzip, so callers have to check what they parse from m_sText.
Routine AssetDownloaderVersionFile::Fetch(std::string fileName, float progressBefore) {
    while (true) {
        // The time keeps caches on the way from answering with an old copy.
        HttpRequest request(UrlOf(fileName) + "?time=" + DateTime::Now().ToString("yyyyMMddHHmmssfff"));
        request.Send();
        while (!request.IsDone()) {
            m_fProgress = progressBefore + request.Progress();
            co_await NextFrame{};
        }
        if (!request.IsError() && !IsErrorStatus(request.ResponseCode())) {
            m_sText = FileManager::LoadFromBytes(request.Body());
            co_return;
        }
        // A lost connection is tried again without a dialog, as a new request with a new time.
        // Other failures set a result and wait for the error dialog first.
        if (request.IsError() && request.ResponseCode() == HttpRequest::kConnectionLost) continue;
        if (request.IsError()) {
            SetErrorText(kDownloadFailed);
            SetResult(EDownloadResult::eFAILED);
        } else {
            SetStatusFailure(request.Address(), request.ResponseCode());
        }
        co_await DispErrorDialog();
    }
}

Routine AssetDownloaderVersionFile::Save(std::string fileName) {
    m_bSaveComplete = false;
    // Both flags are cleared before the writer starts; otherwise the outcome of an earlier save
    // would end the wait below at once.
    m_bSaveResult = false;
    AsyncLocalFileWriter::Regist(Util::GetAssetFullPath(fileName), m_sText, true,
                                 {this, &AssetDownloaderVersionFile::SaveEnd});
    co_await WaitUntil{[this] { return m_bSaveComplete; }};
}

// Called from the writer's update on the main thread, so the waiting routine sees both flags set
// together.
void AssetDownloaderVersionFile::SaveEnd(bool success, std::string) {
    m_bSaveComplete = true;
    m_bSaveResult = success;
}

void AssetDownloaderVersionHeader::Execute() {
    Init();
    StartRoutine(Download());
}

Routine AssetDownloaderVersionHeader::Download() {
    const std::string fileName(VersionHeaderList::kFileName);
    Ref<VersionHeaderList> headers;
    while (true) {
        co_await Fetch(fileName, 0);
        headers = VersionHeaderList::Parse(m_sText);
        if (headers) break;
        // The handle turns false once the dialog is gone. The wait looks for that, and then the
        // loop fetches the list again.
        const Handle<DialogCommon> dialog =
            DialogCommon::CreateOKDialog("更新情報の取得に失敗しました。\r\n再取得します。");
        co_await WaitUntil{[&] { return !dialog; }};
    }
    // RefreshHeader and AssetVersionChecker pick the headers up from here after this component has
    // ended, so they must be in place before the result is set.
    AssetBundleManager::Instance()->m_sVersionInfo = headers;
    // The stored copy is only a fallback for the next launch, so a failed write is no error.
    co_await Save(fileName);
    m_fProgress = 1;
    SetResult(EDownloadResult::eSUCCESS);
}

void AssetDownloaderVersionList::Init() {
    AssetDownloaderBase::Init();
    m_bUpdateFile = false;
    m_iCompleteNum = 0;
    m_iFileNum = 0;
}

void AssetDownloaderVersionList::Execute(Ref<VersionHeaderList> headers) {
    m_sVersionData = std::move(headers);
    Execute();
}

void AssetDownloaderVersionList::Execute() {
    // Without headers it fails before a routine starts, so nothing is requested.
    if (!m_sVersionData) return SetResult(EDownloadResult::eFAILED);
    Init();
    StartRoutine(Download());
}

Routine AssetDownloaderVersionList::Download() {
    do {
        // RefreshHeader also clears the flag, so the test at the end of the loop sees only what
        // this pass found.
        if (m_bHeaderStale) co_await RefreshHeader();
        // A new pass starts from nothing. Lists that the abandoned pass saved are read back from
        // the device if they match the new headers.
        m_vLists.Clear();
        m_iFileNum = m_sVersionData->count;
        for (m_iCompleteNum = 0; m_iCompleteNum < m_iFileNum && !m_bHeaderStale; ++m_iCompleteNum) {
            const Ref<VersionHeader> header = m_sVersionData->list[m_iCompleteNum];
            if (!TakeStoredList(*header)) co_await TransferList(header);
        }
    } while (m_bHeaderStale);

    AssetBundleManager::ReplaceVersionInfo(m_vLists);
    m_fProgress = 1;
    SetResult(EDownloadResult::eSUCCESS);
}

// False sends the caller to TransferList, whether the stored list is missing, unreadable or of
// another date. The dates are only compared for equality, so an older one on the server also leads
// to a download.
bool AssetDownloaderVersionList::TakeStoredList(const VersionHeader& header) {
    const Ref<VersionList> list = VersionList::Parse(FileManager::LoadFromLocal(Util::GetAssetFullPath(header.path)));
    if (!list) return false;
    if (list->lastupdate != header.lastupdate) {
        AssetLog::Info("更新日時が異なるので新しいファイルをDLする\t\nlocal -> {}\r\nheaderfile -> {}",
                       list->lastupdate.c_str(), header.lastupdate.c_str());
        return false;
    }
    list->update = false;
    m_vLists.Add(list);
    return true;
}

Routine AssetDownloaderVersionList::TransferList(Ref<VersionHeader> header) {
    AssetLog::Info("データリストをDLする ({})", UrlOf(header->path));
    m_bUpdateFile = true;
    while (true) {
        // The share of lists already dealt with is the starting point: with 2 of 8 done, progress
        // starts at 0.25.
        co_await Fetch(header->path, static_cast<float>(m_iCompleteNum) / static_cast<float>(m_iFileNum));
        const Ref<VersionList> list = VersionList::Parse(m_sText);
        // A list that cannot be parsed is not fetched again. It is logged, and the walk goes on to
        // the next header.
        if (!list) {
            Log::Problem("ファイルがない " + header->path);
            co_return;
        }
        list->update = true;
        if (list->lastupdate != header->lastupdate) {
            AssetLog::Info("ファイルの日付が一致しません\r\n header:{}\r\nfile:{}", list->lastupdate.c_str(),
                           header->lastupdate.c_str());
            SetResult(EDownloadResult::eVERSION_ERROR);
            co_await DispErrorDialog();
            // The server was updated since the header came; against that header the list would never match.
            m_bHeaderStale = true;
            co_return;
        }
        // Save writes the fetched m_sText, not the parsed list, so the update mark set above never
        // reaches the file.
        co_await Save(header->path);
        if (m_bSaveResult) {
            m_vLists.Add(list);
            co_return;
        }
        AssetLog::Info("ファイルの保存に失敗");
        // Any failed write is reported as a full disk. After the dialog the loop downloads the
        // list again before it tries another save.
        SetResult(EDownloadResult::eDISKFULL);
        co_await DispErrorDialog();
    }
}

// Adds a header downloader to the same object and waits for it. That one ends only with a parsed
// list, so m_sVersionInfo holds new headers when it is read here.
Routine AssetDownloaderVersionList::RefreshHeader() {
    const Handle<AssetDownloaderVersionHeader> downloader = Object()->Add<AssetDownloaderVersionHeader>();
    downloader->Execute();
    co_await WaitUntil{[&] { return downloader->IsEnd(); }};
    Destroy(downloader);
    m_sVersionData = AssetBundleManager::Instance()->m_sVersionInfo;
    m_bHeaderStale = false;
}

COMPONENT(AssetDownloaderVersionHeader, AssetDownloaderBase)
COMPONENT(AssetDownloaderVersionList, AssetDownloaderBase)
