// PhotonView_MultiPlay: the room's one object, through which all its traffic passes.
#pragma once

#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"

class MultiPlay_BattleData;
class MultiPlay_CharaData;
class MultiPlay_DungeonData;
struct FieldData;

class PhotonView_MultiPlay : public Component {
public:
    // While the room object exists.
    static bool IsEnabled();
    // The local player's number in the room.
    static int PlayerID();
    // Asks the master for a place in the room, 0 to 3.
    static void Send_SetRoomIndex();
    static bool IsFixedRoomIndex();
    // The server's room id has been written into the room.
    static bool IsFixedRoomId();
    static void SetRoomInfoLocal();
    static int CurrentRoomIndex();
    static int64_t RoomID();
    // After a map has loaded: the player's own record and the field's synced state.
    static void Init(Ref<FieldData> fieldData, bool changeStage);
    // Tells the others that a player starts or ends a warp.
    static void Send_CharaWarpSwitch(int charaID, bool sw);
    // Suspending and resuming the updates of players, enemies and gimmicks.
    static bool IsCharaUpdate();
    static void SetIsCharaUpdate(bool update);
    static void SetIsEnemyUpdate(bool update);
    static void SetIsGimmickUpdate(bool update);
    // The dungeon the player is in, or null.
    static Ref<MultiPlay_DungeonData> CurrentDungeon();
    // The room's players by number.
    static OrderedMap<int, Ref<MultiPlay_CharaData>>& CharaList();
    // Null when the room has no such player or battle.
    static Ref<MultiPlay_CharaData> GetCharaDataFromID(int id);
    static Ref<MultiPlay_BattleData> GetBattleData(int battleID);
    // The player's own synced record, or null.
    static Ref<MultiPlay_CharaData> CurrentCharaData();
    // Whether this client computes the room's state.
    static bool IsMasterClient();
    // Hands the master's rain time to the others.
    static void Send_RainTime(float time);
    // Whether the room is shared with others, rather than played alone.
    static bool IsMultiMode();
    // Whether the player stands in a generated dungeon.
    static bool IsDungeon();
    // Has every enemy refresh its name label.
    static void EnemyInfoUpdate();
    // Has every room player refresh the name over its head, after a block or an unblock.
    static void UpdateFieldName();
};
