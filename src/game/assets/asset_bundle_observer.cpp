#include "game/assets/asset_bundle_observer.h"

#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"

Handle<AssetBundleObserver> AssetBundleObserver::Regist(Handle<SceneObject> target, std::string path) {
    const Handle<AssetBundleObserver> observer = target->GetOrAdd<AssetBundleObserver>();
    observer->m_sPath = std::move(path);
    return observer;
}

void AssetBundleObserver::OnDestroy() {
    if (!m_sPath.empty()) AssetBundleManager::Unload(m_sPath, true);
}

// A clone has no path: it holds no reference of its own to give back.
COMPONENT(AssetBundleObserver, Component)
