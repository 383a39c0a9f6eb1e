// AssetBundleObserver: releases a bundle when the object it sits on is destroyed.
#pragma once

#include <string>

#include "engine/scene/component.h"

class AssetBundleObserver : public Component {
public:
    // An object has one observer: a second call replaces the path.
    static Handle<AssetBundleObserver> Regist(Handle<SceneObject> target, std::string path);

protected:
    void OnDestroy() override;

private:
    std::string m_sPath;
};
