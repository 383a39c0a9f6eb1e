// The two downloaders of a version check: one for the header list, one for the version lists that it names.
#pragma once

#include "game/assets/asset_downloader_base.h"
#include "game/assets/version_data.h"

// What both do with an encrypted version file.
class AssetDownloaderVersionFile : public AssetDownloaderBase {
protected:
    // Tries until the server answers, and leaves the decrypted text, or null, in m_sText.
    Routine Fetch(std::string fileName, float progressBefore);
    // Stores m_sText on the device; m_bSaveResult tells whether that worked.
    Routine Save(std::string fileName);

    Text m_sText;
    bool m_bSaveResult = false;

private:
    void SaveEnd(bool success, std::string path);

    bool m_bSaveComplete = false;
};

// Hands the header list to the bundle manager and stores it.
class AssetDownloaderVersionHeader : public AssetDownloaderVersionFile {
public:
    void Execute() override;

private:
    Routine Download();
};

// Fills the version index from the stored lists that are current and from fresh copies of the others.
class AssetDownloaderVersionList : public AssetDownloaderVersionFile {
public:
    void Init() override;
    void Execute(Ref<VersionHeaderList> headers);
    void Execute() override;

    // At least one list was downloaded.
    bool IsUpdateFile() const { return m_bUpdateFile; }

private:
    Routine Download();
    bool TakeStoredList(const VersionHeader& header);
    Routine TransferList(Ref<VersionHeader> header);
    Routine RefreshHeader();

    int m_iCompleteNum = 0;
    int m_iFileNum = 0;
    Ref<VersionHeaderList> m_sVersionData;
    bool m_bUpdateFile = false;
    // The index to be. The one in use stays as it is until this is whole.
    List<Ref<VersionList>> m_vLists;
    bool m_bHeaderStale = false;
};
