// Game_Spawner_Manager: fills a map area from its spawn list and the server's spots.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "game/field/population/spawner_data.h"

class Game_Spawner_Manager : public Component {
public:
    // Requests the bundle of a spawn list.
    static void LoadSpawnerList(std::string_view path);
    static bool IsLoadSpawnerList(std::string_view path);
    // The rows of a loaded list, in file order.
    static List<Ref<SpawnerData>> MakeSpawnerList(std::string_view spawnerListPath);
};
