// The salon: the look of the player's own character, and what may be chosen.
#pragma once

#include "game/net/schema/chara.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"

struct SalonInfo {
    // The ids on offer, by the field of AppearanceInfo that they go into.
    struct AppearanceDatabase {
        List<int> GEN;
        List<int> HAI;
        List<int> HAI_C;
        List<int> SKI;
        List<int> FAC;
        List<int> EYE;
        FIELDS(GEN, HAI, HAI_C, SKI, FAC, EYE)
    };

    Ref<AppearanceInfo> MAKE;  // its GEN is below 1 while the account has no character
    Ref<AppearanceDatabase> PARTS;
    FIELDS(MAKE, PARTS)
};

struct SalonChoose {
    Ref<CharaDetail> CH;
    FIELDS(CH)
};

using SalonInfoResponse = ResponseData<SalonInfo>;
using SalonChooseResponse = ResponseData<SalonChoose>;
