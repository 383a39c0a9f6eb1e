#include "game/field/population/spawner_data.h"

#include <fmt/format.h>

std::string SpawnerData::GetSpawnTextAssetPath(int areaId, int stageId, bool dungeon) {
    return fmt::format("Game/Field/MapArea/Data/SpawnList_{:02}_{:03}{}", areaId, stageId, dungeon ? "_Dun" : "");
}
