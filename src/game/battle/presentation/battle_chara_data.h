// BattleCharaData: what a battle shows of one combatant.
#pragma once

#include "engine/base/log.h"

struct BattleCharaData {
    BattleCharaData() { NOT_BUILT(); }
};
