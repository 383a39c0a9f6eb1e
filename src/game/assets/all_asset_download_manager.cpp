/*
 * Asks the player to confirm a download, runs it behind a progress bar and reports the outcome in
 * a dialog. Both Init overloads end in Open, which stores the list and shows the confirm panel;
 * OnDownloadStart then runs Exec as a routine. Exec refreshes the version index first and hands
 * the entries, looked up afresh by path, to an AssetDownloader on the window's own object. It
 * closes the window on either outcome, and OnCloseEnd passes m_bDownloadComplete to the callback.
 */
#include "game/assets/all_asset_download_manager.h"

#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_downloader.h"
#include "game/assets/asset_version_checker.h"
#include "game/core/util/game_define.h"
#include "game/core/util/list_helper.h"
#include "game/core/util/util.h"
#include "game/ui/dialog_common.h"

namespace {

constexpr const char* kFailed = "ダウンロードに失敗しました\n通信環境の良い場所で、もう一度お試しください";

}  // namespace

Handle<AllAssetDownloadManager> AllAssetDownloadManager::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<AllAssetDownloadManager>(Resources::LoadTemplate("UI/Dialog/Dialog_Download"),
                                                                root);
}

void AllAssetDownloadManager::Init() {
    Open(AssetBundleManager::GetAllList(), nullptr);
}

void AllAssetDownloadManager::Init(const std::string& content, List<Ref<VersionData>> list, Callback<bool> onClose) {
    m_sTitle->text = content + "\r\n\r\n※Wi-Fi環境推奨";
    Open(std::move(list), std::move(onClose));
}

void AllAssetDownloadManager::Open(List<Ref<VersionData>> list, Callback<bool> onClose) {
    m_vDownloadList = std::move(list);
    m_sOnClose = std::move(onClose);
    // Closing the window before a download has finished therefore reports false.
    m_bDownloadComplete = false;
    // Adds up m_vDownloadList, so the list has to be stored before this call.
    CalcFileSize();
    m_goConfirm->SetActive(true);
    m_goProgress->SetActive(false);
    Bringin();
}

// Files that are on the device already count too.
void AllAssetDownloadManager::CalcFileSize() {
    m_sConfirmText->text =
        "データをダウンロードしますか？\r\n（約" + Util::GetFileSizeText(TotalSize(m_vDownloadList)) + "）";
}

void AllAssetDownloadManager::OnDownloadStart() {
    // Exec holds the flag while it works, so a repeated call during a download does not start a
    // second one beside it.
    if (!m_bDownloading) StartRoutine(Exec());
}

Routine AllAssetDownloadManager::Exec() {
    m_bDownloading = true;
    // Lowered again below before the outcome is looked at, and by OnDestroy if the window goes
    // while the download is running.
    Screen::SetKeepAwake(true);
    m_sProgess->SetValue(0);
    m_goConfirm->SetActive(false);
    m_goProgress->SetActive(true);
    AssetVersionChecker::UpdateRequest();
    co_await WaitUntil{AssetVersionChecker::IsEnd};

    m_sInfoLabel->text = "ダウンロード中...";
    const Handle<AssetDownloader> downloader = Object()->Add<AssetDownloader>();
    downloader->Execute(CurrentVersions());
    while (!downloader->IsEnd()) {
        m_sProgess->SetValue(downloader->Progress());
        co_await NextFrame{};
    }
    // The loop ends as soon as IsEnd holds, so the last value it drew may be short of full.
    m_sProgess->SetValue(1);
    // The outcome lives in the downloader and has to be read before that is destroyed.
    const bool failed = downloader->IsError();
    Destroy(downloader);

    m_bDownloading = false;
    Screen::SetKeepAwake(false);
    // A file that did not arrive leaves the download undone: the player is told, and may try again later.
    if (failed) {
        OnClose();
        DialogCommon::CreateOKDialog(kFailed);
        co_return;
    }
    Preferences::SetInt(GameDefine::sKEY_ALL_ASSET_DOWNLOAD, 1);
    Preferences::Save();
    // Must be set before OnClose, because OnCloseEnd hands this flag to the callback.
    m_bDownloadComplete = true;
    OnClose();
    DialogCommon::CreateOKDialog("ダウンロードが完了しました");
}

// The refresh may have changed the files that the window was opened with, or withdrawn them.
List<Ref<VersionData>> AllAssetDownloadManager::CurrentVersions() const {
    // A path that the index no longer knows maps to null and is left out: five files with one
    // withdrawn make a request of four.
    return ListHelper::WithoutGaps(m_vDownloadList.Map(
        [](const Ref<VersionData>& data) { return AssetBundleManager::GetVersionInfo(data->path); }));
}

void AllAssetDownloadManager::OnCloseEnd() {
    m_sOnClose(m_bDownloadComplete);
    UIWindowBase::OnCloseEnd();
    Destroy(Object());
}

void AllAssetDownloadManager::OnDestroy() {
    if (m_bDownloading) Screen::SetKeepAwake(false);
}

COMPONENT(AllAssetDownloadManager, UIWindowBase,
          FIELDS(m_goConfirm, m_goProgress, m_sTitle, m_sConfirmText, m_sProgess, m_sInfoLabel),
          METHODS(OnDownloadStart))
