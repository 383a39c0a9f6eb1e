// StrageExpandInfo: how far the rucksack or the container has been enlarged, and the next step's terms.
#pragma once

#include "game/net/schema/response.h"

struct StrageExpandInfo {
    struct Info {
        int CNT = 0;   // expansions made
        int MAX = 0;   // expansions allowed
        int NOW = 0;   // capacity
        int NEXT = 0;  // capacity after one more
        int PRC = 0;   // its price, in the paid currency
        FIELDS(CNT, MAX, NOW, NEXT, PRC)
    };

    Ref<Info> ENL;
    FIELDS(ENL)
};

using StrageShowResponse = ResponseData<StrageExpandInfo>;
using InventoryEnlargeResponse = ResponseData<StrageExpandInfo>;
