// A town's inn.
#pragma once

#include "game/net/schema/response.h"

struct VillageInfo {
    int DF = 0;
    int CNT = 0;  // the price of a stay, in the paid currency
    FIELDS(DF, CNT)
};

struct VillageHeal {
    int HEAL = 0;  // 1: the party was healed
    FIELDS(HEAL)
};

using VillageInfoResponse = ResponseData<VillageInfo>;
using VillageHealResponse = ResponseData<VillageHeal>;
