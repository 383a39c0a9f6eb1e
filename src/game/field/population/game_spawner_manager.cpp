#include "game/field/population/game_spawner_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Spawner_Manager, Component)

Handle<Game_Spawner_Manager> Game_Spawner_Manager::GetInst() {
    NOT_BUILT();
    return nullptr;
}

void Game_Spawner_Manager::StartLoadSpawner(int areaId, int stageId) {
    NOT_BUILT();
}

bool Game_Spawner_Manager::IsReachedSpawn() const {
    NOT_BUILT();
    return true;
}

void Game_Spawner_Manager::LoadNeedAsset() {
    NOT_BUILT();
}

float Game_Spawner_Manager::GetAssetProgress() const {
    NOT_BUILT();
    return 1;
}

void Game_Spawner_Manager::ClearAssetPathList() {
    NOT_BUILT();
}

void Game_Spawner_Manager::SetServerData(Ref<FieldData> data) {
    NOT_BUILT();
}

void Game_Spawner_Manager::UpdateAllSpawner(Ref<FieldData> data) {
    NOT_BUILT();
}

void Game_Spawner_Manager::UpdateSpawnerList_ControlFlag() {
    NOT_BUILT();
}

void Game_Spawner_Manager::LoadSpawnerList(std::string_view path) {
    NOT_BUILT();
}

bool Game_Spawner_Manager::IsLoadSpawnerList(std::string_view path) {
    NOT_BUILT();
    return true;
}

List<Ref<SpawnerData>> Game_Spawner_Manager::MakeSpawnerList(std::string_view spawnerListPath) {
    NOT_BUILT();
    return List<Ref<SpawnerData>>::Empty();
}
