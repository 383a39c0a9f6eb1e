// UIBanner: fills a picture with the image at a web address, from the local cache if it was fetched before.
#pragma once

#include <optional>
#include <string>

#include "engine/http/http_request.h"
#include "engine/scene/component.h"

class Picture;
class Texture;

class UIBanner : public Component {
public:
    // Replaces the banner that the target already has.
    static Handle<UIBanner> Regist(std::string path, Handle<Picture> target, bool loadIcon, bool save = true);

    void Init(std::string url, Handle<Picture> target, bool loadIcon, bool save);
    void Load();
    const std::string& Path() const { return m_sPath; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    std::string CachePath() const;
    void CreateLoadIcon();
    void DestroyLoadIcon();
    void FinishDownload();
    void LoadTexture(Ref<Texture> texture);

    std::string m_sPath;
    Handle<Picture> m_txTarget;
    Handle<Picture> m_txLoadIcon;
    bool m_bLoadIcon = false;
    bool m_bSaveFile = true;
    std::optional<HttpRequest> m_sDownloading;
};
