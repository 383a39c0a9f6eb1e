// Restore: the materials that breaking items down gave.
#pragma once

#include "game/net/schema/response.h"

struct Restore {
    struct GetItem {
        int64_t ID = 0;
        int DF = 0;
        FIELDS(ID, DF)
    };

    List<Ref<GetItem>> GET;
    FIELDS(GET)
};

using RestoreResponse = ResponseData<Restore>;
