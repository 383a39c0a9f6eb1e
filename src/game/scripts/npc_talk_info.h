// NPCTalkInfo: who stands at a place and what they say by default.
#pragma once

#include "engine/base/text.h"
#include "game/quests/quest_kinds.h"

struct NPCTalkInfo {
    int iPosID = 0;
    ENPCPlace ePlace{};
    int iCharaID = 0;
    Text strDefaultADV;
    int iNO = 0;
    FIELDS(iPosID, ePlace, iCharaID, strDefaultADV, iNO)

    bool IsMatch(int posID, ENPCPlace place) const { return iPosID == posID && ePlace == place; }
};
