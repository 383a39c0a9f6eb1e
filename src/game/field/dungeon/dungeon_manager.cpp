#include "game/field/dungeon/dungeon_manager.h"

#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_world.h"
#include "game/field/game_manager.h"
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
    return Random::Range(1, kSeedMax + 1);
}

std::string DungeonManager::GetDungeonGeneratorPath(int dungeonId, int flowId) {
    return fmt::format("Dungeon/Dungeon_{:08}/Generator/Torvel_{:08}_{:08}", dungeonId, dungeonId, flowId);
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
        AllowMove(false);
        // The room's floor list is the HUD's dialog; until it is in, the question stands alone.
        const std::string text = "[c][D62E2E]" + std::string(kNextFloorRed) + "[-]" + kNextFloorDark + "[/c]";
        DialogCommon::CreateYesNODialog(text, {this, [](EButtonKind button) {
                                                   AllowMove(true);
                                                   if (button == EButtonKind::eDECIDE)
                                                       PhotonView_MultiPlay::DungeonAddFloor(1);
                                               }});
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

bool DungeonManager::IsUnlockWayPoint(int floor) {
    return s_wayPointList.Exists([floor](const Ref<DungeonWayPoint>& point) { return point && point->FLR == floor; });
}

}  // namespace KEL

COMPONENT(KEL::DungeonManager, Component)
