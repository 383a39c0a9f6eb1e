// MultiPlay_CharaData: the synced record of one player in a room.
#pragma once

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_CharaMemberData;

class MultiPlay_CharaData : public PhotonView_SyncData {
public:
    // By the member's place in the battle party.
    OrderedMap<int, Ref<MultiPlay_CharaMemberData>> MemberList;

    int ID() const { return GetInt("ID"); }
    void SetID(int value) { SetData("ID", value); }
    bool IsLeaving() const { return GetBool("ILE"); }
    void SetIsLeaving(bool value) { SetData("ILE", value); }
    int LeaderDF() const { return GetInt("LD"); }
    int64_t UserID() const { return GetLong("UID"); }
    void SetUserID(int64_t value) { SetData("UID", value); }
    // An operation of that kind still works on the record, which keeps it in the room's list: leave, dungeon, battle.
    bool IsAccess[3] = {false, false, false};
    int DungeonID() const { return GetInt("DI"); }
    void SetDungeonID(int value) { SetData("DI", value); }
    int FloorID() const { return GetInt("FI"); }
    void SetFloorID(int value) { SetData("FI", value); }
    // Seconds for which the avatar stays hidden, as when it leaves a field.
    float InvisibleTime = 0;
    void SetInvisibleTime(float seconds) { InvisibleTime = seconds; }
    void SetLeaderDF(int value) { SetData("LD", value); }
};
