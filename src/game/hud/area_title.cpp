/*
 * Loads an area's title template, shows it and keeps track of when it is over. Load creates the
 * title at once or through Download, Create starts or stops its clip, and OnUpdate clears m_bPlay,
 * which IsEnd reads, when the clip has ended.
 */
#include "game/hud/area_title.h"

#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/field/game_field_manager.h"

COMPONENT(AreaTitle, Component)

bool AreaTitle::Load(int iAreaId, bool bPlay) {
    // Set before loading, so that IsEnd stays false while the bundle is still on its way.
    m_bPlay = bPlay;
    m_prefabPath = Game_Field_Manager::GetAreaTitleAssetPath(iAreaId);
    if (AssetBundleManager::IsLoad(m_prefabPath)) {
        const List<BundleObject> objects = AssetBundleManager::Get(m_prefabPath);
        Create(objects.empty() ? nullptr : objects[0].AsTemplate(), bPlay);
    } else {
        StartRoutine(Download(m_prefabPath, bPlay));
    }
    return true;
}

// path is taken by value: the routine keeps its own copy over the wait, even if another Load
// changes m_prefabPath.
Routine AreaTitle::Download(std::string path, bool bPlay) {
    AssetBundleManager::Load(path);
    co_await WaitUntil{[path] { return AssetBundleManager::IsLoad(path); }};
    const List<BundleObject> objects = AssetBundleManager::Get(path);
    const Handle<SceneObject> prefab = objects.empty() ? nullptr : objects[0].AsTemplate();
    if (prefab)
        Create(prefab, bPlay);
    else
        m_bPlay = false;
}

void AreaTitle::Create(Handle<SceneObject> prefab, bool bPlay) {
    if (!prefab) {
        m_bPlay = false;
        return;
    }
    m_goTitle = Instantiate(prefab, Object());
    m_scrAnime = m_goTitle->GetInChildren<ClipPlayer>(Inactive::Include);
    if (bPlay)
        Play();
    else
        Stop();
}

void AreaTitle::Play() {
    if (!m_goTitle) {
        m_bPlay = false;
        return;
    }
    m_goTitle->SetActive(true);
    if (!m_scrAnime) return;
    // SetSpeed may have been called before the clip player existed, so the stored speed is applied
    // now.
    ApplySpeed();
    m_scrAnime->Play();
}

void AreaTitle::Stop() {
    m_bPlay = false;
    if (!m_scrAnime) return;
    m_scrAnime->autoPlay = false;
    m_scrAnime->Stop();
}

void AreaTitle::SetSpeed(float fSpeed) {
    m_fPlaySpeed = fSpeed;
    ApplySpeed();
}

void AreaTitle::ApplySpeed() {
    if (!m_scrAnime) return;
    for (const Ref<ClipState>& state : m_scrAnime->States()) state->speed = m_fPlaySpeed;
}

void AreaTitle::Kill() {
    if (!m_goTitle) return;
    Destroy(m_goTitle);
    // With the handle cleared, a second Kill returns early and does not unload the bundle again.
    m_goTitle = nullptr;
    m_scrAnime = nullptr;
    AssetBundleManager::Unload(m_prefabPath, true);
}

// A title without an animation never ends by itself; the field's touch ends the wait.
void AreaTitle::OnUpdate() {
    if (m_bPlay && m_scrAnime && !m_scrAnime->IsPlaying()) m_bPlay = false;
}
