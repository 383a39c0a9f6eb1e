// Where the fairy can gather, and what it brought back.
#pragma once

#include "game/net/schema/response.h"

struct FairyItemInfo {
    int FLD = 0;  // map area
    int DGN = 0;  // dungeon
    int ABL = 0;  // above 0: the player can get there
    FIELDS(FLD, DGN, ABL)

    bool IsPickOK() const { return FLD > 0 || DGN > 0; }
    bool IsAllive() const { return ABL > 0; }
};

struct FairyPickResult {
    struct GetItem {
        int DF = 0;
        int QTY = 0;
        int TRT = 0;
        FIELDS(DF, QTY, TRT)
    };

    int NO = 0;
    List<Ref<GetItem>> ITM;
    FIELDS(NO, ITM)
};

using FairyItemResponse = ResponseData<FairyItemInfo>;
using FairyAreaResponse = ResponseData<List<Ref<FairyItemInfo>>>;
using FairyPickResponse = ResponseData<List<Ref<FairyPickResult>>>;
