/*
 * Holds the state that a download shows to its poller and turns result codes into text for the
 * player. SetResult raises m_bEnd on success; any other code only makes sure there is an error
 * text, so the derived class can wait in DispErrorDialog and try again.
 */
#include "game/assets/asset_downloader_base.h"

#include "engine/scene/component_type.h"
#include "game/assets/asset_log.h"
#include "game/ui/dialog_common.h"

namespace {

const char* ErrorTextOf(EDownloadResult result) {
    using enum EDownloadResult;
    switch (result) {
        case eNOTFOUND:
        case eVERSION_ERROR: return "ファイルが見つかりませんでした";
        case eCANCEL: return "ダウンロードがキャンセルされました";
        case eTIMEOUT: return "サーバとの接続に失敗しました";
        case eDISKFULL: return "ファイルの保存に失敗しました";
        default: return "ファイルのダウンロードに失敗しました";
    }
}

}  // namespace

void AssetDownloaderBase::Init() {
    m_sError.clear();
    m_eStatus = EDownloadStatus::eWAIT;
    m_eResult = EDownloadResult::eNONE;
    m_bEnd = false;
    m_bCancel = false;
    m_fProgress = 0;
}

void AssetDownloaderBase::SetResult(EDownloadResult result) {
    if (result == EDownloadResult::eSUCCESS)
        m_bEnd = true;
    else
        SetError(result);
    m_eResult = result;
}

// A text that the downloader has set wins over the code's own.
void AssetDownloaderBase::SetError(EDownloadResult result) {
    if (m_sError.empty()) SetErrorText(ErrorTextOf(result));
}

void AssetDownloaderBase::SetStatusFailure(std::string_view url, int responseCode) {
    constexpr int kNotFound = 404;
    const EDownloadResult result = responseCode == kNotFound ? EDownloadResult::eNOTFOUND : EDownloadResult::eFAILED;
    AssetLog::Info("{} -> HTTP {}", url, responseCode);
    // Set outright, because SetError keeps a text that is already there: a 404 after a failed save
    // would still speak of saving.
    SetErrorText(ErrorTextOf(result));
    SetResult(result);
}

void AssetDownloaderBase::SetErrorText(std::string content) {
    m_sError = std::move(content);
    AssetLog::Warning("{}", m_sError);
}

Routine AssetDownloaderBase::DispErrorDialog() {
    // Supplies the general text if none has been set, and leaves m_eResult alone.
    SetError(EDownloadResult::eFAILED);
    // While a dialog is open, later failures wait on it and their own texts are not shown.
    if (!sDialog) sDialog = DialogCommon::CreateOKDialog(m_sError + "\r\n再接続します");
    // This dialog, not the next one that a quicker downloader opens.
    const Handle<DialogCommon> dialog = sDialog;
    // The handle tests false once the dialog is gone.
    co_await WaitUntil{[&] { return !dialog; }};
}

COMPONENT(AssetDownloaderBase, Component)
