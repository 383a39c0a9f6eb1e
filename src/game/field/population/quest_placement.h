// Where the player's ordered quests point in the current field: an NPC to talk to, or a place to reach.
#pragma once

#include "engine/base/list.h"
#include "game/quests/quest_kinds.h"

struct QuestNPC {
    List<int> iQuestDFList = List<int>::Empty();
    ENPCPlace ePlace = ENPCPlace::eNONE;
    int iPlaceId = 0;
    int iPos = 0;
    int iCharaId = 0;
};

struct QuestArea {
    int iPOS = 0;
    List<int> iQuestDFList = List<int>::Empty();
};
