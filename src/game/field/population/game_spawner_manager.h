// Game_Spawner_Manager: fills a map area from its spawn list and the server's spots.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "game/field/population/spawner_data.h"

struct FieldData;

class Game_Spawner_Manager : public Component {
public:
    // Empty outside the field scene.
    static Handle<Game_Spawner_Manager> GetInst();

    // Reads the spawn list of a stage, then fills it.
    void StartLoadSpawner(int areaId, int stageId);
    // The list has been read and the spawners stand.
    bool IsReachedSpawn() const;
    // The bundles that the list's spawners need, and how far they are.
    void LoadNeedAsset();
    float GetAssetProgress() const;
    void ClearAssetPathList();
    // The server's spots of the stage.
    void SetServerData(Ref<FieldData> data);
    void UpdateAllSpawner(Ref<FieldData> data);
    void UpdateSpawnerList_ControlFlag();

    // Requests the bundle of a spawn list.
    static void LoadSpawnerList(std::string_view path);
    static bool IsLoadSpawnerList(std::string_view path);
    // The rows of a loaded list, in file order.
    static List<Ref<SpawnerData>> MakeSpawnerList(std::string_view spawnerListPath);
};
