/*
 * Folds dungeon, spot and floor into one key: 2, 3 and 4 give 200304.
 */
#include "game/multiplayer/room/multi_play_id_table.h"

int64_t MultiPlay_IDTable::CreateId(int no, int dungeonId, int floorId, int date) {
    constexpr int64_t kDungeonStride = 100000;
    constexpr int64_t kSpotStride = 100;
    return int64_t{dungeonId} * kDungeonStride + (int64_t{no} * kSpotStride + floorId);
}
