// The payloads of the room's calls: one record per call, named after it, travelling as the MessagePack array of its
// fields in this order. A field that the bytes do not reach reads zero, false or null. Battles keep theirs beside
// their calls.
#pragma once

#include <cstdint>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/text.h"
#include "engine/base/value.h"

// Membership, heartbeat and clock.

struct RpcRoomIndex {
    int playerId = 0;
    FIELDS(playerId)
};

struct RpcJoinRoom {
    int key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcFinishJoinRoom {
    int key = 0;
    FIELDS(key)
};

struct RpcLeaveRoom {
    // A number the payload states, not proof of who sent it: the sender reaches a receiver apart
    // from the record, and RoomCalls::SpeaksForItself is the helper that compares the two.
    int playerId = 0;
    FIELDS(playerId)
};

// The sender's actor number, not its user id.
struct RpcLiving {
    int userId = 0;
    FIELDS(userId)
};

struct RpcNotCharaExist {
    int userId = 0;
    float time = 0;
    FIELDS(userId, time)
};

struct RpcTime {
    float time = 0;
    FIELDS(time)
};

struct RpcRoomData {
    ValueMap obj;
    FIELDS(obj)
};

struct RpcInformationMessage {
    Text msg;
    FIELDS(msg)
};

struct RpcDayTime {
    float daytime = 0;
    FIELDS(daytime)
};

struct RpcRainTime {
    float raintime = 0;
    FIELDS(raintime)
};

// Players and the field.

struct RpcCharaData {
    int key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcCharaWarpFlag {
    int charaID = 0;
    bool flag = false;
    FIELDS(charaID, flag)
};

struct RpcCharaWarpSwitch {
    int charaID = 0;
    bool sw = false;
    FIELDS(charaID, sw)
};

struct RpcCharaDungeonReady {
    int charaID = 0;
    bool ready = false;
    FIELDS(charaID, ready)
};

struct RpcCharaItemUse {
    int charaID = 0;
    // This list and healState are packed apart, each with its own length, and nothing in the
    // record ties them together: an index valid in one need not exist in the other.
    List<float> healHpRate;
    List<int> healState;
    int useType = 0;
    int range = 0;
    bool others = false;
    FIELDS(charaID, healHpRate, healState, useType, range, others)
};

struct RpcUpdateAbnormalState {
    int charaID = 0;
    FIELDS(charaID)
};

struct RpcCharaAnimation {
    int playerID = 0;
    bool isSP_PickUp = false;
    bool isSP_Boring = false;
    bool isSP_Bomb = false;
    bool isSP_Surprise = false;
    bool isAlchemy = false;
    int motionStep = 0;
    int pickUpKind = 0;
    int pickUpLook = 0;
    int bombKind = 0;
    float targetX = 0;
    float targetY = 0;
    float targetZ = 0;
    float bombScale = 0;
    bool isClimb = false;
    bool isCarriage = false;
    bool isWind = false;
    // Seventeen values, told apart by position alone. Swapping two neighbours of the same type,
    // such as isSP_Bomb and isSP_Surprise, still decodes but trades their meaning, and a field
    // added anywhere but at the end shifts those behind it for a client that has the old order.
    FIELDS(playerID, isSP_PickUp, isSP_Boring, isSP_Bomb, isSP_Surprise, isAlchemy, motionStep, pickUpKind, pickUpLook,
           bombKind, targetX, targetY, targetZ, bombScale, isClimb, isCarriage, isWind)
};

struct RpcRequestProfile {
    int requesterCharaID = 0;
    FIELDS(requesterCharaID)
};

struct RpcMyProfile {
    int charaID = 0;
    int targetCharaID = 0;
    // A payload that ends after targetCharaID reads false here too, so a false flag alone does not
    // prove that the texts and lists below have arrived.
    bool isNull = false;
    Text equ;
    Text cd_equ;
    List<int> cd_v;
    List<Text> equInvList;
    List<Text> cd_equInvList;
    FIELDS(charaID, targetCharaID, isNull, equ, cd_equ, cd_v, equInvList, cd_equInvList)
};

struct RpcChatData {
    int playerId = 0;
    int type = 0;
    Text text;
    int situation = 0;
    // As wide as ChatLine's UserID, which IsIgnore compares with the rows of the ignore list;
    // playerId above is a plain int like ChatLine's PlayerID.
    int64_t userId = 0;
    FIELDS(playerId, type, text, situation, userId)
};

struct RpcDungeonData {
    int key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcRequestDungeonData {
    int key = 0;
    int playerId = 0;
    FIELDS(key, playerId)
};

struct RpcPerfectDungeonData {
    int key = 0;
    int playerId = 0;
    // Sits third here but second in RpcDungeonData, as playerId comes between: the bytes of one do
    // not fit the other, though both start with the key.
    ValueMap obj;
    FIELDS(key, playerId, obj)
};

struct RpcDungeon {
    int charaID = 0;
    int dungeonID = 0;
    int dungeonFloor = 0;
    bool fieldDungeon = false;
    int areaId = 0;
    int stageId = 0;
    int spawnId = 0;
    FIELDS(charaID, dungeonID, dungeonFloor, fieldDungeon, areaId, stageId, spawnId)
};

struct RpcDungeonExit {
    int charaID = 0;
    int dungeonID = 0;
    int dungeonFloor = 0;
    int stageID = 0;
    FIELDS(charaID, dungeonID, dungeonFloor, stageID)
};

// Holds just the four values that DungeonCoroutine::IsMatch compares, enough to find a queued move
// but not to describe a field dungeon, whose area, stage and spawn travel in RpcDungeon. The
// numbers of kind are those of eKind: 0 is Init, 1 is End.
struct RpcDungeonCoroutine {
    int kind = 0;  // 0 enter, 1 exit
    int charaId = 0;
    int dungeonId = 0;
    int floorId = 0;
    FIELDS(kind, charaId, dungeonId, floorId)
};

struct RpcEnemyData {
    // As wide as the keys of m_enemyList and m_enemyLocalList; an int here would cut larger ids
    // and could make two enemies share a key.
    int64_t key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcEnemyCheck {
    int charaId = 0;
    int64_t enemyId = 0;
    FIELDS(charaId, enemyId)
};

struct RpcEffectData {
    int key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcRequestEffectData {
    int key = 0;
    int playerId = 0;
    FIELDS(key, playerId)
};

struct RpcPerfectEffectData {
    int key = 0;
    int playerId = 0;
    ValueMap obj;
    FIELDS(key, playerId, obj)
};

struct RpcCreateCharaEffect {
    int charaID = 0;
    int effectId = 0;
    Vec3 localOffset{};
    int soundId = 0;
    FIELDS(charaID, effectId, localOffset, soundId)
};

struct RpcRemoveCharaEffect {
    int charaID = 0;
    int effectId = 0;
    int soundId = 0;
    FIELDS(charaID, effectId, soundId)
};

struct RpcGimmickData {
    int64_t key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcRequestGimmickData {
    int64_t key = 0;
    int playerId = 0;
    FIELDS(key, playerId)
};

struct RpcPerfectGimmickData {
    int64_t key = 0;
    int playerId = 0;
    ValueMap obj;
    FIELDS(key, playerId, obj)
};

struct RpcGimmickExec {
    int charaID = 0;
    int64_t gimmickID = 0;
    ValueMap obj;
    FIELDS(charaID, gimmickID, obj)
};

// Names the gimmick and the player as a GimmickReserve does. That entry's third value, the sender,
// has no field here, so it cannot be read from the payload.
struct RpcGimmickReserveListAdd {
    int charaID = 0;
    int64_t gimmickID = 0;
    ValueMap obj;
    FIELDS(charaID, gimmickID, obj)
};

struct RpcGimmickReserveListRemove {
    int charaID = 0;
    int64_t gimmickID = 0;
    FIELDS(charaID, gimmickID)
};

struct RpcQuestData {
    int key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcQuestOrder {
    int df = 0;
    int charaID = 0;
    FIELDS(df, charaID)
};

struct RpcAlchemyData {
    int key = 0;
    ValueMap obj;
    FIELDS(key, obj)
};

struct RpcAlchemyMaterialSelectStart {
    int key = 0;
    int index = 0;
    int charaID = 0;
    FIELDS(key, index, charaID)
};
