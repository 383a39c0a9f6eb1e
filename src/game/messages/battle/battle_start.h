// What the server says a battle contains, for the player who opens it and for one who joins.
#pragma once

#include "game/net/schema/chara.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"

struct BattleEnemyInfo {
    int NO = 0;  // its number in this battle
    int DF = 0;
    int LV = 0;
    int DR = 0;  // the chest it leaves: 0 none, 3 the rare one
    Ref<CharaSpec> SPEC;
    FIELDS(NO, DF, LV, DR, SPEC)
};

struct BattlePlayerInfo : CharaDetail {
    int NO = 0;  // index in its party
    int IA = 0;  // not 0: uses items by itself
    DERIVED_FIELDS(CharaDetail, NO, IA)
};

struct ManualItemInfo {
    int NO = 0;  // slot
    int DF = 0;
    FIELDS(NO, DF)
};

struct AIItemInfo {
    int DF = 0;
    FIELDS(DF)
};

struct BattleStart {
    List<Ref<BattleEnemyInfo>> ENM;
    List<Ref<BattlePlayerInfo>> PT;
    List<Ref<ManualItemInfo>> PT_ITEM;
    List<Ref<AIItemInfo>> PT_AI;
    FIELDS(ENM, PT, PT_ITEM, PT_AI)
};

struct BattleJoin {
    List<Ref<BattleEnemyInfo>> ENM;
    List<Ref<BattlePlayerInfo>> PT;
    List<Ref<BattlePlayerInfo>> PT_HOST;
    List<Ref<ManualItemInfo>> PT_ITEM;
    List<Ref<AIItemInfo>> PT_AI;
    FIELDS(ENM, PT, PT_HOST, PT_ITEM, PT_AI)
};

using BattleStartResponse = ResponseData<BattleStart>;
using BattleJoinResponse = ResponseData<BattleJoin>;
