// MultiPlay_DungeonData: the synced record of a dungeon that players of the room are in.
#pragma once

#include "engine/base/ref.h"
#include "game/assets/master/master_world.h"

class MultiPlay_DungeonData {
public:
    int ID = 0;
    // The dungeon's row; not synced.
    Ref<DungeonInfo> Info;

    int MaxFloor() const { return Info ? Info->iMaxFloor : 0; }
};
