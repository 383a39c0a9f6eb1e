// What every message record is made of, and the two bases that many of them share.
#pragma once

#include <cstdint>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/base/text.h"

// Names one row of a master table.
struct ResponseBase {
    int DF = 0;
    FIELDS(DF)
};

struct ResponseDetailBase {
    int DF = 0;
    Text NAME;
    Text DESC;
    FIELDS(DF, NAME, DESC)
};
