// QuestTalk: a quest's state after the player talked to its NPC.
#pragma once

#include "game/messages/social/quest_replies.h"
#include "game/net/schema/response.h"

struct QuestTalk {
    Ref<QuestDetail> QST;
    Ref<PresentList> PNT;
    FIELDS(QST, PNT)
};

using QuestTalkResponse = ResponseData<QuestTalk>;
using ExploreFieldQuestDeliverResponse = QuestDeliverResponse;
