// FieldData: the spots of one map area or dungeon floor.
#pragma once

#include "game/messages/explore/spots.h"
#include "game/net/schema/response.h"

struct FieldData {
    List<Ref<PickupSpot>> SPT;
    List<Ref<GimmickSpot>> GIM;
    List<Ref<EnemySpot>> ENS;
    List<Ref<NPCSpot>> NPC;
    Text EXPR;  // when the fairy powder wears off
    FIELDS(SPT, GIM, ENS, NPC, EXPR)
};

using FieldEnterResponse = ResponseData<FieldData>;
using FieldEnter2Response = ResponseData<FieldData>;
using FieldJoinResponse = ResponseData<FieldData>;
using FieldReloadResponse = ResponseData<FieldData>;
using FieldDestroyResponse = ResponseData<FieldData>;
using FieldDataResponse = ResponseData<FieldData>;
