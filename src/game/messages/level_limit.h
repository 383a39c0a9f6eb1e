// LevelLimit: a range whose upper end caps a limit-break grade or an item's quality.
#pragma once

#include "game/net/schema/record.h"

struct LevelLimit {
    int MIN_LV = 0;
    int MAX_LV = 0;
    FIELDS(MIN_LV, MAX_LV)
};
