// AssetDownloaderBase: what the downloaders share. The owner adds one to an object, starts it, polls IsEnd and
// destroys it. A downloader never gives up: after an error it shows a dialog and tries again.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

class DialogCommon;

enum class EDownloadResult { eSUCCESS, eNOTFOUND, eFAILED, eVERSION_ERROR, eCANCEL, eTIMEOUT, eDISKFULL, eNONE };
enum class EDownloadStatus { eWAIT, eDOWNLOAD, eVERSIONCHECK };

// eNONE, nothing to report, counts as success.
inline bool IsDownloadSuccess(EDownloadResult result) {
    return result == EDownloadResult::eSUCCESS || result == EDownloadResult::eNONE;
}

class AssetDownloaderBase : public Component {
public:
    bool IsEnd() const { return m_bEnd; }
    EDownloadResult Result() const { return m_eResult; }
    const std::string& ErrorMsg() const { return m_sError; }
    float Progress() const { return m_fProgress; }
    bool IsCancel() const { return m_bCancel; }
    void Cancel() { m_bCancel = true; }

    virtual void Init();
    // Only eSUCCESS ends the download.
    virtual void SetResult(EDownloadResult result);
    virtual void Execute() = 0;

    // A reply with such a status carries the server's page, not the file asked for.
    static bool IsErrorStatus(int responseCode) { return responseCode < 200 || responseCode >= 300; }

protected:
    void SetErrorText(std::string content);
    // The reply to `url` came with an error status: a missing file is reported as missing, any other as a failed
    // download, whatever was said of an earlier attempt.
    void SetStatusFailure(std::string_view url, int responseCode);
    // Waits until the player has closed the one dialog that all failing downloaders share.
    Routine DispErrorDialog();

    std::string m_sError;
    EDownloadStatus m_eStatus = EDownloadStatus::eWAIT;
    EDownloadResult m_eResult = EDownloadResult::eNONE;
    bool m_bEnd = false;
    bool m_bCancel = false;
    float m_fProgress = 0;

private:
    void SetError(EDownloadResult result);

    static inline Handle<DialogCommon> sDialog;
};
