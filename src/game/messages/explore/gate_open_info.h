// GateOpenInfo: what opening a warp gate takes.
#pragma once

#include "game/net/schema/response.h"

struct GateOpenInfo {
    Ref<UnlockGateList> GT;
    int UNM = 0;  // mana needed
    FIELDS(GT, UNM)
};

using GateInfoResponse = ResponseData<GateOpenInfo>;
