// AssetDownloaderOne: fetches one asset file into the cache, unless the copy there is right. One component a file.
// It gives up, with eNOTFOUND, only on a file that the server no longer lists.
#pragma once

#include <system_error>

#include "game/assets/asset_downloader_base.h"
#include "game/assets/version_data.h"

class AssetDownloaderOne : public AssetDownloaderBase {
public:
    // The local file is missing or its MD5 is not the entry's.
    static bool IsNeedDownload(const Ref<VersionData>& data);

    void SetData(Ref<VersionData> data) { m_sData = std::move(data); }
    const Ref<VersionData>& Data() const { return m_sData; }
    void Execute(Ref<VersionData> data);
    void Execute() override;

private:
    Routine Download();
    Routine Transfer();
    void OnStored(const std::string& hash, std::error_code error);
    void NoteBadReply();
    Routine UpdateVersion();

    Ref<VersionData> m_sData;
    // Replies that failed their check or came with an error status.
    int m_iBadReplies = 0;
};
