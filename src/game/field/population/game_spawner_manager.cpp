#include "game/field/population/game_spawner_manager.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_Spawner_Manager, Component)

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
