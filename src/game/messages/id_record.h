// IdRecord: one 64-bit server id (an item instance, a present, a user), the element of most id lists on the wire.
#pragma once

#include "game/net/schema/record.h"

struct IdRecord {
    int64_t ID = 0;
    FIELDS(ID)
};
