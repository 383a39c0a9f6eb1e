// AssetVersionChecker: brings the version index up to date: the header list first, then the lists that changed.
//
//   AssetVersionChecker::Request();
//   co_await WaitUntil{AssetVersionChecker::IsEnd};
//   if (IsDownloadSuccess(AssetVersionChecker::Result())) ...
#pragma once

#include "game/assets/asset_downloader_base.h"

class AssetVersionChecker : public AssetDownloaderBase {
public:
    static Handle<AssetVersionChecker> Instance();

    // Ignored while a check is running.
    static void Request();
    // A refresh in the middle of play. It needs nothing more: every check replaces the whole index.
    static void UpdateRequest() { Request(); }
    static bool IsEnd() { return Instance()->m_bEnd; }
    static EDownloadResult Result() { return Instance()->m_eResult; }

    void Init() override;
    void Execute() override;

protected:
    void OnWake() override { _instance = this; }

private:
    enum class EKind { eHEADER, eLIST, eNUM };

    Routine Download();
    Routine ExecLoader(Handle<AssetDownloaderBase> loader);

    static inline Handle<AssetVersionChecker> _instance;

    bool m_bExecute = false;
    EKind m_eKind = EKind::eHEADER;
    bool m_bUpdateFileList = false;
};
