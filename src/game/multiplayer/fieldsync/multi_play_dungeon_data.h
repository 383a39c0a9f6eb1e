// MultiPlay_DungeonData: the synced record of a dungeon that players of the room are in: its id, whether the server
// has it for the room, and the seed of every floor that stands, so that each player on a floor builds the same one.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "game/assets/master/master_world.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_DungeonData : public PhotonView_SyncData {
public:
    MultiPlay_DungeonData() = default;
    // A record received from another client; it may lack its id until the full copy comes.
    explicit MultiPlay_DungeonData(const ValueMap& dictionary);
    // A new record, whose id is sent with the next delta.
    explicit MultiPlay_DungeonData(int id);

    int ID() const { return GetInt("ID"); }
    void SetID(int value) { SetData("ID", value); }
    bool IsEnable() const { return GetBool("IE"); }
    void SetIsEnable(bool value) { SetData("IE", value); }
    // 0 for a floor that is not built: the next player there builds a new one.
    int GetSeed(int index) const { return GetInt(FloorKey(index)); }
    void SetSeed(int index, int seed) { SetData(FloorKey(index), seed); }
    // The floor number in at least three digits.
    static std::string FloorKey(int index);

    void UpdateInfo();
    // Nobody who stays in the room stands in it, and the server no longer has it.
    bool IsRemoveOK() const;
    // The id has arrived.
    bool IsEnableData() const { return ID() > 0; }

    // The dungeon's row; not synced.
    Ref<DungeonInfo> Info;
    int MaxFloor() const { return Info ? Info->iMaxFloor : 0; }
    std::string DungeonJPName() const;
};
