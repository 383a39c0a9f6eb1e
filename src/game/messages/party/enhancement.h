// Enhancing an item by feeding it others. Forging (equipment) and respiring (materials) share these records.
#pragma once

#include "game/messages/level_limit.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"

struct CompositeInfo {
    double MAG = 0;
    FIELDS(MAG)
};

struct CompositeTarget : InventoryInfo {
    using LevelInfo = LevelLimit;

    Ref<LevelInfo> LV_LIMIT;            // respiring: the quality limit
    Ref<Formula> EXP_COEF;              // forging: the level curve; respiring: the quality curve
    Ref<LevelInfo> LV_LIMIT_FORGE_QTY;  // forging: the quality limit
    Ref<Formula> EXP_COEF_FORGE_QTY;    // forging: the quality curve
    DERIVED_FIELDS(InventoryInfo, LV_LIMIT, EXP_COEF, LV_LIMIT_FORGE_QTY, EXP_COEF_FORGE_QTY)
};

// One item that may be fed. Unlike InventoryInfo, it has DF before ID.
struct CompositeMaterial {
    int DF = 0;
    int64_t ID = 0;
    int QTY = 0;
    int EXP = 0;  // level experience that it gives
    int BRK = 0;  // its limit breaks
    int HLD = 0;
    Ref<InventoryStatus> STT;
    int TRT = 0;
    int QTEXP = 0;  // quality experience that it gives
    int PLC = 0;
    FIELDS(DF, ID, QTY, EXP, BRK, HLD, STT, TRT, QTEXP, PLC)
};

struct CompositeInfoResponse {
    Ref<CompositeInfo> INFO;
    Ref<CompositeTarget> TAR;
    List<Ref<CompositeMaterial>> MAT;
    FIELDS(INFO, TAR, MAT)
};

struct RespireResult {
    using ResultItem = InventoryDetail;
    struct ForgeResultEXP {
        int LV = 0;
        int EXP = 0;
        int LVCAP = 0;
        int LVBRK = 0;
        int QTEXP = 0;
        int QTY = 0;
        FIELDS(LV, EXP, LVCAP, LVBRK, QTEXP, QTY)
    };
    struct ForgeResult {
        int SUC = 0;  // 2 or more: a great success
        int MN = 0;
        Ref<ForgeResultEXP> BF;  // before
        Ref<ForgeResultEXP> AF;  // after
        FIELDS(SUC, MN, BF, AF)
    };

    Ref<ResultItem> GET;  // the target afterwards
    Ref<ForgeResult> INFO;
    FIELDS(GET, INFO)
};

using ForgeInfoResponse = ResponseData<CompositeInfoResponse>;
using ForgeResultResponse = ResponseData<RespireResult>;
using RespireInfoResponse = ResponseData<CompositeInfoResponse>;
using RespireResultResponse = ResponseData<RespireResult>;
