// AssetDownloader: downloads a batch of files, several at a time. The owner adds it to an object, calls Execute,
// polls Progress and IsEnd, reads IsError and destroys it.
#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"
#include "game/assets/version_data.h"

class AssetDownloaderOne;

class AssetDownloader : public Component {
public:
    static constexpr int kConcurrency = 3;

    void Execute(List<Ref<VersionData>> request, int concurrency = kConcurrency);

    // The share of the files that are done.
    float Progress() const { return m_fProgress; }
    bool IsEnd() const { return m_bEnd; }
    bool IsError() const { return !m_vErrorInfo.empty(); }
    bool IsCancel() const { return m_bCancel; }

protected:
    void OnDestroy() override;

private:
    Routine Download();
    void Next();

    std::map<std::string, std::string> m_vErrorInfo;  // by path
    float m_fProgress = 0;
    bool m_bCancel = false;
    bool m_bEnd = false;
    List<Ref<VersionData>> m_vRequestList;
    int m_iRequestIndex = 0;
    int m_iCompleteCount = 0;
    int m_iConcurrency = kConcurrency;
    List<Handle<AssetDownloaderOne>> m_vDownloader;
};
