/*
 * Builds a dungeon floor from a seed, checks that its goal can be reached, and handles moves
 * between floors and out of the dungeon. GenerateTested drives the building: Generate loads the
 * template and starts the generator, OnStatus clears m_bGenerate when it ends, and the routine
 * polls that flag before testing the path. Moves are passed to PhotonView_MultiPlay. When the
 * player is asked about leaving, the place to return to is stored before the question and read by
 * LeaveNow after it.
 */
#include "game/field/dungeon/dungeon_manager.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics.h"
#include "engine/scene/component_type.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_loader.h"
#include "game/assets/master/master_world.h"
#include "game/field/dungeon/dungeon_floor_move_dialog.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/multiplayer/fieldsync/multi_play_dungeon_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/dialog_common.h"

namespace KEL {
namespace {

constexpr int kSeedMax = 2147483646;
constexpr const char* kNextFloorRed = "・一度進むと現在のフロアには戻れません\n\n";
constexpr const char* kNextFloorDark = "・ダンジョンから外に出ることは可能です\n\n\n\n先に進みますか？";
constexpr const char* kCleared = "ダンジョンクリア！\n\nダンジョンから脱出します。\nよろしいですか？";
constexpr const char* kExit = "ダンジョンから脱出します。\nよろしいですか？";

void AllowMove(bool allow) {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(allow);
}

}  // namespace

void DungeonManager::OnWake() {
    s_sharedInstance = this;
}

void DungeonManager::OnDestroy() {
    if (s_sharedInstance == this) s_sharedInstance = nullptr;
}

int DungeonManager::MakeSeed(int, int, bool) {
    // Seeds start at 1, as GenerateTested reports 0 when no floor was made. kSeedMax + 1 is
    // 2147483647, which still fits a 32-bit int.
    return Random::Range(1, kSeedMax + 1);
}

// Dungeon 12 with flow 3 gives Dungeon/Dungeon_00000012/Generator/Torvel_00000012_00000003.
std::string DungeonManager::GetDungeonGeneratorPath(int dungeonId, int flowId) {
    return fmt::format("Dungeon/Dungeon_{:08}/Generator/Torvel_{:08}_{:08}", dungeonId, dungeonId, flowId);
}

// Ends once the generator has been started, not when the floor stands: callers go on waiting until
// m_bGenerate is false and then look at m_bGenerateFailed. The flag is set before loading, so the
// wait covers the load too.
Routine DungeonManager::Generate(int dungeonId, int flowId, int seed) {
    m_bGenerate = true;
    m_bGenerateFailed = false;
    const std::string path = GetDungeonGeneratorPath(dungeonId, flowId);
    const Ref<bool> loaded = MakeRef(false);
    const Handle<AssetLoader> loader = Object()->Add<AssetLoader>();
    loader->Add(path);
    loader->Load(Unowned([loaded](bool) { *loaded = true; }), AssetLoader::eFailedProc::RetryOnly);
    while (!*loaded) co_await NextFrame{};
    if (loader) loader->Kill();
    const List<BundleObject> objects = AssetBundleManager::Get(path);
    const Handle<SceneObject> model = objects.empty() ? nullptr : objects[0].AsTemplate();
    if (!model) {
        Log::Problem(fmt::format("ダンジョンの生成器がありません: {}", path));
        m_bGenerate = false;
        m_bGenerateFailed = true;
        co_return;
    }
    StartGeneration(model, seed);
}

void DungeonManager::StartGeneration(Handle<SceneObject> generatorTemplate, int seed) {
    KillDungeon();
    m_bGenerate = true;
    m_bGenerateFailed = false;
    const Handle<SceneObject> parent = NavMeshRoot ? NavMeshRoot->Object() : Object();
    const Handle<SceneObject> made = Instantiate(generatorTemplate, parent);
    m_generator = made ? made->Get<DungeonGenerator>() : nullptr;
    if (!m_generator) {
        Log::Problem("ダンジョンの生成器に DungeonGenerator がありません");
        if (made) Destroy(made);
        m_bGenerate = false;
        m_bGenerateFailed = true;
        return;
    }
    m_generator->root = parent;
    // A template that draws its own seed takes the room's; one with a fixed seed keeps it.
    if (m_generator->shouldRandomizeSeed) m_generator->seed = seed;
    // Switched off so that Generate doesn't draw a new seed over the one just set.
    m_generator->shouldRandomizeSeed = false;
    m_generator->onStatusChanged.Add({this, &DungeonManager::OnStatus});
    m_generator->Generate();
}

void DungeonManager::OnStatus(Handle<DungeonGenerator>, GenerationStatus status) {
    if (status == GenerationStatus::Complete) {
        // The mesh is built before the flag falls, because the waiting routine then calls
        // IsPathOK, which needs it.
        if (NavMeshRoot) NavMeshRoot->BuildNavMesh();
        m_bGenerate = false;
    } else if (status == GenerationStatus::Failed) {
        // Left set, the room's routine would wait for a floor that never comes.
        m_bGenerate = false;
        m_bGenerateFailed = true;
    }
}

// Tests the way from the origin to the goal on the built mesh. A partial path counts as a failure,
// and so does a goal at exactly the origin, since GetGoalPos returns zero for none found.
bool DungeonManager::IsPathOK() const {
    if (m_bGenerate || !NavMeshRoot) return false;
    const Vec3 goal = GetGoalPos(false);
    if (goal == Vec3{0}) {
        Log::Warning("\nNotFoundGoal");
        return false;
    }
    return NavMesh::CalculatePath(Vec3{0}, goal).status == NavMeshPathStatus::Complete;
}

// Finds the exit portal or, failing that, the doorway under the parent of the trigger to the next
// floor, inactive objects included; zero means neither portal nor trigger exists. With edge, it
// looks for ground between trigger and doorway instead of giving the doorway itself.
Vec3 DungeonManager::GetGoalPos(bool edge) const {
    const Handle<SceneObject> tree = Object();
    // A floor that ends in a portal is left through it, whatever doorways it has.
    if (const Handle<Game_Gimmick_ExitDungeonPortal> portal =
            tree->GetInChildren<Game_Gimmick_ExitDungeonPortal>(Inactive::Include))
        return portal->Object()->Position();
    const Handle<Game_MA_DungeonFloorMoveColl> trigger =
        tree->GetInChildren<Game_MA_DungeonFloorMoveColl>(Inactive::Include);
    if (!trigger) return Vec3{0};
    const Handle<SceneObject> parent = trigger->Object()->Parent();
    const Handle<DungeonDoorway> doorway = parent ? parent->GetInChildren<DungeonDoorway>(Inactive::Include) : nullptr;
    const Vec3 at = trigger->Object()->Position();
    if (!doorway) return at;
    const Vec3 door = doorway->Object()->Position();
    if (!edge) return door;
    Log::Warning("{},{},{} {},{},{}", door.x, door.y, door.z, at.x, at.y, at.z);
    // Steps from the trigger (t = 0) towards the door (t = 1) and takes the first ground below.
    // With the trigger at x = 10 and the door at x = 0, the probes stand at 10, 9.5, 9 and so on.
    // The bound of 1.1 lets the door be probed in spite of rounding in t.
    for (float t = 0; t < 1.1f; t += 0.05f) {
        const Vec3 probe = door * t + at * (1 - t);
        if (const auto hit = Physics::Raycast({probe, -Math::kUp})) return hit->point;
    }
    return at;
}

void DungeonManager::KillDungeon() {
    if (m_generator) Destroy(m_generator->Object());
    m_generator = nullptr;
    // The floor's navigation goes with it, or agents would go on walking the rooms that are gone.
    if (NavMeshRoot) NavMeshRoot->RemoveData();
}

// Tries seeds until a floor passes; a failed generation ends the attempts, and only a failed path
// test leads to a new seed. With existing set that test is skipped, so the given seed is kept if
// generation succeeds. usedSeed receives the seed that was built, or 0 on failure.
Routine DungeonManager::GenerateTested(int dungeonId, int flowId, int seed, bool existing, Ref<int> usedSeed) {
    *usedSeed = 0;
    for (int attempt = 0; attempt < sc_iPathAttempts; ++attempt) {
        co_await Generate(dungeonId, flowId, seed);
        while (m_bGenerate) co_await NextFrame{};
        if (m_bGenerateFailed) break;
        if (existing || IsPathOK()) {
            *usedSeed = seed;
            co_return;
        }
        KillDungeon();
        co_await NextFrame{};
        // Draws until the seed differs, since the same one would use up an attempt on the same
        // floor: after a failed 7, a drawn 7 is thrown away and a 9 is taken.
        for (int failed = seed; seed == failed;) seed = MakeSeed(dungeonId, flowId, false);
    }
    Log::Problem(fmt::format("ダンジョンのフロアを作れませんでした: {} {}", dungeonId, flowId));
}

void DungeonManager::EnterDungeon(int dungeonID, int floor) {
    PhotonView_MultiPlay::DungeonEnter(dungeonID, floor);
}

void DungeonManager::EnterDungeon(int areaId, int stageId, int spawnId, int dungeonID, int floor) {
    PhotonView_MultiPlay::DungeonEnter(areaId, stageId, spawnId, dungeonID, floor);
}

void DungeonManager::GoNextFloor() {
    const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
    if (!dungeon) return;
    if (PhotonView_MultiPlay::CurrentFloor() < dungeon->MaxFloor()) {
        const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
        if (!dialog) return;
        dialog->SetText(kNextFloorRed, kNextFloorDark);
        dialog->Init(dungeon->ID(), PhotonView_MultiPlay::CurrentFloor() + 1,
                     {this,
                      [](DungeonFloorMoveDialog::eButton button, int floor) {
                          // Player uses the floor of the chosen row; Yes goes down one and ignores
                          // the floor passed with it. No just gives walking back.
                          if (button == DungeonFloorMoveDialog::eButton::Player)
                              PhotonView_MultiPlay::GoDungeonFloor(floor);
                          else if (button == DungeonFloorMoveDialog::eButton::Yes)
                              PhotonView_MultiPlay::DungeonAddFloor(1);
                          AllowMove(true);
                      }},
                     false);
        // After Init, not before: Init answers a pending opening with No, and that callback would
        // switch walking on again.
        AllowMove(false);
        return;
    }
    if (dungeon->Info) {
        m_areaId = dungeon->Info->iReturnArea;
        m_stageId = dungeon->Info->iReturnStage;
        m_spawnId = dungeon->Info->iReturnSpawn;
    }
    AllowMove(false);
    m_dialog = DialogCommon::CreateYesNODialog(kCleared, {this, &DungeonManager::OnExitAnswer})->Object();
}

void DungeonManager::ExitDungeon() {
    const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
    if (!dungeon || !dungeon->Info) return;
    ExitDungeon(dungeon->Info->iReturnArea, dungeon->Info->iReturnStage, dungeon->Info->iReturnSpawn, true);
}

// Stores the place before asking, as OnExitAnswer gets only the button. A dungeon whose Info says
// IsParts is left without a question, as is any other when dialog is false.
void DungeonManager::ExitDungeon(int areaId, int stageId, int spawnId, bool dialog) {
    const Ref<MultiPlay_DungeonData> dungeon = PhotonView_MultiPlay::CurrentDungeon();
    if (!dungeon) return;
    m_areaId = areaId;
    m_stageId = stageId;
    m_spawnId = spawnId;
    if (!(dungeon->Info && dungeon->Info->IsParts()) && dialog) {
        AllowMove(false);
        m_dialog = DialogCommon::CreateYesNODialog(kExit, {this, &DungeonManager::OnExitAnswer})->Object();
        return;
    }
    LeaveNow();
}

// Walking comes back for either answer, or a player who chose to stay would be stuck.
void DungeonManager::OnExitAnswer(EButtonKind button) {
    m_dialog = nullptr;
    AllowMove(true);
    if (button == EButtonKind::eDECIDE) LeaveNow();
}

void DungeonManager::LeaveNow() {
    PhotonView_MultiPlay::ExitDungeon(m_areaId, m_stageId, m_spawnId, PhotonView_MultiPlay::IsMultiMode(), true);
}

void DungeonManager::SetDifficultyInfo(const List<Ref<DungeonDifficulty>>& list) {
    s_difficultyList.clear();
    for (const Ref<DungeonDifficulty>& entry : list) s_difficultyList.Add(entry);
}

Ref<DungeonDifficulty> DungeonManager::GetDifficulty(int no) {
    return s_difficultyList.Find([no](const Ref<DungeonDifficulty>& entry) { return entry && entry->NO == no; });
}

// Raises only a negative ULK: -1 becomes 1, while 0 stays and counts as locked in
// IsUnlockDifficulty. It changes the entries of the current list, so SetDifficultyInfo has to come
// first.
void DungeonManager::SetUnlockDifficulty(const List<Ref<DungeonUnlock>>& list) {
    for (const Ref<DungeonUnlock>& unlock : list)
        if (const Ref<DungeonDifficulty> difficulty = unlock ? GetDifficulty(unlock->DTY) : nullptr;
            difficulty && difficulty->ULK < 0)
            difficulty->ULK = 1;
}

bool DungeonManager::IsUnlockDifficulty(int no) {
    const Ref<DungeonDifficulty> difficulty = GetDifficulty(no);
    return difficulty && difficulty->ULK > 0;
}

void DungeonManager::SetUnlockWayPoint(const List<Ref<DungeonWayPoint>>& list) {
    s_wayPointList.clear();
    for (const Ref<DungeonWayPoint>& point : list) s_wayPointList.Add(point);
}

void DungeonManager::SetUnlockWayPoint(const Ref<DungeonWayPoint>& point) {
    if (!point || IsUnlockWayPoint(point->FLR)) return;
    s_wayPointList.Add(point);
}

// Compares floor numbers alone and passes over null entries, which the list setter doesn't filter
// out.
bool DungeonManager::IsUnlockWayPoint(int floor) {
    return s_wayPointList.Exists([floor](const Ref<DungeonWayPoint>& point) { return point && point->FLR == floor; });
}

}  // namespace KEL

COMPONENT(KEL::DungeonManager, Component, FIELDS(NavMeshRoot))
