// Game_Spawner_Manager: fills a map area from its spawn list and the server's spots. It keeps the server's spots of
// the field for the whole process, binds the rows to them, and makes one spawner a frame near the player.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/field/population/quest_placement.h"
#include "game/field/population/spawner_data.h"
#include "game/messages/battle/battle_finish.h"

struct FieldData;
struct TextAsset;
struct PickupSpot;
struct EnemySpot;
struct GimmickSpot;
struct NPCSpot;
struct SpotBase;

// How many rows of one bucket stand at a position, for the server's dungeon floor.
struct SpawnPosCount {
    int POS = 0;
    int CNT = 0;
    FIELDS(POS, CNT)
};
struct SpawnPosInfo {
    List<SpawnPosCount> SPT = List<SpawnPosCount>::Empty();
    List<SpawnPosCount> GIM = List<SpawnPosCount>::Empty();
    List<SpawnPosCount> ENS = List<SpawnPosCount>::Empty();
    FIELDS(SPT, GIM, ENS)
};

class Game_Spawner_Manager : public Component {
public:
    enum class eMainStep { Wait, LoadList_Init, LoadList_Wait, Spawn_Init, Spawn };
    enum class eSpawnerLoad { None, Asset, Object };

    static constexpr float m_spawnDataPosScale = 10;
    static constexpr float m_respawnLimit_Min = 16;
    static constexpr float m_respawnLimit_Max = 20;
    // A spawn list's bundle that has not come after this many requests fails the load.
    static constexpr int m_listRequestLimit = 5;

    // Empty outside the field scene.
    static Handle<Game_Spawner_Manager> GetInst();

    // Reads the spawn list of a stage, then fills it.
    void StartLoadSpawner(int areaId, int stageId);
    void StartLoadSpawner(int areaId, int stageId, bool dungeon);
    // A generated floor: its spawners are what its rooms mark below root, not a list of the map's.
    void SearchDungeonSpawner(Handle<SceneObject> root);
    static Ref<SpawnerData> MakeDungeonRow(const Handle<Game_Spawner_Base>& placed);
    bool IsEndMakeSpawnerList() const { return m_step > eMainStep::LoadList_Wait; }
    bool IsEndSpawnerInit() const { return m_step > eMainStep::Spawn_Init; }
    // The list has been read and the spawners stand.
    bool IsReachedSpawn() const { return m_step >= eMainStep::Spawn; }
    // The spawn list's bundle never came.
    bool IsLoadFailed() const { return m_loadFailed; }
    eMainStep Step() const { return m_step; }
    // The bundles that the list's spawners need, and how far they are.
    void LoadNeedAsset();
    float GetAssetProgress() const;
    void ClearAssetPathList();
    const List<std::string>& LoadAssetPathList() const { return m_loadAssetPathList; }

    // The server's spots of the stage.
    void SetServerData(Ref<FieldData> data);
    void UpdateAllSpawner(Ref<FieldData> data);
    void UpdateSpawnerList_ControlFlag();
    // A reloaded field's spots: the spawners, then the room's enemies and gimmicks.
    void ApplyReload(const Ref<FieldData>& data);
    // Fetches the field's or the floor's spots again after the quests changed, and applies them behind the curtain,
    // which it lifts again when `fadein`. Hosted by its caller.
    Routine UpdateSpawener(bool fadein);
    void UpdateSpawner_UnlockArea(const Ref<SpawnerData>& data);

    void ClearSpawner(const std::string& objName);
    // Binds rows to spots by position number.
    static void SetSpawnerNO(List<Ref<SpawnerData>>& rows);
    void SetSpawnerNO() { SetSpawnerNO(m_makeSpawnerList); }
    void MakePrioritySpawn();
    void CheckSpawn(int makeCount, bool checkDist);
    void MakeSpawnerObj(const Ref<SpawnerData>& tempData);
    static std::string GetSpawnerPrefabName(eSpawnerKind kind);
    // Puts up every gathering point of the stage that its spot allows, however far from the player, for the
    // automatic gathering, which knows only of points that stand.
    void AllSpawn();

    List<Ref<SpawnerData>>& SpawnerList() { return m_makeSpawnerList; }
    Handle<SceneObject> GetSpawnerRoot() const { return m_makeSpawnerLog; }
    Ref<SpawnerData> GetSpawnerDataFromPos(int pos, bool searchedOK) const;
    Ref<SpawnerData> GetSpawnerDataFromNo(int no, eSpawnerKind kind) const;
    Ref<SpawnerData> GetSyncGimmickDataFromNo(int no) const;
    static SpawnPosInfo GetFloorPosInfo(const List<Ref<SpawnerData>>& rows);
    SpawnPosInfo GetFloorPosInfo() const { return GetFloorPosInfo(m_makeSpawnerList); }

    // Requests the bundle of a spawn list.
    static void LoadSpawnerList(std::string_view path);
    static bool IsLoadSpawnerList(std::string_view path);
    // The rows of a loaded list, in file order; none when the list is not loaded or is no text.
    static List<Ref<SpawnerData>> MakeSpawnerList(std::string_view spawnerListPath);
    static List<Ref<SpawnerData>> MakeSpawnerList(const Ref<TextAsset>& asset);

    // The spot store: the server's latest word on the field, shared by every manager.
    static void SetLatestPickupSpot(const List<Ref<PickupSpot>>& spots);
    static void SetLatestGimmickSpot(const List<Ref<GimmickSpot>>& spots);
    static void SetLatestEnemySpot(const List<Ref<EnemySpot>>& spots);
    static void SetLatestNPCSpot(const List<Ref<NPCSpot>>& spots);
    // Copies the pick time and the taken flag of each given spot onto the stored ones of its number.
    static void UpdatePK(const List<Ref<PickupSpot>>& spots);
    // The same for enemies after a battle (respawn time and taken flag) and for NPCs (taken flag).
    static void UpdatePK(const List<Ref<BattleFinish::EnemySpot>>& spots);
    static void UpdatePK(const List<Ref<NPCSpot>>& spots);
    // Replaces the spots of the same number or appends them, and lets their rows spawn again.
    void AddEnemySpot(const List<Ref<EnemySpot>>& spots);
    void AddNPCSpot(const List<Ref<NPCSpot>>& spots);
    static void UpdateSpotPKTime();
    static void UpdateEnemyPKTime();
    static Ref<PickupSpot> GetPickupSpot_No(int no);
    static Ref<PickupSpot> GetPickupSpot_Pos(int pos);
    static Ref<GimmickSpot> GetGimmickSpot_No(int no);
    static Ref<GimmickSpot> GetGimmickSpot_Pos(int pos);
    static Ref<EnemySpot> GetEnemySpot_No(int no);
    static Ref<EnemySpot> GetEnemySpot_Pos(int pos);
    static Ref<NPCSpot> GetNPCSpot_No(int no);
    static Ref<NPCSpot> GetNPCSpot_Pos(int pos);
    static int GetEnemyCount();
    static int GetNpcCount();
    // The ordered quests' targets in this field, rebuilt with every new set of spots.
    void UpdateLatestQuest();
    static Ref<QuestNPC> GetQuestNPC(int areaId, int spotPos);
    static Ref<QuestArea> GetQuestArea(int areaPos);
    static const List<Ref<QuestNPC>>& QuestNPCList();
    static const List<Ref<QuestArea>>& QuestAreaList();

    // Whether a row of that kind bound to that spot may be spawned now.
    static bool IsSpawnOK(int no, eSpawnerKind kind);

protected:
    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Routine LoadSpawnerListRoutine();
    void Step_SpawnInit();

    eMainStep m_step = eMainStep::Wait;
    eSpawnerLoad m_loadKind = eSpawnerLoad::None;
    bool m_setServerData = false;
    List<Ref<SpawnerData>> m_makeSpawnerList = List<Ref<SpawnerData>>::Empty();
    int m_createdAreaId = -1;
    int m_createdStageId = -1;
    bool m_isRepeat = false;
    Handle<SceneObject> m_makeSpawnerLog;
    std::string m_spawnerListPath;
    List<std::string> m_loadAssetPathList = List<std::string>::Empty();
    RoutineHandle m_loadCoroutine;
    bool m_loadFailed = false;
};
