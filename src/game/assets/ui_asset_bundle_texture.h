// UIAssetBundleTexture: how screens show a downloaded picture. It sits on the widget until the bundle has loaded.
#pragma once

#include <string>

#include "engine/scene/component.h"

class Picture;

class UIAssetBundleTexture : public Component {
public:
    // With `loadIcon` the widget is blank behind a spinner meanwhile. Empty when the picture was shown at once.
    static Handle<UIAssetBundleTexture> Regist(std::string path, Handle<Picture> target, bool loadIcon = false);
    // Stops a load that is pending on the widget.
    static void Cancel(Handle<Picture> target);

    void Init(std::string path, Handle<Picture> target, bool loadIcon);
    const std::string& Path() const { return m_sPath; }

protected:
    void OnUpdate() override;
    void OnDestroy() override { RemoveLoadIcon(); }

private:
    void ShowLoadIcon();
    void RemoveLoadIcon();

    std::string m_sPath;
    Handle<Picture> m_txTarget;
    Handle<Picture> m_txLoadIcon;
};
