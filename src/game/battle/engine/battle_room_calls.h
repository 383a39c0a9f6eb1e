// The payloads of the battle's room calls. Each travels as one MessagePack array of its fields, in this order.
#pragma once

#include <cstdint>

#include "engine/base/fields.h"
#include "engine/base/value.h"

struct RpcBattleData {
    int key = 0;
    ValueMap obj;
    // The array carries no field names, so sender and receiver must agree on this order, and a
    // member left out of the list would not travel.
    FIELDS(key, obj)
};

struct RpcBattleEncount {
    int charaID = 0;
    int64_t enemyID = 0;
    FIELDS(charaID, enemyID)
};

struct RpcBattleJoin {
    int charaID = 0;
    int battleID = 0;
    FIELDS(charaID, battleID)
};

struct RpcBattleTurn {
    int battleID = 0;
    int charaID = 0;
    int turn = 0;
    FIELDS(battleID, charaID, turn)
};

struct RpcBattleStrategy {
    int battleID = 0;
    int charaID = 0;
    int strategy = 0;
    bool isReset = false;
    FIELDS(battleID, charaID, strategy, isReset)
};

struct RpcBattleInterruptSkill {
    int charaID = 0;
    int memberID = 0;
    int skillListNo = 0;
    FIELDS(charaID, memberID, skillListNo)
};

// Carries no skillListNo, so a cancel can name a member but not one of several skills reserved for
// that member.
struct RpcBattleInterruptSkillCancel {
    int charaID = 0;
    int memberID = 0;
    FIELDS(charaID, memberID)
};

struct RpcBattleInterruptItem {
    int charaID = 0;
    int itemListID = 0;
    int df = 0;
    FIELDS(charaID, itemListID, df)
};

// Holds the character alone, so a cancel cannot say which itemListID or df it means.
struct RpcBattleInterruptItemCancel {
    int charaID = 0;
    FIELDS(charaID)
};

struct RpcBattleUseItem {
    int charaID = 0;
    int64_t itemID = 0;
    FIELDS(charaID, itemID)
};

// BattleLog_StartSkill fills index with the battle's Index() and skillID with the id of the skill
// that has just been staged, not of the passive that called for it.
struct RpcBattleStartSkill {
    int index = 0;
    int skillID = 0;
    FIELDS(index, skillID)
};

struct RpcZoneChange {
    int index = 0;
    int zoneID = 0;
    FIELDS(index, zoneID)
};

struct RpcBattleTurnCountUpdate {
    int charaID = 0;
    int count = 0;
    FIELDS(charaID, count)
};

struct RpcBattleEscapeRemove {
    int charaID = 0;
    int uniqueID = 0;
    FIELDS(charaID, uniqueID)
};

struct RpcBattleContinue {
    int charaID = 0;
    bool flag = false;
    int df = 0;
    FIELDS(charaID, flag, df)
};

struct RpcBattleContinueJoin {
    int charaID = 0;
    FIELDS(charaID)
};
