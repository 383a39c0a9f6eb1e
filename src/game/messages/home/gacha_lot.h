// The results of a gacha draw, and what breaking them down gave.
#pragma once

#include "game/messages/id_record.h"
#include "game/net/schema/response.h"

using PriceInfo = DfCntInfo;

struct ShopGachaLot {
    struct LotGetItem {
        int DF = 0;
        int TRT = 0;
        FIELDS(DF, TRT)
    };
    struct LotResult {
        int NO = 0;
        int DF = 0;  // an item or a character
        int NEW = 0;
        int GRD = 0;
        int WTH = 0;     // limit-break candies that come in place of the character
        int64_t ID = 0;  // the new item instance; 0 for a character
        int QTY = 0;
        int TRT = 0;
        int LV = 0;
        List<Ref<LotGetItem>> MAT;  // what it breaks down into; null when it cannot be
        FIELDS(NO, DF, NEW, GRD, WTH, ID, QTY, TRT, LV, MAT)

        bool IsChara() const { return ID == 0; }
        bool IsLimitbreak() const { return IsChara() && WTH != 0; }
        bool IsNew() const { return NEW > 0; }
    };
    struct BeneInfo {
        int SELLGRPID = 0;
        int GACHACNT = 0;
        List<int64_t> REWARDLIST;  // ids of the presents that carry the benefit
        FIELDS(SELLGRPID, GACHACNT, REWARDLIST)
    };

    List<Ref<PriceInfo>> PRC;
    List<Ref<LotResult>> LOT;
    List<Ref<BeneInfo>> BEN;
    FIELDS(PRC, LOT, BEN)
};

// Names one result that the player chose to break down.
struct GachaLotInfo {
    int NO = 0;
    int64_t ID = 0;
    FIELDS(NO, ID)
};

struct ShopGachaDisassemble {
    using Item = IdRecord;

    int NO = 0;
    List<Ref<Item>> GET;
    FIELDS(NO, GET)
};

using ShopGachaLotResponse = ResponseData<ShopGachaLot>;
using ShopGachaDisassembleResponse = ResponseData<List<Ref<ShopGachaDisassemble>>>;
