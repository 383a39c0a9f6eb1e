// PresentReceive: the presents of a request that could not be received.
#pragma once

#include "game/net/schema/response.h"

struct PresentReceiveData {
    int64_t ID = 0;
    int REASON = 0;  // 97: of another platform; 113: over the possession limit
    FIELDS(ID, REASON)
};

struct PresentReceive {
    List<Ref<PresentReceiveData>> PRD;
    FIELDS(PRD)
};

using PresentReceiveResponse = ResponseData<PresentReceive>;
