#include "game/assets/asset_downloader_one.h"

#include <future>

#include "engine/base/files.h"
#include "engine/http/http_request.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_log.h"
#include "game/assets/asset_path.h"
#include "game/assets/asset_version_checker.h"
#include "game/assets/file_manager.h"
#include "game/core/util/game_define.h"
#include "game/core/util/util.h"
#include "game/ui/connecting_icon.h"

namespace {

constexpr const char* kSaveFailed = "ファイルの保存に失敗しました";

struct Stored {
    std::string hash;
    std::error_code error;
};

// Writes only what has the expected hash. Runs on any thread.
Stored Store(std::string_view body, const std::string& file, const std::string& expectedHash) {
    Stored stored{Util::ToMD5HashStringFromBinary(body)};
    if (stored.hash == expectedHash) stored.error = Files::Write(file, body);
    return stored;
}

}  // namespace

bool AssetDownloaderOne::IsNeedDownload(const Ref<VersionData>& data) {
    const std::string file = Util::GetAssetFullPath(data->FileName());
    if (!FileManager::IsExist(file)) {
        AssetLog::Info("ファイルがない \r\n{}\r\n{}", file, data->FileName());
        // Fetched once, and gone since: a failed attempt must not pass for one that brought it.
        data->download = false;
        return true;
    }
    if (data->download) return false;

    const std::string hash = Util::ToMD5HashStringFromFile(file);
    data->download = hash == data->hash;
    if (!data->download) AssetLog::Info("ファイルの差分があった({}) \r\n{}\r\n{}", file, data->hash.c_str(), hash);
    return !data->download;
}

void AssetDownloaderOne::Execute(Ref<VersionData> data) {
    SetData(std::move(data));
    Execute();
}

void AssetDownloaderOne::Execute() {
    if (m_sData)
        StartRoutine(Download());
    else
        SetResult(EDownloadResult::eFAILED);
}

Routine AssetDownloaderOne::Download() {
    while (IsNeedDownload(m_sData)) {
        if (m_sData->split_num > 1) {
            Log::Problem(fmt::format("{} is served in {} pieces, which cannot be fetched", m_sData->FileName(),
                                     m_sData->split_num));
            break;
        }
        m_eStatus = EDownloadStatus::eDOWNLOAD;
        co_await Transfer();
        if (m_sData->download) break;
        if (m_eResult != EDownloadResult::eVERSION_ERROR) {
            co_await DispErrorDialog();
            continue;
        }
        co_await UpdateVersion();
        // Trying on would keep the player in the error dialog for good.
        if (!AssetBundleManager::ExistVersionInfo(m_sData->path)) {
            Log::Problem(m_sData->FileName() + " is no longer on the asset server");
            SetResult(EDownloadResult::eNOTFOUND);
            m_bEnd = true;
            co_return;
        }
    }

    // A refresh may have brought a newer entry meanwhile; that one stays.
    const Ref<VersionData> indexed = AssetBundleManager::GetVersionInfo(m_sData->path);
    if (!m_sData->raw && (!indexed || indexed->Compare(*m_sData)))
        AssetBundleManager::RegistVersionInfo(m_sData->path, m_sData);
    m_fProgress = 1;
    SetResult(EDownloadResult::eSUCCESS);
}

Routine AssetDownloaderOne::Transfer() {
    const std::string url = GameDefine::AssetURL() + AssetPath::WithSlashes(m_sData->FileName());
    AssetLog::Info("download -> {}", url);
    while (true) {
        HttpRequest request(url + "?time=" + m_sData->hash);
        request.Send();
        while (!request.IsDone()) {
            ConnectingIcon::DispRequest("Downloading");
            m_fProgress = request.Progress();
            co_await NextFrame{};
        }
        if (request.IsError()) continue;
        if (IsErrorStatus(request.ResponseCode())) {
            SetStatusFailure(request.Address(), request.ResponseCode());
            NoteBadReply();
            co_return;
        }

        // A write waits for the disk, and a list's icons arrive by the dozen. In lockstep the frame waits for it, so
        // that a run repeats, but it is still written beside the frame, as a player's game writes it.
        std::future<Stored> storing =
            std::async(std::launch::async, Store, std::string_view(request.Body()),
                       Util::GetAssetFullPath(m_sData->FileName()), std::string(m_sData->hash));
        if (Frame::IsLockstep()) storing.wait();
        while (storing.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) co_await NextFrame{};
        const Stored stored = storing.get();
        OnStored(stored.hash, stored.error);
        co_return;
    }
}

void AssetDownloaderOne::OnStored(const std::string& hash, std::error_code error) {
    const std::string file = Util::GetAssetFullPath(m_sData->FileName());
    if (hash != m_sData->hash) {
        AssetLog::Info("ファイルのhash値が一致しません({})\r\n header:{}\r\nfile:{}", file, m_sData->hash.c_str(),
                       hash);
        SetErrorText(kSaveFailed);
        SetResult(EDownloadResult::eFAILED);
        NoteBadReply();
    } else if (error) {
        AssetLog::Info("{}\r\n{}", kSaveFailed, error.message());
        SetErrorText(kSaveFailed);
        SetResult(EDownloadResult::eFAILED);
    } else {
        m_sData->download = true;
    }
}

// When trying again did not help, the server may have a newer file than the index knows, or none at all.
void AssetDownloaderOne::NoteBadReply() {
    if (++m_iBadReplies % 2 == 0) SetResult(EDownloadResult::eVERSION_ERROR);
}

Routine AssetDownloaderOne::UpdateVersion() {
    AssetLog::Info("バージョンが一致しなかったのでバージョンヘッダを更新します");
    m_eStatus = EDownloadStatus::eVERSIONCHECK;
    AssetVersionChecker::UpdateRequest();
    co_await WaitUntil{AssetVersionChecker::IsEnd};
    m_eResult = AssetVersionChecker::Result();
    if (Ref<VersionData> current = AssetBundleManager::GetVersionInfo(m_sData->path)) m_sData = std::move(current);
}

COMPONENT(AssetDownloaderOne, AssetDownloaderBase)
