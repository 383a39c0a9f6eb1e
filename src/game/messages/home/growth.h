// Character training: the growth view, limit breaks, food and potions.
#pragma once

#include "game/messages/level_limit.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/response.h"
#include "game/net/schema/stats.h"

struct GrowCharaData {
    using PowerupInfo = ResponseBase;
    struct Info {
        Ref<PowerupInfo> EXC;  // the currency of this character's limit breaks
        FIELDS(EXC)
    };
    using LevelLimit = ::LevelLimit;

    Ref<CharaDetail> CH;
    Ref<Info> INFO;
    Ref<Formula> EXP_COEF;     // limit-break cost curve
    Ref<LevelLimit> LV_LIMIT;  // in limit-break grades
    FIELDS(CH, INFO, EXP_COEF, LV_LIMIT)
};

struct ExceedPrice {
    using LevelLimit = ::LevelLimit;

    Ref<Formula> EXP_COEF;
    Ref<LevelLimit> LV_LIMIT;
    FIELDS(EXP_COEF, LV_LIMIT)
};

struct ExceedResult : GrowCharaData {
    int SUC = 0;
    DERIVED_FIELDS(GrowCharaData, SUC)
};

struct FoodInfo {
    // One dish of the menu.
    struct RequestInfo {
        int DF = 0;
        int QTY = 0;  // least quality
        int IS_UNLOCK_RCP = 0;
        FIELDS(DF, QTY, IS_UNLOCK_RCP)
    };
    struct Food {
        int NO = 0;  // 0: locked at the character's grade
        List<Ref<RequestInfo>> RQ;
        FIELDS(NO, RQ)
    };

    Ref<Food> FDM;  // the menu on offer
    FIELDS(FDM)
};

struct FoodResult : FoodInfo {
    struct Result {
        int SUC = 0;  // not 0: the meal was eaten
        FIELDS(SUC)
    };

    Ref<Result> INFO;
    Ref<CharaDetail> CH;
    DERIVED_FIELDS(FoodInfo, INFO, CH)
};

struct GrowPotion {
    struct Status {
        int LV = 0;
        int EXP = 0;
        int LVCAP = 0;
        FIELDS(LV, EXP, LVCAP)
    };
    struct Info {
        Ref<Status> LV;
        FIELDS(LV)
    };

    Ref<Info> CH;
    FIELDS(CH)
};

struct PotionResult {
    // Holds what BattleResultExp holds, in another order.
    struct Param : GrowPotion::Status {
        int THR_L = 0;  // experience at which the level begins
        int THR_H = 0;  // and at which the next does
        DERIVED_FIELDS(GrowPotion::Status, THR_L, THR_H)
    };
    struct Data {
        int EXP = 0;
        Ref<Param> BF;  // before
        Ref<Param> AF;  // after
        FIELDS(EXP, BF, AF)
    };

    Ref<Data> INFO;
    Ref<CharaDetail> CH;
    FIELDS(INFO, CH)
};

using GrowCharaShowResponse = ResponseData<GrowCharaData>;
using ExceedInfoResponse = ResponseData<ExceedPrice>;
using ExceedResultResponse = ResponseData<ExceedResult>;
using FoodInfoResponse = ResponseData<FoodInfo>;
using FoodResultResponse = ResponseData<FoodResult>;
using GrowPotionResponse = ResponseData<GrowPotion>;
using PotionResultResponse = ResponseData<PotionResult>;
