// SpawnerData: one row of a map area's spawn list.
#pragma once

#include <string>

#include "engine/base/fields.h"

NAMED_ENUM(eSpawnerKind, Ignore, Animal, CharaMob, Enemy, Item, Kanban, Prefab, Talker, Portal, Gimmick, LocalGimmick,
           NPC, QuestArea, WindObject, SuperFairyCircle)

struct SpawnerData {
    int no = 0;   // the server's spot, once the row is bound to one
    int pos = 0;  // several rows may share a position number
    eSpawnerKind makeKind = eSpawnerKind::Ignore;

    static std::string GetSpawnTextAssetPath(int areaId, int stageId, bool dungeon);
};
