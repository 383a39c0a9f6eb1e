/*
 * Loads one field map as an additive scene from its bundle and removes it again. CreateField
 * starts LoadRoutine, which first unloads the former map, then fetches the bundle, adds the scene,
 * waits for its MapAreaSceneRoot to wake and switches on the area below it. Progress and two end
 * flags tell how far the work is, since both jobs can run over several frames. The scene name,
 * bundle and path are static, and UnloadRoutine uses them to take down what was loaded.
 */
#include "game/field/field_scene_loader.h"

#include "engine/base/log.h"
#include "engine/scene/bundle.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scenes.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_world.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/field/map/game_map_area_base.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(MapAreaSceneRoot, Component, FIELDS(m_goNavmeshRoot))
COMPONENT(FieldSceneLoader, Component)

namespace {

constexpr const char* kMapAreaFolder = "Scene/MapArea/";
constexpr const char* kLoadFailed = "フィールドの読込みに失敗しました。";

}  // namespace

void MapAreaSceneRoot::OnWake() {
    s_Instance = this;
}

void MapAreaSceneRoot::OnDestroy() {
    if (s_Instance == this) s_Instance = nullptr;
}

std::string FieldSceneLoader::GetFieldSceneName(int areaId, int stageId, bool isDungeon) {
    // Area 3, stage 12 in a dungeon gives MapArea_03_012_Dun.
    return fmt::format("MapArea_{:02}_{:03}{}", areaId, stageId, isDungeon ? "_Dun" : "");
}

std::string FieldSceneLoader::GetFieldAssetPath(int areaId, int stageId, bool isDungeon) {
    return kMapAreaFolder + GetFieldSceneName(areaId, stageId, isDungeon);
}

void FieldSceneLoader::OnWake() {
    if (s_instance && s_instance != this) {
        // The first loader stays. The duplicate's OnDestroy then returns early, so it does not
        // drop the bundle that the first one uses.
        Destroy(this);
        return;
    }
    s_instance = this;
}

void FieldSceneLoader::OnDestroy() {
    if (s_instance != this) return;
    UnloadSceneBundle();
    s_instance = nullptr;
}

void FieldSceneLoader::CreateField(int areaId, int stageId, Callback<> failedCb, AssetLoader::FailedCallback retryCb) {
    // Reset before the routine starts, so that a flag left from the last map is not taken for this
    // one. On failure it stays false.
    m_isEndCreateFiled = false;
    m_makeFieldProgress = 0;
    StartRoutine(LoadRoutine(areaId, stageId, std::move(failedCb), std::move(retryCb)));
}

Routine FieldSceneLoader::LoadRoutine(int areaId, int stageId, Callback<> failedCb,
                                      AssetLoader::FailedCallback retryCb) {
    const Ref<MapInfo> map = MasterData::MapInfo ? MasterData::MapInfo->Find(areaId, stageId) : nullptr;
    if (!map) {
        Log::Problem(fmt::format("マップがありません: {} {}", areaId, stageId));
        ShowLoadFailure();
        co_return;
    }
    // The old map must go first: its MapAreaSceneRoot would otherwise satisfy the wait below at
    // once.
    co_await UnloadRoutine();

    m_makeFieldProgress = 0.2f;
    const std::string path = GetFieldAssetPath(areaId, stageId, map->IsDungeon());
    // Shared with the callback, which sets it when the load ends; the loop below polls it once a
    // frame.
    const Ref<int> result = MakeRef(0);  // 1 loaded, -1 failed
    const Handle<AssetLoader> loader = Object()->Add<AssetLoader>();
    loader->Add(path);
    loader->Load(Unowned([result](bool success) { *result = success ? 1 : -1; }), AssetLoader::eFailedProc::CallBack,
                 retryCb);
    while (*result == 0) co_await NextFrame{};
    if (loader) loader->Kill();
    if (*result < 0) {
        if (failedCb) failedCb();
        // Goes straight to the title, without the dialog of the other failures.
        System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
        co_return;
    }
    m_makeFieldProgress = 0.5f;

    const List<BundleObject> objects = AssetBundleManager::Get(path);
    const Ref<Bundle> bundle = objects.empty() ? nullptr : objects[0].AsBundle();
    if (!bundle || bundle->ScenePaths().empty()) {
        Log::Problem(fmt::format("シーンがありません: {}", path));
        ShowLoadFailure();
        co_return;
    }
    s_sceneBudnle = bundle;
    const std::string scenePath = bundle->ScenePaths()[0];
    const Handle<SceneObject> scene = bundle->LoadTemplate(scenePath);
    if (!scene) {
        ShowLoadFailure();
        co_return;
    }
    s_sceneName = scene->Name();
    Scenes::LoadAdditive(scene);
    co_await NextFrame{};
    s_fieldPath = path;
    m_makeFieldProgress = 0.8f;

    // A scene without its root would be waited for without end; it is a broken map.
    for (int frame = 0; !MapAreaSceneRoot::Instance(); ++frame) {
        Log::Warning("これが何十回も出るようなら、マップのシーンにMapAreaSceneRootが存在しない");
        if (frame >= sc_iRootWaitFrames) {
            Log::Problem(fmt::format("MapAreaSceneRootがありません: {}", path));
            ShowLoadFailure();
            co_return;
        }
        co_await NextFrame{};
    }
    // The area may be inactive in the scene, so the search includes inactive objects and the area
    // is switched on afterwards.
    const Handle<Game_MapArea_Base> area =
        MapAreaSceneRoot::Instance()->Object()->GetInChildren<Game_MapArea_Base>(Inactive::Include);
    if (!area) {
        Log::Problem(fmt::format("Game_MapArea_Baseがありません: {}", path));
        ShowLoadFailure();
        co_return;
    }
    area->Object()->SetActive(true);
    m_fieldRootObj = area->Object();
    m_isEndCreateFiled = true;
    m_makeFieldProgress = 1;
}

void FieldSceneLoader::ShowLoadFailure() {
    DialogCommon::CreateOKDialog(kLoadFailed, Unowned([](EButtonKind) {
                                     // Until the tutorial step Main04_Battle011 is done, the
                                     // player goes back to the title and not to the academy.
                                     const eSystemMenuKind next = Tutorial::IsDone(eTutorial::Main04_Battle011)
                                                                      ? eSystemMenuKind::Academy
                                                                      : eSystemMenuKind::Title;
                                     System_MenuManager::GetInst()->SetMenuRequest(next, true, true, true);
                                 }));
}

void FieldSceneLoader::ClearField() {
    m_isEndClearField = false;
    StartRoutine(UnloadRoutine());
}

Routine FieldSceneLoader::UnloadRoutine() {
    // With no map loaded, both waits are skipped and the routine ends without a pause.
    if (!s_sceneName.empty()) {
        Scenes::Unload(s_sceneName);
        co_await NextFrame{};
    }
    UnloadSceneBundle();
    // Unload is repeated once a frame while references remain, and the bound keeps a reference
    // that is never released from holding up the next load for ever.
    for (int frame = 0;
         frame < sc_iRootWaitFrames && !s_fieldPath.empty() && AssetBundleManager::IsExistObjectRefs(s_fieldPath);
         ++frame) {
        AssetBundleManager::Unload(s_fieldPath, true);
        co_await NextFrame{};
    }
    m_fieldRootObj = nullptr;
    s_fieldPath.clear();
    s_sceneName.clear();
    m_isEndClearField = true;
}

void FieldSceneLoader::UnloadSceneBundle() {
    s_sceneBudnle = nullptr;
}
