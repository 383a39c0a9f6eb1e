/*
 * Holds one map from number to enemy handle for the whole program: registering overwrites an
 * entry, looking up reads it and releasing erases it.
 */
#include "game/scripts/field_adv_enemy_manager.h"

#include <map>

#include "game/scripts/game_enemy_adv.h"

namespace FieldADVEnemyManager {
namespace {

std::map<int64_t, Handle<Game_Enemy_ADV>>& Enemies() {
    static std::map<int64_t, Handle<Game_Enemy_ADV>> enemies;
    return enemies;
}

}  // namespace

void Regist(int64_t iNo, Handle<Game_Enemy_ADV> scrObj) {
    Enemies()[iNo] = scrObj;
}

void Release(int64_t iNo, const Game_Enemy_ADV* scrObj) {
    const auto found = Enemies().find(iNo);
    if (found == Enemies().end()) return;
    // Without a scrObj, or when the stored handle is empty, the entry goes whoever it belonged to.
    if (scrObj && found->second && found->second.Get() != scrObj) return;
    Enemies().erase(found);
}

Handle<Game_Enemy_ADV> GetEnemy(int64_t iNo) {
    const auto found = Enemies().find(iNo);
    return found == Enemies().end() ? nullptr : found->second;
}

}  // namespace FieldADVEnemyManager
