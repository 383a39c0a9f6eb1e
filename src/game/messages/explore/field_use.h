// Replies to setting off a gimmick, gathering at a spot and sprinkling fairy powder.
#pragma once

#include "game/messages/explore/spots.h"
#include "game/net/schema/response.h"

struct Activate {
    bool ACT = false;
    FIELDS(ACT)
};

struct APISpotPickData {
    struct ItemInfo {
        int64_t ID = 0;
        int DF = 0;
        Text NAME;
        int QTY = 0;
        int RAR = 0;
        int GEN = 0;
        int TRT = 0;
        FIELDS(ID, DF, NAME, QTY, RAR, GEN, TRT)
    };

    List<Ref<PickupSpot>> SPT_UP;  // the spots that changed
    FIELDS(SPT_UP)

    // Marks that one spot as gathered.
    void MakeTutorialData(int no) {
        SPT_UP = {MakeRef<PickupSpot>()};
        SPT_UP[0]->MakeTutorialUpdateData(no);
    }
};

struct Sprinkle {
    Text EXPR;  // when the powder wears off
    FIELDS(EXPR)
};

using GimmickActivateResponse = ResponseData<Activate>;
using APISpotPickResponse = ResponseData<APISpotPickData>;
using ItemSprinkleResponse = ResponseData<Sprinkle>;
