// AllAssetDownloadManager: the window that downloads a whole set of files in one go, after naming their size.
#pragma once

#include <string>

#include "game/assets/version_data.h"
#include "game/ui/ui_window_base.h"

class Label;
class ProgressBar;

class AllAssetDownloadManager : public UIWindowBase {
public:
    static Handle<AllAssetDownloadManager> Create(Handle<SceneObject> root);

    // Offers every file that the asset server has.
    void Init();
    // `onClose` is told whether the download ran to its end.
    void Init(const std::string& content, List<Ref<VersionData>> list, Callback<bool> onClose);

    void OnDownloadStart();
    void OnCloseEnd() override;

protected:
    void OnDestroy() override;

private:
    void Open(List<Ref<VersionData>> list, Callback<bool> onClose);
    void CalcFileSize();
    Routine Exec();
    List<Ref<VersionData>> CurrentVersions() const;

    Handle<SceneObject> m_goConfirm;
    Handle<SceneObject> m_goProgress;
    Handle<Label> m_sTitle;
    Handle<Label> m_sConfirmText;
    Handle<ProgressBar> m_sProgess;
    Handle<Label> m_sInfoLabel;
    List<Ref<VersionData>> m_vDownloadList;
    bool m_bDownloadComplete = false;
    Callback<bool> m_sOnClose;
    bool m_bDownloading = false;
};
