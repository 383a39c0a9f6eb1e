/*
 * Turns a spawn list, or the spawners already placed on a dungeon floor, into rows, ties the rows
 * to the server's numbered spots and makes spawners as the player comes near. StartLoadSpawner and
 * SearchDungeonSpawner start LoadSpawnerListRoutine, which for a new map holds until SetServerData
 * has run. After that OnUpdate calls CheckSpawn for one object a frame. The spots sit in a store
 * outside the manager object, read by the static getters and IsSpawnOK. Fresh server data must
 * reach the store before SetSpawnerNO, since rows take their numbers from it and IsSpawnOK looks
 * spots up by number.
 */
#include "game/field/population/game_spawner_manager.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/scene/text_asset.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_world.h"
#include "game/core/boot/scene_tools.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_base.h"
#include "game/field/population/game_spawner_base.h"
#include "game/field/population/game_spawner_prefab.h"
#include "game/messages/explore/dungeon.h"
#include "game/messages/explore/field_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/api/replies.h"
#include "game/net/schema/quest.h"
#include "game/ui/loading_manager.h"

COMPONENT(Game_Spawner_Manager, Component)

namespace {

Handle<Game_Spawner_Manager> g_inst;

// The spot store lives for the whole process.
struct SpotStore {
    List<Ref<PickupSpot>> pickups = List<Ref<PickupSpot>>::Empty();
    List<Ref<GimmickSpot>> gimmicks = List<Ref<GimmickSpot>>::Empty();
    List<Ref<EnemySpot>> enemies = List<Ref<EnemySpot>>::Empty();
    List<Ref<NPCSpot>> npcs = List<Ref<NPCSpot>>::Empty();
    List<Ref<QuestNPC>> questNpcs = List<Ref<QuestNPC>>::Empty();
    List<Ref<QuestArea>> questAreas = List<Ref<QuestArea>>::Empty();
};

// Built on first use, so static calls work before a manager object exists and after it has been
// destroyed.
SpotStore& Store() {
    static SpotStore store;
    return store;
}

// Indexed by eSpawnerKind and sized by its EnumMax, so a new kind needs its name at the matching
// place. The empty first name tells MakeSpawnerObj to make nothing.
constexpr std::array<const char*, static_cast<size_t>(eSpawnerKind::EnumMax)> kPrefabNames{
    "",
    "Spawner_Animal",
    "Spawner_Chara_Mob",
    "Spawner_Enemy",
    "Spawner_Item_Sozai",
    "Spawner_Kanban",
    "Spawner_Prefab",
    "Spawner_Talker",
    "Spawner_Portal",
    "Spawner_Gimmick",
    "Spawner_Gimmick",
    "Spawner_NPC",
    "Spawner_QuestArea",
    "Spawner_WindObject",
    "Spawner_SuperFairyCircle",
};

// Drops null entries, so that searches of the store can read NO and POS without a test.
template <class Spot>
List<Ref<Spot>> Copy(const List<Ref<Spot>>& spots) {
    auto list = List<Ref<Spot>>::Empty();
    for (const Ref<Spot>& spot : spots)
        if (spot) list.Add(spot);
    return list;
}

template <class Spot>
Ref<Spot> FindNo(const List<Ref<Spot>>& spots, int no) {
    return spots.Find([&](const Ref<Spot>& spot) { return spot->NO == no; });
}

template <class Spot>
Ref<Spot> FindPos(const List<Ref<Spot>>& spots, int pos) {
    return spots.Find([&](const Ref<Spot>& spot) { return spot->POS == pos; });
}

// A number that has no spot is refused, just like a spot that is closed. A row that SetSpawnerNO
// could not bind is therefore not allowed as long as no spot has the number 0.
template <class Spot>
bool SpotAllows(const List<Ref<Spot>>& spots, int no) {
    const Ref<Spot> spot = FindNo(spots, no);
    return spot && spot->IsSpawnOK();
}

std::string OptionField(const std::string& option, char separator, int index) {
    // The added slashes pad a slash-separated text to at least five fields, so a short option
    // gives an empty field instead of a bad index.
    const std::vector<std::string> parts = Strings::Split(option + "////", separator);
    return index < static_cast<int>(parts.size()) ? parts[index] : "";
}

// The bundle a row needs before its spawner can show anything.
std::string RowAssetPath(const Ref<SpawnerData>& row) {
    // The bundle is the last part after a backslash, with blanks trimmed: a text ending in "\Gate
    // " gives "Gate".
    if (row->IsPrefabGimmick()) {
        const std::vector<std::string> parts = Strings::Split(row->optionData, '\\');
        return parts.empty() ? "" : Strings::Trim(parts.back());
    }
    if (row->makeKind != eSpawnerKind::Enemy) return "";
    // For an enemy the server's spot goes before the row's own text, as it can name another enemy
    // for the place. The spot is found by number, so SetSpawnerNO must have run for this to
    // matter; otherwise, or when the master data lacks the enemy, the first two option fields
    // decide.
    if (const Ref<EnemySpot> spot = Game_Spawner_Manager::GetEnemySpot_No(row->no); spot && spot->DF != 0) {
        const Ref<EnemyInfo> enemy = MasterData::Enemy ? MasterData::Enemy->Find(spot->DF) : nullptr;
        if (enemy) return Game_Enemy_Base::GetAssetPath(static_cast<int>(enemy->eKind), enemy->iCategory);
    }
    const std::optional<int> kind = Parse::Int(OptionField(row->optionData, '/', 0));
    const std::optional<int> sub = Parse::Int(OptionField(row->optionData, '/', 1));
    return kind && sub ? Game_Enemy_Base::GetAssetPath(*kind, *sub) : "";
}

// Counts rows per position in the order they first appear: positions 5, 7, 5 give 5 twice and 7
// once.
void AddCount(List<SpawnPosCount>& bucket, int pos) {
    for (SpawnPosCount& entry : bucket)
        if (entry.POS == pos) {
            ++entry.CNT;
            return;
        }
    bucket.Add({.POS = pos, .CNT = 1});
}

}  // namespace

// --- The object ------------------------------------------------------------------------------------------------

Handle<Game_Spawner_Manager> Game_Spawner_Manager::GetInst() {
    return g_inst;
}

void Game_Spawner_Manager::OnWake() {
    g_inst = this;
}

void Game_Spawner_Manager::OnDestroy() {
    if (m_loadCoroutine) StopRoutine(m_loadCoroutine);
    // A newer manager may have woken before this one is destroyed; the comparison keeps its handle
    // from being cleared.
    if (g_inst == Handle<Game_Spawner_Manager>(this)) g_inst = nullptr;
}

void Game_Spawner_Manager::OnUpdate() {
    // While the load routine runs, its last step does the first spawning itself, after the rows
    // have received their numbers.
    if (!m_loadCoroutine) CheckSpawn(1, true);
}

// --- Loading ---------------------------------------------------------------------------------------------------

void Game_Spawner_Manager::StartLoadSpawner(int areaId, int stageId) {
    // A map that is missing from the master data is treated as an ordinary field, not a dungeon.
    const Ref<MapInfo> map = MasterData::MapInfo ? MasterData::MapInfo->Find(areaId, stageId) : nullptr;
    StartLoadSpawner(areaId, stageId, map && map->IsDungeon());
}

void Game_Spawner_Manager::StartLoadSpawner(int areaId, int stageId, bool dungeon) {
    m_spawnerListPath = SpawnerData::GetSpawnTextAssetPath(areaId, stageId, dungeon);
    m_loadKind = eSpawnerLoad::Asset;
    // Compared before the ids are overwritten below. Coming back to the same area and stage keeps
    // the rows and the objects made for them, so ClearSpawner is skipped.
    m_isRepeat = areaId == m_createdAreaId && stageId == m_createdStageId;
    Log::Warning("spawners: repeat {} from area {} stage {} to area {} stage {}", m_isRepeat, m_createdAreaId,
                 m_createdStageId, areaId, stageId);
    m_createdAreaId = areaId;
    m_createdStageId = stageId;
    if (!m_isRepeat) ClearSpawner(fmt::format("Area_{}_{}", areaId, stageId));
    if (m_loadCoroutine) StopRoutine(m_loadCoroutine);
    m_loadFailed = false;
    const Handle<System_MenuManager> host = System_MenuManager::GetInst();
    // The menu manager hosts the routine when it exists; otherwise this object runs it.
    m_loadCoroutine = host ? host->StartRoutine(LoadSpawnerListRoutine()) : StartRoutine(LoadSpawnerListRoutine());
}

void Game_Spawner_Manager::SearchDungeonSpawner(Handle<SceneObject> root) {
    // The old rows are cleared before the floor is searched. A null root leaves an empty list, and
    // the load routine still runs to its end.
    ClearSpawner(root ? "Dungeon_" + root->Name() : std::string("Dungeon"));
    if (root)
        for (const Handle<Game_Spawner_Base>& placed : root->GetAllInChildren<Game_Spawner_Base>(Inactive::Include))
            m_makeSpawnerList.Add(MakeDungeonRow(placed));
    m_loadKind = eSpawnerLoad::Object;
    m_isRepeat = false;
    // With -1 stored, the next StartLoadSpawner for a real area counts as a new map and not as a
    // repeat.
    m_createdAreaId = -1;
    m_createdStageId = -1;
    if (m_loadCoroutine) StopRoutine(m_loadCoroutine);
    m_loadFailed = false;
    const Handle<System_MenuManager> host = System_MenuManager::GetInst();
    m_loadCoroutine = host ? host->StartRoutine(LoadSpawnerListRoutine()) : StartRoutine(LoadSpawnerListRoutine());
}

// A spawner that the floor's generator placed: its place's number is the row's position, and the spawner itself
// stands for the row, so that no second one is made for it.
Ref<SpawnerData> Game_Spawner_Manager::MakeDungeonRow(const Handle<Game_Spawner_Base>& placed) {
    auto row = MakeRef<SpawnerData>();
    const std::string& name = placed->Object()->Name();
    // The digits before the first underscore are the position: "12_Chest" gives 12. A name without
    // an underscore is read whole, and one that does not start with a number gives 0.
    row->pos = Parse::Int(name.substr(0, name.find('_'))).value_or(0);
    row->spawned = false;
    row->makeKind = placed->GetSpawnerKind();
    row->makePos = placed->Object()->Position();
    row->makeRot = placed->Object()->Euler();
    const std::vector<std::string> fields = Strings::Split(placed->GetSpawnerDataText(), ',');
    // The text begins with eight comma-separated values (kind, three for position, three for
    // rotation, the control text), so the option is field 8.
    row->optionData = fields.size() > 8 ? fields[8] : std::string();
    // The row has a spawner but spawned is false, so MakeSpawnerObj skips the template and still
    // passes position, number and option to the placed spawner.
    row->spawnScr = placed;
    row->ctrlKind = placed->m_spawnCtrlKind;
    row->ctrlExec = placed->m_spawnExecKind;
    row->ctrlFlag = placed->m_spawnCtrlFlgIdList;
    if (row->IsPrefabGimmick())
        if (const Handle<Game_Spawner_Prefab> prefab = placed.As<Game_Spawner_Prefab>())
            row->spawnDgnObj = prefab->m_spawnObject;
    return row;
}

void Game_Spawner_Manager::ClearSpawner(const std::string& objName) {
    m_makeSpawnerList = List<Ref<SpawnerData>>::Empty();
    if (m_makeSpawnerLog) m_makeSpawnerLog->Add<Kill>();
    // Spawners that MakeSpawnerObj makes become children of this object, so each map's population
    // hangs under a root of its own.
    m_makeSpawnerLog = SceneObject::Create(objName, Object());
}

// Runs one step per frame. Wait branches by source: rows found in a dungeon go straight to
// Spawn_Init, a list from a bundle is requested and awaited first. The loop ends once m_step has
// moved past Spawn_Init.
Routine Game_Spawner_Manager::LoadSpawnerListRoutine() {
    m_step = eMainStep::Wait;
    int requests = 0;
    while (m_step <= eMainStep::Spawn_Init) {
        switch (m_step) {
            case eMainStep::Wait:
                if (m_loadKind == eSpawnerLoad::Object) m_step = eMainStep::Spawn_Init;
                if (m_loadKind == eSpawnerLoad::Asset) m_step = eMainStep::LoadList_Init;
                break;
            case eMainStep::LoadList_Init:
                LoadSpawnerList(m_spawnerListPath);
                ++requests;
                m_step = eMainStep::LoadList_Wait;
                break;
            case eMainStep::LoadList_Wait:
                // Waits until the bundle manager has no load left, and only then asks whether this
                // list is among those loaded.
                if (!AssetBundleManager::IsLoadAll()) break;
                if (IsLoadSpawnerList(m_spawnerListPath)) {
                    // On a repeat the existing rows stay in use, so the list is neither parsed
                    // again nor put through Spawn_Init.
                    if (m_isRepeat) {
                        m_step = eMainStep::Spawn;
                        break;
                    }
                    m_makeSpawnerList = MakeSpawnerList(m_spawnerListPath);
                    // The requests are counted, not the frames: with a limit of 3 the list is
                    // asked for three times before the routine gives up.
                    m_step = eMainStep::Spawn_Init;
                } else if (requests >= m_listRequestLimit) {
                    // The map goes on without its population rather than waiting for ever.
                    Log::Problem(fmt::format("spawn list {} did not load", m_spawnerListPath));
                    m_loadFailed = true;
                    if (m_isRepeat) {
                        m_step = eMainStep::Spawn;
                        break;
                    }
                    // The empty list still passes through Spawn_Init, so the load state is reset
                    // as after a success.
                    m_makeSpawnerList = List<Ref<SpawnerData>>::Empty();
                    m_step = eMainStep::Spawn_Init;
                } else {
                    m_step = eMainStep::LoadList_Init;
                }
                break;
            case eMainStep::Spawn_Init: Step_SpawnInit(); break;
            case eMainStep::Spawn: break;
        }
        // Also reached after the last step, so at least one frame passes before m_loadCoroutine is
        // cleared and OnUpdate takes over spawning.
        co_await NextFrame{};
    }
    m_loadCoroutine = nullptr;
}

void Game_Spawner_Manager::Step_SpawnInit() {
    // Tried again each frame until the server data is in. The order below matters: numbers first,
    // because the two spawning calls ask IsSpawnOK by number; then the priority rows; then up to
    // eight near the player.
    if (!m_setServerData) return;
    SetSpawnerNO();
    MakePrioritySpawn();
    CheckSpawn(8, true);
    m_loadKind = eSpawnerLoad::None;
    m_isRepeat = false;
    m_setServerData = false;
    m_step = eMainStep::Spawn;
}

void Game_Spawner_Manager::LoadSpawnerList(std::string_view path) {
    AssetBundleManager::Load(path);
}

bool Game_Spawner_Manager::IsLoadSpawnerList(std::string_view path) {
    return AssetBundleManager::IsLoad(path);
}

List<Ref<SpawnerData>> Game_Spawner_Manager::MakeSpawnerList(std::string_view spawnerListPath) {
    // An unloaded bundle and a bundle without a text both give an empty list, not a null one. The
    // text is taken out before the bundle is released.
    if (!AssetBundleManager::IsLoad(spawnerListPath)) return List<Ref<SpawnerData>>::Empty();
    const List<BundleObject> loaded = AssetBundleManager::Get(spawnerListPath);
    const Ref<TextAsset> text = loaded.Count() > 0 ? loaded[0].As<TextAsset>() : nullptr;
    AssetBundleManager::Unload(spawnerListPath, false);
    return MakeSpawnerList(text);
}

List<Ref<SpawnerData>> Game_Spawner_Manager::MakeSpawnerList(const Ref<TextAsset>& asset) {
    if (!asset) return List<Ref<SpawnerData>>::Empty();
    return SpawnerData::Parse(asset->text, asset->name);
}

// Many rows share a bundle, so a path enters the list once; GetAssetProgress counts distinct
// bundles and not rows.
void Game_Spawner_Manager::LoadNeedAsset() {
    m_loadAssetPathList = List<std::string>::Empty();
    for (const Ref<SpawnerData>& row : m_makeSpawnerList) {
        const std::string path = row ? RowAssetPath(row) : "";
        if (!path.empty() && !m_loadAssetPathList.Contains(path)) m_loadAssetPathList.Add(path);
    }
    for (const std::string& path : m_loadAssetPathList) AssetBundleManager::Load(path);
}

float Game_Spawner_Manager::GetAssetProgress() const {
    // With nothing to load the progress is complete, which also avoids a division by zero. Three
    // of four bundles loaded gives 0.75.
    if (m_loadAssetPathList.Count() == 0) return 1;
    int loaded = 0;
    for (const std::string& path : m_loadAssetPathList) loaded += AssetBundleManager::IsLoad(path) ? 1 : 0;
    return static_cast<float>(loaded) / static_cast<float>(m_loadAssetPathList.Count());
}

void Game_Spawner_Manager::ClearAssetPathList() {
    m_loadAssetPathList = List<std::string>::Empty();
}

// --- Rows ------------------------------------------------------------------------------------------------------

void Game_Spawner_Manager::SetSpawnerNO(List<Ref<SpawnerData>>& rows) {
    // Gives a spot's number to the first unclaimed row at its position, if that row's kind is
    // among those listed. isSearched marks the claim, so two item spots at position 40 go to two
    // item rows there, one after the other. A row of another kind stays unclaimed.
    const auto bind = [&](int position, int no, std::initializer_list<eSpawnerKind> kinds) {
        const Ref<SpawnerData> row =
            rows.Find([&](const Ref<SpawnerData>& r) { return r && r->pos == position && !r->isSearched; });
        if (!row) return;
        for (const eSpawnerKind kind : kinds)
            if (row->makeKind == kind) {
                row->isSearched = true;
                row->no = no;
                return;
            }
    };
    using K = eSpawnerKind;
    for (const Ref<PickupSpot>& spot : Store().pickups) bind(spot->POS, spot->NO, {K::Item});
    for (const Ref<EnemySpot>& spot : Store().enemies) bind(spot->POS, spot->NO, {K::Enemy});
    for (const Ref<GimmickSpot>& spot : Store().gimmicks)
        bind(spot->POS, spot->NO, {K::Gimmick, K::LocalGimmick, K::QuestArea, K::WindObject});
    // A quest area brings no separate number, so its position serves as one. It comes after the
    // gimmick spots and gets a row that those have left unclaimed.
    for (const Ref<QuestArea>& area : Store().questAreas) bind(area->iPOS, area->iPOS, {K::QuestArea});
    for (const Ref<NPCSpot>& spot : Store().npcs) bind(spot->POS, spot->NO, {K::NPC});
}

// Makes certain rows at once, however far away the player is. A row may match more than one of the
// tests below; the check of spawned inside make keeps it from being made twice.
void Game_Spawner_Manager::MakePrioritySpawn() {
    for (const Ref<SpawnerData>& row : m_makeSpawnerList) {
        if (!row) continue;
        const auto make = [&] {
            if (row->spawned || !IsSpawnOK(row->no, row->makeKind)) return;
            MakeSpawnerObj(row);
            row->spawned = true;
        };
        if (Strings::Contains(row->optionData, "Rader")) make();
        if (Strings::Contains(row->optionData, "Boat")) make();
        // Item kind 14 is Carriage in eSpawnItemKind.
        if (row->makeKind == eSpawnerKind::Item && Parse::Int(OptionField(row->optionData, '/', 0)) == 14) make();
    }
}

// Makes at most makeCount objects. Each attempt takes the first row in list order that passes, not
// the nearest one. Nothing happens without a game manager or a player, as distance is measured
// from the player.
void Game_Spawner_Manager::CheckSpawn(int makeCount, bool checkDist) {
    if (m_makeSpawnerList.Count() == 0 || !Game_Manager::GetInst()) return;
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    if (!player) return;
    // Null rows are removed here so that the test below can read each row without checking.
    m_makeSpawnerList.RemoveAll([](const Ref<SpawnerData>& row) { return !row; });
    const Vec3 at = player->Object()->Position();
    for (int attempt = 0; attempt < makeCount && m_makeSpawnerList.Count() > 0; ++attempt) {
        const Ref<SpawnerData> taken = m_makeSpawnerList.Find([&](const Ref<SpawnerData>& row) {
            const eSpawnerKind kind = row->makeKind;
            // These three kinds are left out of the distance-driven check altogether.
            if (kind == eSpawnerKind::Enemy || kind == eSpawnerKind::Gimmick || kind == eSpawnerKind::WindObject)
                return false;
            // A row that already has a spawner waits until that spawner reports its object as not
            // made, gone or, for a pickup, gathered.
            if (row->spawnScr && !row->spawnScr->IsRespawnOK()) return false;
            switch (kind) {
                case eSpawnerKind::LocalGimmick:
                case eSpawnerKind::NPC:
                case eSpawnerKind::QuestArea:
                    // These kinds need an open spot even the first time.
                    if (!IsSpawnOK(row->no, kind)) return false;
                    break;
                case eSpawnerKind::Item:
                    // The first time, a pickup is made even if its spot is closed, and is then set
                    // as not gatherable. Once a spawner exists, the spot has to be open before it
                    // spawns again.
                    if (row->spawnScr && !IsSpawnOK(row->no, kind)) return false;
                    break;
                default:
                    // The remaining kinds need no spot and are made once; a spawned row is not
                    // taken again until something resets the flag.
                    if (row->spawned) return false;
            }
            if (checkDist) {
                // Distance is the sum of the x and z differences, and height is ignored: from (10,
                // 0) to (13, -4) it is 3 + 4 = 7.
                const float d = std::abs(at.x - row->makePos.x) + std::abs(at.z - row->makePos.z);
                // A new object needs only to be within the upper limit. One that was made before
                // must also be at least the lower limit away, so it does not return right beside
                // the player.
                if (row->spawned ? d < m_respawnLimit_Min || d > m_respawnLimit_Max : d > m_respawnLimit_Max)
                    return false;
            }
            return true;
        });
        if (!taken) continue;
        MakeSpawnerObj(taken);
        taken->spawned = true;
    }
}

// Makes the pickups that have not been made yet, whatever their distance. As in CheckSpawn, the
// spot is asked only when the row already has a spawner, as dungeon rows do.
void Game_Spawner_Manager::AllSpawn() {
    if (!IsReachedSpawn()) return;
    for (const Ref<SpawnerData>& row : m_makeSpawnerList) {
        if (!row || row->makeKind != eSpawnerKind::Item || row->spawned) continue;
        if (row->spawnScr && (!row->spawnScr->IsRespawnOK() || !IsSpawnOK(row->no, row->makeKind))) continue;
        MakeSpawnerObj(row);
        row->spawned = true;
    }
}

std::string Game_Spawner_Manager::GetSpawnerPrefabName(eSpawnerKind kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < static_cast<int>(kPrefabNames.size()) ? kPrefabNames[index] : "";
}

void Game_Spawner_Manager::MakeSpawnerObj(const Ref<SpawnerData>& tempData) {
    if (!tempData) return;
    const std::string name = GetSpawnerPrefabName(tempData->makeKind);
    if (name.empty()) return;
    // The spawner object is made once and kept in the row. Later calls for the same row, and rows
    // from a dungeon floor, go straight to Spawn.
    if (!tempData->spawnScr) {
        const Handle<SceneObject> made = Resources::Instantiate("Game/Spawner/" + name, m_makeSpawnerLog);
        const Handle<Game_Spawner_Base> spawner = made ? made->GetInChildren<Game_Spawner_Base>() : nullptr;
        if (!spawner) {
            Log::Problem(fmt::format("spawner {} has no spawner of its kind", name));
            if (made) Destroy(made);
            return;
        }
        made->SetPosition(tempData->makePos);
        made->SetEuler(tempData->makeRot);
        made->SetName(fmt::format("{}_{}_{}", made->Name(), tempData->no, tempData->pos));
        tempData->spawnScr = spawner;
    }
    const Handle<Game_Spawner_Base> spawner = tempData->spawnScr;
    // Settings go in before Spawn because template paths and markers depend on them. They are
    // passed again whenever spawned has been reset, so a row with a changed number hands it over
    // at its next spawn.
    if (!tempData->spawned) {
        spawner->SetPos(tempData->pos);
        spawner->SetNo(tempData->no);
        spawner->SetSpawnerDataText(tempData->optionData);
    }
    spawner->Spawn();
    // Applied after Spawn, so that the object just made starts out shown or hidden as its control
    // flags demand.
    UpdateSpawner_UnlockArea(tempData);
}

void Game_Spawner_Manager::UpdateSpawner_UnlockArea(const Ref<SpawnerData>& data) {
    if (!data || !data->spawnScr) return;
    // Appear shows the object while the condition holds and Erase hides it then. With another
    // setting the visibility is left alone.
    const bool result = data->TestControl();
    if (data->ctrlExec == eSpawnControlExec::Appear) data->spawnScr->SetActiveSpawnedObj(result);
    if (data->ctrlExec == eSpawnControlExec::Erase) data->spawnScr->SetActiveSpawnedObj(!result);
    data->isUpdateControl = false;
}

void Game_Spawner_Manager::UpdateSpawnerList_ControlFlag() {
    for (const Ref<SpawnerData>& row : m_makeSpawnerList) {
        if (!row) continue;
        // The row's flags are refreshed before the visibility is worked out from them.
        row->UpdateControlFlag(true);
        UpdateSpawner_UnlockArea(row);
    }
}

// --- The server's spots ----------------------------------------------------------------------------------------

void Game_Spawner_Manager::SetServerData(Ref<FieldData> data) {
    // Set even when the data is null, so that the load routine waiting in Step_SpawnInit can go on
    // with the spots already stored.
    m_setServerData = true;
    if (!data) return;
    // After a timeout the given spots are ignored and the stored ones stay; the quest targets are
    // still rebuilt from them.
    if (!PhotonManager::IsTimeOut_Log()) {
        SetLatestPickupSpot(data->SPT);
        SetLatestGimmickSpot(data->GIM);
        SetLatestEnemySpot(data->ENS);
        SetLatestNPCSpot(data->NPC);
    }
    UpdateLatestQuest();
}

// Brings a running map in line with new server data. The spots are stored first, the rows are
// numbered afresh, and what is no longer allowed is then removed.
void Game_Spawner_Manager::UpdateAllSpawner(Ref<FieldData> data) {
    if (!data) return;
    SetLatestPickupSpot(data->SPT);
    SetLatestGimmickSpot(data->GIM);
    SetLatestEnemySpot(data->ENS);
    SetLatestNPCSpot(data->NPC);
    UpdateLatestQuest();
    for (const Ref<SpawnerData>& row : m_makeSpawnerList) {
        if (!row) continue;
        // Claims from the last round must be dropped, since SetSpawnerNO passes over rows that are
        // marked as searched.
        row->no = 0;
        row->isSearched = false;
    }
    SetSpawnerNO();
    for (const Ref<SpawnerData>& row : m_makeSpawnerList) {
        if (!row || IsSpawnOK(row->no, row->makeKind) || !row->spawnScr) continue;
        // Kill also removes the spawner itself, so the row lets go of it. With spawned reset, the
        // row can later be made anew with its settings.
        row->spawnScr->Kill();
        row->spawnScr = nullptr;
        row->spawned = false;
    }
    MakePrioritySpawn();
}

// Applies a reload in order: spawners first, then the visibility flags, then the shared enemy and
// gimmick state. Without a current character, the dungeon, floor and date are passed as 0.
void Game_Spawner_Manager::ApplyReload(const Ref<FieldData>& data) {
    if (!data) return;
    UpdateAllSpawner(data);
    UpdateSpawnerList_ControlFlag();
    const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::CurrentCharaData();
    const int dungeonId = chara ? chara->DungeonID() : 0;
    const int floorId = chara ? chara->FloorID() : 0;
    const int date = chara ? chara->Date() : 0;
    // Local enemies are removed with the new list before that same list is set as the current
    // enemy spots.
    PhotonView_MultiPlay::RemoveLocalEnemy(data->ENS);
    PhotonView_MultiPlay::SetEnemySpot(data->ENS, false, dungeonId, floorId, date);
    PhotonView_MultiPlay::SetGimmickSpot(data->GIM, false, dungeonId, floorId, date, false);
}

namespace {

constexpr float kReloadFadeSec = 0.5f;

// Shared by the routine and the reply's callback. done means that an answer came, good or bad;
// data is filled only on success.
struct ReloadWait {
    bool done = false;
    Ref<FieldData> data;
};

}  // namespace

Routine Game_Spawner_Manager::UpdateSpawener(bool fadein) {
    // Held by reference count and captured by value, so the callback can still write to it if the
    // routine has ended before the reply arrives.
    const auto wait = MakeRef<ReloadWait>();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (PhotonView_MultiPlay::IsDungeon()) {
        const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
        NetworkManager::DungeonFloorReload(dungeon ? dungeon->ID() : 0, own ? own->FloorID() : 0,
                                           Unowned([wait](Ref<DungeonFieldDataResponse> reply) {
                                               if (reply && reply->ERR == 0 && reply->API) wait->data = reply->API->DGN;
                                               // Set after the data and also on an error, so that
                                               // the wait below ends and finds data either complete
                                               // or null.
                                               wait->done = true;
                                           }),
                                           false, true);
    } else {
        NetworkManager::FieldReload(PhotonView_MultiPlay::RoomID(), Unowned([wait](Ref<FieldReloadResponse> reply) {
                                        if (reply && reply->ERR == 0) wait->data = reply->API;
                                        wait->done = true;
                                    }),
                                    false, true);
    }
    co_await WaitUntil{[wait] { return wait->done; }};
    // A failed reload changes nothing: the screen is not faded and the present population stays.
    if (!wait->data) co_return;
    // Fades only when no other loading screen is up. Otherwise that screen belongs to someone
    // else, and it is neither covered here nor lifted at the end.
    const bool faded = LoadingManager::IsEnd();
    if (faded) {
        LoadingManager::Enable(kReloadFadeSec);
        // Objects are removed and made only once the screen is black, so the change is not seen.
        co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};
    }
    if (const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::CurrentCharaData()) chara->SetInvisibleTime(1);
    ApplyReload(wait->data);
    // With fadein false the screen stays black after a fade, and the caller has to lift it.
    if (!faded || !fadein) co_return;
    LoadingManager::Disable(kReloadFadeSec);
    while (!LoadingManager::IsEnd()) {
        // Renewed each frame while the picture returns. The character is fetched again each time,
        // as it may have gone in the meantime.
        if (const Ref<MultiPlay_CharaData> still = PhotonView_MultiPlay::CurrentCharaData()) still->SetInvisibleTime(1);
        co_await NextFrame{};
    }
}

// Replaces the stored list as a whole, then refreshes the times of the new spots.
void Game_Spawner_Manager::SetLatestPickupSpot(const List<Ref<PickupSpot>>& spots) {
    Store().pickups = Copy(spots);
    UpdateSpotPKTime();
}

void Game_Spawner_Manager::SetLatestGimmickSpot(const List<Ref<GimmickSpot>>& spots) {
    Store().gimmicks = Copy(spots);
}

void Game_Spawner_Manager::SetLatestEnemySpot(const List<Ref<EnemySpot>>& spots) {
    Store().enemies = Copy(spots);
    UpdateEnemyPKTime();
}

void Game_Spawner_Manager::SetLatestNPCSpot(const List<Ref<NPCSpot>>& spots) {
    Store().npcs = Copy(spots);
}

// Changes PK and KILL of spots already stored and leaves their other values alone; a number that
// is not stored is ignored. A null list means no change, unlike SetLatestPickupSpot, which
// replaces the store.
void Game_Spawner_Manager::UpdatePK(const List<Ref<PickupSpot>>& spots) {
    if (spots.IsNull()) return;
    for (const Ref<PickupSpot>& update : spots) {
        if (!update) continue;
        for (const Ref<PickupSpot>& stored : Store().pickups)
            if (stored->NO == update->NO) {
                stored->PK = update->PK;
                stored->KILL = update->KILL;
            }
    }
    UpdateSpotPKTime();
}

// Works like the pickup version, but carries over RP and KILL from the battle's result.
void Game_Spawner_Manager::UpdatePK(const List<Ref<BattleFinish::EnemySpot>>& spots) {
    if (spots.IsNull()) return;
    for (const Ref<BattleFinish::EnemySpot>& update : spots) {
        if (!update) continue;
        for (const Ref<EnemySpot>& stored : Store().enemies)
            if (stored->NO == update->NO) {
                stored->RP = update->RP;
                stored->KILL = update->KILL;
            }
    }
    UpdateEnemyPKTime();
}

// Takes over only KILL, so no times need refreshing afterwards.
void Game_Spawner_Manager::UpdatePK(const List<Ref<NPCSpot>>& spots) {
    if (spots.IsNull()) return;
    for (const Ref<NPCSpot>& update : spots) {
        if (!update) continue;
        for (const Ref<NPCSpot>& stored : Store().npcs)
            if (stored->NO == update->NO) stored->KILL = update->KILL;
    }
}

// A known number is replaced in place and a new one is appended, so the order of older entries
// holds. If the given list repeats a number, the later entry wins.
template <class Spot>
static void MergeByNo(List<Ref<Spot>>& stored, const List<Ref<Spot>>& given) {
    for (const Ref<Spot>& spot : given) {
        if (!spot) continue;
        const int index = stored.FindIndex([&](const Ref<Spot>& entry) { return entry->NO == spot->NO; });
        if (index >= 0)
            stored[index] = spot;
        else
            stored.Add(spot);
    }
}

// The merge comes first, so that SetSpawnerNO can number the row for a new spot. Rows claimed
// earlier keep their numbers. Clearing spawned makes MakeSpawnerObj pass the settings again.
void Game_Spawner_Manager::AddEnemySpot(const List<Ref<EnemySpot>>& spots) {
    MergeByNo(Store().enemies, spots);
    SetSpawnerNO();
    UpdateEnemyPKTime();
    for (const Ref<EnemySpot>& spot : spots)
        if (spot)
            if (const Ref<SpawnerData> row = GetSpawnerDataFromNo(spot->NO, eSpawnerKind::Enemy)) row->spawned = false;
}

// Follows the steps of AddEnemySpot without the time refresh. A cleared spawned flag also frees
// the row from the lower distance limit in CheckSpawn.
void Game_Spawner_Manager::AddNPCSpot(const List<Ref<NPCSpot>>& spots) {
    MergeByNo(Store().npcs, spots);
    SetSpawnerNO();
    for (const Ref<NPCSpot>& spot : spots)
        if (spot)
            if (const Ref<SpawnerData> row = GetSpawnerDataFromNo(spot->NO, eSpawnerKind::NPC)) row->spawned = false;
}

void Game_Spawner_Manager::UpdateSpotPKTime() {
    for (const Ref<PickupSpot>& spot : Store().pickups) spot->UpdatePKTime();
}

void Game_Spawner_Manager::UpdateEnemyPKTime() {
    for (const Ref<EnemySpot>& spot : Store().enemies) spot->UpdatePKTime();
}

// The getters by number and by position give null when nothing matches, and the first match when
// several do.
Ref<PickupSpot> Game_Spawner_Manager::GetPickupSpot_No(int no) {
    return FindNo(Store().pickups, no);
}
Ref<PickupSpot> Game_Spawner_Manager::GetPickupSpot_Pos(int pos) {
    return FindPos(Store().pickups, pos);
}
Ref<GimmickSpot> Game_Spawner_Manager::GetGimmickSpot_No(int no) {
    return FindNo(Store().gimmicks, no);
}
Ref<GimmickSpot> Game_Spawner_Manager::GetGimmickSpot_Pos(int pos) {
    return FindPos(Store().gimmicks, pos);
}
Ref<EnemySpot> Game_Spawner_Manager::GetEnemySpot_No(int no) {
    return FindNo(Store().enemies, no);
}
Ref<EnemySpot> Game_Spawner_Manager::GetEnemySpot_Pos(int pos) {
    return FindPos(Store().enemies, pos);
}
Ref<NPCSpot> Game_Spawner_Manager::GetNPCSpot_No(int no) {
    return FindNo(Store().npcs, no);
}
Ref<NPCSpot> Game_Spawner_Manager::GetNPCSpot_Pos(int pos) {
    return FindPos(Store().npcs, pos);
}
// Counts the server's spots, whether or not an object was made for them.
int Game_Spawner_Manager::GetEnemyCount() {
    return Store().enemies.Count();
}
int Game_Spawner_Manager::GetNpcCount() {
    return Store().npcs.Count();
}

// Kinds backed by a list of spots need an open spot with this number; the others are free to
// spawn. QuestArea is looked up among the gimmick spots.
bool Game_Spawner_Manager::IsSpawnOK(int no, eSpawnerKind kind) {
    switch (kind) {
        case eSpawnerKind::Enemy: return SpotAllows(Store().enemies, no);
        case eSpawnerKind::Item: return SpotAllows(Store().pickups, no);
        case eSpawnerKind::Gimmick:
        case eSpawnerKind::LocalGimmick:
        case eSpawnerKind::QuestArea:
        case eSpawnerKind::WindObject: return SpotAllows(Store().gimmicks, no);
        case eSpawnerKind::NPC: return SpotAllows(Store().npcs, no);
        default: return true;
    }
}

// --- Quest targets ---------------------------------------------------------------------------------------------

void Game_Spawner_Manager::UpdateLatestQuest() {
    // The targets are rebuilt from nothing, so finished quests drop out. The checks below look up
    // NPC and gimmick spots by position, so those lists must be stored before this is called.
    Store().questNpcs = List<Ref<QuestNPC>>::Empty();
    Store().questAreas = List<Ref<QuestArea>>::Empty();
    const List<Ref<QuestDetail>>& quests = GameStateManager::Instance()->sQuestStatusList;
    if (quests.IsNull() || !MasterData::Quest) return;
    const int areaId = Game_Manager::AreaID();
    for (const Ref<QuestDetail>& quest : quests) {
        // Only quests now being carried out have targets on the map.
        if (!quest || quest->STT != static_cast<int>(EQuestSTT::Ordering)) continue;
        const Ref<MasterQuestInfo> row = MasterData::Quest->Find(quest->DF);
        if (!row) continue;
        if (row->TYPE == EQuestType::TalkItem || row->TYPE == EQuestType::Talk ||
            row->TYPE == EQuestType::TalkDelivery) {
            // The target counts when it stands in this field area and the server has an NPC spot
            // at its position.
            const Ref<MasterQuestInfo::Npc_fd> step = row->GetNpcFD(EQuestSTP::TryTarget);
            if (!step || step->PLC != ENPCPlace::eFIELD || step->PLC_ID != areaId || !GetNPCSpot_Pos(step->POS))
                continue;
            // Quests that lead to the same person share one entry: quests 5 and 9 at position 30
            // give one target whose list holds 5 and 9. The character id is that of the last quest
            // handled.
            Ref<QuestNPC> target = GetQuestNPC(areaId, step->POS);
            if (!target) {
                target = MakeRef<QuestNPC>();
                Store().questNpcs.Add(target);
            }
            if (!target->iQuestDFList.Contains(quest->DF)) target->iQuestDFList.Add(quest->DF);
            target->ePlace = step->PLC;
            target->iPlaceId = step->PLC_ID;
            target->iPos = step->POS;
            target->iCharaId = step->CHA_ID;
        } else if (row->TYPE == EQuestType::Place && row->ARA.Count() > 0) {
            // Only the first area of the quest is used; the count tested above makes sure that it
            // exists.
            const int position = row->ARA[0]->DF;
            if (!GetGimmickSpot_Pos(position) || !row->IsArea(areaId)) continue;
            Ref<QuestArea> target = GetQuestArea(position);
            if (!target) {
                target = MakeRef(QuestArea{.iPOS = position});
                Store().questAreas.Add(target);
            }
            target->iQuestDFList.Add(quest->DF);
        }
    }
    // Spawners that show quest state are told after both lists are complete, so that they do not
    // read half-built targets.
    for (const Ref<SpawnerData>& row : m_makeSpawnerList)
        if (row && row->spawnScr && (row->makeKind == eSpawnerKind::NPC || row->makeKind == eSpawnerKind::QuestArea))
            row->spawnScr->UpdateSpotInfo();
}

Ref<QuestNPC> Game_Spawner_Manager::GetQuestNPC(int areaId, int spotPos) {
    return Store().questNpcs.Find([&](const Ref<QuestNPC>& npc) {
        return npc->ePlace == ENPCPlace::eFIELD && npc->iPlaceId == areaId && npc->iPos == spotPos;
    });
}

Ref<QuestArea> Game_Spawner_Manager::GetQuestArea(int areaPos) {
    // The position alone is enough, because the list holds targets of the current area only.
    return Store().questAreas.Find([&](const Ref<QuestArea>& area) { return area->iPOS == areaPos; });
}

const List<Ref<QuestNPC>>& Game_Spawner_Manager::QuestNPCList() {
    return Store().questNpcs;
}
const List<Ref<QuestArea>>& Game_Spawner_Manager::QuestAreaList() {
    return Store().questAreas;
}

// --- Lookups and the floor summary -----------------------------------------------------------------------------

Ref<SpawnerData> Game_Spawner_Manager::GetSpawnerDataFromPos(int pos, bool searchedOK) const {
    // With searchedOK false, rows already claimed by SetSpawnerNO are passed over, which helps to
    // find a free one where several share a position.
    return m_makeSpawnerList.Find(
        [&](const Ref<SpawnerData>& row) { return row && row->pos == pos && (searchedOK || !row->isSearched); });
}

Ref<SpawnerData> Game_Spawner_Manager::GetSpawnerDataFromNo(int no, eSpawnerKind kind) const {
    // The kind is part of the search because spots of different kinds are numbered in separate
    // lists and may share a number.
    return m_makeSpawnerList.Find(
        [&](const Ref<SpawnerData>& row) { return row && row->no == no && row->makeKind == kind; });
}

Ref<SpawnerData> Game_Spawner_Manager::GetSyncGimmickDataFromNo(int no) const {
    // Accepts whichever kinds IsSyncGimmick covers, so the caller need not know the exact kind.
    return m_makeSpawnerList.Find(
        [&](const Ref<SpawnerData>& row) { return row && row->no == no && row->IsSyncGimmick(); });
}

// Sums up a floor as the number of rows per position in three groups. The four gimmick kinds share
// one group. NPC rows are left out silently, and the remaining kinds are left out with a log line.
SpawnPosInfo Game_Spawner_Manager::GetFloorPosInfo(const List<Ref<SpawnerData>>& rows) {
    SpawnPosInfo info;
    for (const Ref<SpawnerData>& row : rows) {
        if (!row) continue;
        switch (row->makeKind) {
            case eSpawnerKind::Item: AddCount(info.SPT, row->pos); break;
            case eSpawnerKind::Gimmick:
            case eSpawnerKind::LocalGimmick:
            case eSpawnerKind::QuestArea:
            case eSpawnerKind::WindObject: AddCount(info.GIM, row->pos); break;
            case eSpawnerKind::Enemy: AddCount(info.ENS, row->pos); break;
            case eSpawnerKind::NPC: break;
            default: Log::Info("これはPOSTしない {} {}", row->pos, EnumName(row->makeKind));
        }
    }
    return info;
}
