// MultiPlay_IDTable: the key that names a room's shared enemies and gimmicks. MultiPlay_RoomData: the room-wide synced
// record, for which the store keeps a slot.
#pragma once

#include <cstdint>

#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_IDTable : public PhotonView_SyncData {
public:
    // dungeonId × 100000 + no × 100 + floorId, all in 64 bits, so that large spot numbers or dungeon ids do not wrap
    // into another's key. The date takes no part.
    static int64_t CreateId(int no, int dungeonId, int floorId, int date);
};

class MultiPlay_RoomData : public PhotonView_SyncData {
public:
    void UpdateFromDictionary(const ValueMap& obj) override { PhotonView_SyncData::UpdateFromDictionary(obj); }
};
