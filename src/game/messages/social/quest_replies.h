// What the quest actions answer beyond the changed quests of the common block.
#pragma once

#include "game/net/schema/response.h"

struct QuestShow {
    Ref<QuestDetail> QST;
    FIELDS(QST)
};

struct QuestStart {
    Ref<QuestInfo> QST;
    FIELDS(QST)
};

struct QuestDeliver {
    struct Present {
        int CNT = 0;  // presents waiting after the delivery
        FIELDS(CNT)
    };

    Ref<QuestInfo> QST;
    Ref<Present> PNT;
    FIELDS(QST, PNT)

    // Names the first tutorial delivery.
    void MakeTutorialData() {
        QST = MakeRef<QuestInfo>();
        QST->NAME = "採取実習";
    }
};

struct QuestGiveup {
    int GV = 0;
    FIELDS(GV)
};

using QuestSummaryResponse = ResponseData<QuestSummary>;
using QuestShowResponse = ResponseData<QuestShow>;
using QuestStartResponse = ResponseData<QuestStart>;
using QuestDeliverResponse = ResponseData<QuestDeliver>;
using QuestGiveupResponse = ResponseData<QuestGiveup>;
