/*
 * Puts a bundled picture on a widget, at once if its bundle is loaded and otherwise through a
 * temporary component on the widget's object. Regist first cancels what was pending, then decides
 * whether waiting is needed. The component asks for the bundle in Init and polls each frame until
 * it is there. It then sets the picture, removes its spinner and destroys itself.
 */
#include "game/assets/ui_asset_bundle_texture.h"

#include "engine/base/time.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/picture.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_path.h"

namespace {

constexpr float kSpinDegreesPerSecond = -270;

// The reference is never given back: pictures stay cached until the scene changes.
void ShowLoaded(std::string_view path, Handle<Picture> target) {
    target->texture = AssetBundleManager::Get(path).At(0).As<Texture>();
}

}  // namespace

Handle<UIAssetBundleTexture> UIAssetBundleTexture::Regist(std::string path, Handle<Picture> target, bool loadIcon) {
    // Comes before the early returns: an older load left pending would finish later and replace
    // the picture wanted now.
    Cancel(target);
    if (target->texture && Strings::EqualsIgnoringCase(target->texture->name, AssetPath::FileName(path)))
        return nullptr;
    if (AssetBundleManager::IsLoad(path)) {
        ShowLoaded(path, target);
        return nullptr;
    }
    const Handle<UIAssetBundleTexture> loading = target->Object()->Add<UIAssetBundleTexture>();
    loading->Init(std::move(path), target, loadIcon);
    return loading;
}

void UIAssetBundleTexture::Cancel(Handle<Picture> target) {
    if (const Handle<UIAssetBundleTexture> pending = target->Get<UIAssetBundleTexture>()) {
        Log::Info("読み込み途中のスクリプトがあったので削除する");
        pending->RemoveLoadIcon();
        Destroy(pending);
    }
}

void UIAssetBundleTexture::Init(std::string path, Handle<Picture> target, bool loadIcon) {
    m_sPath = std::move(path);
    m_txTarget = target;
    if (loadIcon) {
        ShowLoadIcon();
        target->texture = nullptr;
    } else {
        RemoveLoadIcon();
    }
    AssetBundleManager::Load(m_sPath);
}

void UIAssetBundleTexture::OnUpdate() {
    if (m_txLoadIcon) {
        const Handle<SceneObject> spinner = m_txLoadIcon->Object();
        // Unscaled time keeps the spinner turning while the game's time is stopped; at 270 degrees
        // a second a full turn takes about 1.33 seconds.
        spinner->SetLocalEuler(spinner->LocalEuler() + Vec3(0, 0, kSpinDegreesPerSecond * Time::UnscaledDelta()));
    }
    if (!AssetBundleManager::IsLoad(m_sPath)) return;
    // The widget can be gone by the time the bundle arrives.
    if (m_txTarget) ShowLoaded(m_sPath, m_txTarget);
    RemoveLoadIcon();
    Destroy(this);
}

void UIAssetBundleTexture::ShowLoadIcon() {
    if (m_txLoadIcon) return;
    m_txLoadIcon = SceneObject::Create("LoadIcon", Object())->Add<Picture>();
    m_txLoadIcon->texture = Resources::Load<Texture>("UI/Loading_Tex");
    // The shorter side keeps the icon square and inside the widget: 200 by 80 gives 80 by 80.
    m_txLoadIcon->size = Vec2(std::min(m_txTarget->Width(), m_txTarget->Height()));
    m_txLoadIcon->depth = m_txTarget->depth + 1;
    m_txLoadIcon->Object()->SetLocalPosition(Vec3(m_txTarget->LocalRect().Center(), 0));
}

void UIAssetBundleTexture::RemoveLoadIcon() {
    if (m_txLoadIcon) Destroy(m_txLoadIcon->Object());
    // Clearing the handle makes a repeated call harmless, as when OnDestroy follows Cancel or a
    // finished load.
    m_txLoadIcon = nullptr;
}

COMPONENT(UIAssetBundleTexture, Component, FIELDS(m_sPath, m_txTarget, m_txLoadIcon))
