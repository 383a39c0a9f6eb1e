#include "game/scripts/field_adv_enemy_manager.h"

#include "engine/base/log.h"

Handle<Game_Enemy_ADV> FieldADVEnemyManager::GetEnemy(int64_t iNo) {
    NOT_BUILT();
    return nullptr;
}
