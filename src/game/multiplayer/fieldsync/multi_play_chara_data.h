// MultiPlay_CharaData: the synced record of one player in a room.
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/multiplayer/room/photon_view_sync_data.h"

class MultiPlay_CharaMemberData;

class MultiPlay_CharaData : public PhotonView_SyncData {
public:
    enum class eCharaAccess { Leave, Dungeon, Battle, EnumMax };

    MultiPlay_CharaData() = default;
    MultiPlay_CharaData(int id, int date) {
        SetID(id);
        SetDate(date);
    }
    // A record received whole.
    explicit MultiPlay_CharaData(const ValueMap& dictionary) { UpdateFromDictionary(dictionary); }

    Text Name() const { return GetString("NA"); }
    void SetName(Text value) { SetData("NA", value); }
    // The name as shown here.
    Text DispName() const { return Name(); }
    int Date() const { return GetInt("DT"); }
    void SetDate(int value) { SetData("DT", value); }
    bool IsActive() const { return !IsLeaving(); }
    bool IsDungeon() const { return DungeonID() != 0; }
    bool IsUpdateInfoUI = false;
    bool IsRemoveOK() const;
    // Every party member saves its state into the room's store.
    void SaveMemberState();
    // The avatar goes; the record stays.
    void DestroyAvatar();
    bool HasAvatar() const;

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
