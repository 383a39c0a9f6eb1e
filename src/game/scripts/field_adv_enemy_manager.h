// FieldADVEnemyManager: finds a scenario's enemies by their number.
#pragma once

#include <cstdint>

#include "engine/base/handle.h"

class Game_Enemy_ADV;

namespace FieldADVEnemyManager {

// Replaces one of the same number.
void Regist(int64_t iNo, Handle<Game_Enemy_ADV> scrObj);
// Only the entry that is this enemy, so that a successor under the same number stays.
void Release(int64_t iNo, const Game_Enemy_ADV* scrObj = nullptr);
Handle<Game_Enemy_ADV> GetEnemy(int64_t iNo);

}  // namespace FieldADVEnemyManager
