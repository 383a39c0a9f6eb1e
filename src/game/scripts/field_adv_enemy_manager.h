// FieldADVEnemyManager: finds a scenario's enemies by their number.
#pragma once

#include <cstdint>

#include "engine/base/handle.h"

class Game_Enemy_ADV;

namespace FieldADVEnemyManager {

Handle<Game_Enemy_ADV> GetEnemy(int64_t iNo);

}  // namespace FieldADVEnemyManager
