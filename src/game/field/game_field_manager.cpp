/*
 * Builds the three area roots and fills them: the map scene through FieldSceneLoader, the battle
 * stages from their own bundles. CreateField_MapArea starts LoadMapArea, which waits for the
 * scene, starts the stages without waiting for them, builds the navigation and then sets
 * m_isEndCreate. SetEnableField shows one root and hides the others. ClearField destroys what was
 * built and unloads the scene, and Initialize must run before the next map. The routines report
 * through flags that callers poll with IsEndCreateField, IsEndClearField and CanShowBattle.
 */
#include "game/field/game_field_manager.h"

#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_bundle_observer.h"
#include "game/assets/master/master_world.h"
#include "game/battle/presentation/game_battle_area_base.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/field_scene_loader.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

COMPONENT(Game_Field_Manager, Component)

namespace {

constexpr std::array<const char*, 3> kRootTemplates = {
    "Game/Game/FieldRoot_MapArea",
    "Game/Game/FieldRoot_BattleArea",
    "Game/Game/FieldRoot_TownMap",
};
constexpr const char* kBattleAreaFolder = "Game/Field/BattleArea/";
constexpr const char* kAreaTitleFolder = "Game/UI/MapArea/UI_Field_Title/";
constexpr int kTrainingArea = 99;
constexpr int kTrainingBattleArea = 1;

int Index(eAreaKind kind) {
    return static_cast<int>(kind);
}

// The flag's index is one byte, so areas are told apart by the low eight bits of their id: area 3
// gives 3, and area -1 gives 255. Game_Manager sets the flag with the same mask, and the two must
// stay alike.
bool IsVisited(int areaId) {
    return GameStateManager::Instance()->GetFlag(EFlag::eVISIT_AREA, static_cast<uint8_t>(areaId & 0xff));
}

}  // namespace

void Game_Field_Manager::OnWake() {
    m_inst = this;
    Initialize();
}

// The handle is emptied only while it still names this object, so that a later manager that has
// taken the place in OnWake is kept.
void Game_Field_Manager::OnDestroy() {
    if (m_inst == this) m_inst = nullptr;
}

// Roots that stand are kept and the missing ones are made, which is what lets the call be repeated
// after ClearField has emptied them. The spawner object is made anew on each call, without a look
// at an earlier one.
void Game_Field_Manager::Initialize() {
    m_fieldLoader = Object()->GetOrAdd<FieldSceneLoader>();
    for (int i = 0; i < 3; ++i) {
        if (m_fieldRootObj[i]) continue;
        m_fieldRootObj[i] = Resources::Instantiate(kRootTemplates[i], Object());
        if (!m_fieldRootObj[i]) {
            // A template that cannot be instantiated is replaced by an empty object named after
            // the last part of its path: the last slash of "Game/Game/FieldRoot_MapArea" is at 9,
            // so the name starts at 10, "FieldRoot_MapArea".
            m_fieldRootObj[i] =
                SceneObject::Create(kRootTemplates[i] + std::string_view(kRootTemplates[i]).rfind('/') + 1, Object());
        }
        m_fieldRootObj[i]->SetActive(true);
    }
    m_spawnerMng = SceneObject::Create("SpawnerMng", m_fieldRootObj[Index(eAreaKind::MapArea)]);
    m_spawnerMng->Add<Game_Spawner_Manager>();
}

Handle<SceneObject> Game_Field_Manager::GetFieldRootTransform(eAreaKind kind) const {
    const int index = Index(kind);
    return index >= 0 && index < 3 ? m_fieldRootObj[index] : nullptr;
}

Handle<Game_MapArea_Base> Game_Field_Manager::GetCurrentMapArea() const {
    return m_fieldMainObj[0] ? m_fieldMainObj[0]->Get<Game_MapArea_Base>() : nullptr;
}

// The map is ordered, so the fallback is the stage with the lowest kind. A dungeon with one
// background stores it as kind 1, and a request for kind 3 then gets that one too.
Handle<Game_BattleArea_Base> Game_Field_Manager::GetCurrentBattleArea(int areaKind) const {
    if (const auto found = m_battleMainObj.find(areaKind); found != m_battleMainObj.end() && found->second)
        return found->second;
    for (const auto& [kind, stage] : m_battleMainObj)
        if (stage) return stage;
    return nullptr;
}

void Game_Field_Manager::CreateField_MapArea(int areaId, int stageId) {
    // Cleared before the routine starts, so that a caller that polls IsEndCreateField right after
    // this call does not read the end of the former load.
    m_isEndCreate = false;
    StartRoutine(LoadMapArea(areaId, stageId));
}

// May reach 1 before IsEndCreateField is true: the loader has finished by then, but the navigation
// is built a frame later. Wait on IsEndCreateField, and use this for the bar alone.
float Game_Field_Manager::GetCreateFieldProgress() const {
    return m_isEndCreate || !m_fieldLoader ? 1 : m_fieldLoader->GetCreateFieldProgress();
}

Routine Game_Field_Manager::LoadMapArea(int areaId, int stageId) {
    // Without a row the loader shows the failure and leaves the field; nothing here waits for ever.
    m_fieldLoader->CreateField(areaId, stageId, Unowned(&Game_Field_Manager::FailedCallback),
                               Unowned(&Game_Field_Manager::RetryCallback));
    while (!m_fieldLoader->IsEndCreateField()) co_await NextFrame{};
    m_fieldMainObj[0] = m_fieldLoader->GetFieldRootObj();
    // Started and not awaited: the player may enter the map while the stages still load, and
    // m_isLoadingBattleArea makes CanShowBattle answer true meanwhile.
    StartRoutine(LoadBattleArea());
    co_await NextFrame{};
    BuildNavMesh();
    // Set last, so that whoever sees the end of the load also finds the navigation built.
    m_isEndCreate = true;
}

// Builds each surface found below the scene's root. Where the scene names no navigation root, the
// object of the first surface stands in for it; without a scene root nothing is built.
void Game_Field_Manager::BuildNavMesh() {
    const Handle<MapAreaSceneRoot> root = MapAreaSceneRoot::Instance();
    m_navmeshObj = root ? root->m_goNavmeshRoot : nullptr;
    if (!root) return;
    for (const Handle<NavMeshSurface>& surface : root->Object()->GetAllInChildren<NavMeshSurface>()) {
        if (!m_navmeshObj) m_navmeshObj = surface->Object();
        surface->BuildNavMesh();
    }
}

void Game_Field_Manager::MakeField_BattleArea() {
    StartRoutine(LoadBattleArea());
}

// Area 1 and kind 2 give "Game/Field/BattleArea/BattleArea_0010002": three digits for the area,
// four for the kind.
std::string Game_Field_Manager::GetBattleAreaPath(int areaId, int kind) {
    return fmt::format("{}BattleArea_{:03}{:04}", kBattleAreaFolder, areaId, kind);
}

// Puts a path into `wanted` only if it has to be loaded: not when another kind already asks for
// it, when no such asset exists, or when a standing stage came from it. That last stage is marked
// m_isRemain, which spares it in LoadBattleAreaStages.
void Game_Field_Manager::AddBAPathDic(std::map<int, std::string>& wanted, int kind, const std::string& path) {
    for (const auto& [other, otherPath] : wanted)
        if (otherPath == path) return;
    if (!AssetBundleManager::IsExistAsset(path)) return;
    for (const auto& [loadedKind, stage] : m_battleMainObj)
        if (stage && stage->m_ABpath == path) {
            stage->m_isRemain = true;
            return;
        }
    wanted[kind] = path;
}

// LoadBattleAreaStages has several exits; the flag is cleared here, after whichever of them it
// took.
Routine Game_Field_Manager::LoadBattleArea() {
    m_isLoadingBattleArea = true;
    co_await LoadBattleAreaStages();
    m_isLoadingBattleArea = false;
}

Routine Game_Field_Manager::LoadBattleAreaStages() {
    const int areaId = Game_Manager::AreaID() == kTrainingArea ? kTrainingBattleArea : Game_Manager::AreaID();
    // First half of a mark and sweep: the marks are cleared here, AddBAPathDic sets them again for
    // stages whose path is still wanted, and the loop further down removes the unmarked ones. The
    // order of the three must stay.
    for (auto& [kind, stage] : m_battleMainObj)
        if (stage) stage->m_isRemain = false;
    std::map<int, std::string> wanted;
    if (PhotonView_MultiPlay::IsDungeon()) {
        const Ref<MultiPlay_DungeonData> current = PhotonView_MultiPlay::CurrentDungeon();
        const Ref<DungeonInfo> dungeon = current ? current->Info : nullptr;
        // A dungeon that names its own background gets that single stage, as kind 1. Otherwise its
        // kinds are tried by number: area 3 and kind 1 ask for "BattleArea_Dun0030001".
        if (dungeon && !dungeon->strBattleBG.empty()) {
            AddBAPathDic(wanted, 1, kBattleAreaFolder + std::string(dungeon->strBattleBG));
        } else {
            for (int kind = 1; kind <= sc_iBattleAreaKindMax; ++kind)
                AddBAPathDic(wanted, kind, fmt::format("{}BattleArea_Dun{:03}{:04}", kBattleAreaFolder, areaId, kind));
        }
    } else {
        for (int kind = 1; kind <= sc_iBattleAreaKindMax; ++kind)
            AddBAPathDic(wanted, kind, GetBattleAreaPath(areaId, kind));
    }
    Handle<SceneObject>& list = m_fieldMainObj[Index(eAreaKind::BattleArea)];
    if (!list) {
        list = SceneObject::Create("BattleAreaList", m_fieldRootObj[Index(eAreaKind::BattleArea)]);
        list->SetLocalPosition(Vec3{0});
        list->SetLocalScale(Vec3{1});
    }
    // Nothing new to load, either because the wanted stages stand already or because no such
    // bundle exists. The stages held are left as they are.
    if (wanted.empty()) co_return;

    for (auto it = m_battleMainObj.begin(); it != m_battleMainObj.end();) {
        const Handle<Game_BattleArea_Base> stage = it->second;
        if (stage && stage->m_isRemain) {
            ++it;
            continue;
        }
        if (stage) {
            AssetBundleManager::Unload(stage->m_ABpath, true);
            Destroy(stage->Object());
        }
        it = m_battleMainObj.erase(it);
    }

    // 0 while loading, 1 for success, -1 for failure. The callback holds its own reference to the
    // number, so it does not depend on this routine's locals.
    const Ref<int> result = MakeRef(0);
    const Handle<AssetLoader> loader = Object()->Add<AssetLoader>();
    for (const auto& [kind, path] : wanted) loader->Add(path);
    loader->Load(Unowned([result](bool success) { *result = success ? 1 : -1; }), AssetLoader::eFailedProc::CallBack,
                 Unowned(&Game_Field_Manager::RetryCallback));
    while (*result == 0) co_await NextFrame{};
    if (loader) loader->Kill();
    if (*result < 0) {
        FailedCallback();
        co_return;
    }
    for (const auto& [kind, path] : wanted) {
        const List<BundleObject> objects = AssetBundleManager::Get(path);
        const Handle<SceneObject> model = objects.empty() ? nullptr : objects[0].AsTemplate();
        const Handle<SceneObject> stage = model ? Instantiate(model, list) : nullptr;
        const Handle<Game_BattleArea_Base> base = stage ? stage->Get<Game_BattleArea_Base>() : nullptr;
        // A bundle that is empty or whose object lacks the stage component costs only its own
        // kind: the instance and the bundle are given back and the loop goes on with the next
        // path.
        if (!base) {
            if (stage) Destroy(stage);
            AssetBundleManager::Unload(path, true);
            continue;
        }
        stage->SetLocalScale(Vec3{1});
        stage->SetLocalPosition(Vec3{0});
        // Stages wait hidden until SetEnableField picks one for a battle.
        stage->SetActive(false);
        AssetBundleObserver::Regist(stage, path);
        m_battleMainObj[kind] = base;
        base->m_ABpath = path;
    }
}

void Game_Field_Manager::SetEnableField(eAreaKind kind, int areaKind) {
    for (int i = 0; i < 3; ++i)
        if (m_fieldRootObj[i]) m_fieldRootObj[i]->SetActive(i == Index(kind));
    // The map scene is switched by itself, besides the root of its kind. Leaving a battle needs no
    // such step for the stage, which hangs below the battle root and is hidden with it.
    if (m_fieldMainObj[0]) m_fieldMainObj[0]->SetActive(kind == eAreaKind::MapArea);
    // A dungeon's floor is built beside the area roots, so it is put away with the map area: its walls would stand
    // between the battle camera and the party.
    if (const Handle<KEL::DungeonManager> dungeon = KEL::DungeonManager::SharedInstance();
        dungeon && dungeon->NavMeshRoot)
        dungeon->NavMeshRoot->Object()->SetActive(kind != eAreaKind::BattleArea);
    if (kind != eAreaKind::BattleArea) return;
    if (const Handle<Game_BattleArea_Base> stage = GetCurrentBattleArea(areaKind)) stage->Object()->SetActive(true);
    if (const Handle<Game_BattleArea_Base> stage = GetCurrentBattleArea(1)) stage->LoadObj();
}

// The stages are children of the battle root and go with it, so their handles are simply dropped.
// The roots are set to null for Initialize to rebuild them, and m_isEndClear turns true only after
// the loader has unloaded the scene.
void Game_Field_Manager::ClearField() {
    m_isEndClear = false;
    m_battleMainObj.clear();
    for (Handle<SceneObject>& root : m_fieldRootObj) {
        if (root) Destroy(root);
        root = nullptr;
    }
    if (m_spawnerMng) Destroy(m_spawnerMng);
    m_fieldMainObj = {};
    StartRoutine(UnloadField());
}

Routine Game_Field_Manager::UnloadField() {
    m_fieldLoader->ClearField();
    while (!m_fieldLoader->IsEndClearField()) co_await NextFrame{};
    m_isEndClear = true;
}

std::string Game_Field_Manager::GetAreaTitleAssetPath(int areaId) {
    return fmt::format("{}{:02}_Field_Title", kAreaTitleFolder, areaId);
}

// The title is fetched ahead only for an area not yet visited, and only after the quest tutorial;
// otherwise the list is empty.
List<std::string> Game_Field_Manager::GetAssetPathList(int areaId) {
    auto paths = List<std::string>::Empty();
    if (Tutorial::IsDone(eTutorial::Main12_QuestClear) && !IsVisited(areaId)) paths.Add(GetAreaTitleAssetPath(areaId));
    return paths;
}

void Game_Field_Manager::FailedCallback() {
    System_MenuManager::GetInst()->SetMenuRequest(eSystemMenuKind::Title, true, true, true);
}

void Game_Field_Manager::RetryCallback(Callback<AssetLoader::eRetry> answer) {
    DialogCommon::CreateYesNODialog(
        "フィールドの読込みに失敗しました。\n通信状況をお確かめください。\nタイトルに戻りますか？",
        Unowned([answer](EButtonKind button) {
            // The question asks whether to return to the title, so the confirming button gives up
            // the load and the other one tries again.
            answer(button == EButtonKind::eDECIDE ? AssetLoader::eRetry::GiveUp : AssetLoader::eRetry::Retry);
        }));
}
