// The request classes of quests and missions.
#pragma once

#include "game/messages/explore/quest_talk.h"
#include "game/messages/id_record.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/api_base.h"

// PostProcess is overridden here and not in the two variants, so the stored quest list is
// refreshed whichever of them was sent.
struct APIQuestSummary : MsgPackAPICommon<QuestSummaryResponse> {
    void PostProcess() override;
};
struct APIExploreFieldQuest2Summary : APIQuestSummary {};
struct APIHomeQuest2Summary : APIQuestSummary {};

// The sent ResponseBase supplies the DF that PostProcess later compares with the stored quests.
struct APIQuestShow : APISending<ResponseBase, QuestShowResponse> {
    void PostProcess() override;
};
struct APIExploreFieldQuest2Show : APIQuestShow {};
struct APIHomeQuest2Show : APIQuestShow {};

struct APIQuestStart : MsgPackAPICommon<QuestStartResponse> {
    struct Request {
        int DF = 0;
        // Set from PendingTutorial for Main11_Quest by QuestReceive, then read again by
        // PostProcess.
        Ref<ResponseBase> TUTO;
        FIELDS(DF, TUTO)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreFieldQuest2Start : APIQuestStart {};
struct APIHomeQuest2Start : APIQuestStart {};

struct APIQuestDeliver : MsgPackAPICommon<QuestDeliverResponse> {
    // The quest comes first and the items second, matching the positional list in QuestDeliver.
    // DLV is also what PostProcess removes.
    struct Request {
        int DF = 0;
        List<Ref<IdRecord>> DLV;  // the items handed in
        FIELDS(DF, DLV)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreFieldQuest2Deliver : APIQuestDeliver {};
struct APIHomeQuest2Deliver : APIQuestDeliver {};

struct APIQuestGiveup : APISending<ResponseBase, QuestGiveupResponse> {};
struct APIExploreFieldQuest2Giveup : APIQuestGiveup {};
struct APIHomeQuest2Giveup : APIQuestGiveup {};

// Names no reply type, which fits the plain Response callback of QuestAchieve.
struct APIQuestAchieve : APISending<ResponseBase> {};
struct APIExploreFieldQuest2Achieve : APIQuestAchieve {};
struct APIHomeQuest2Achieve : APIQuestAchieve {};

struct APIHomeQuest2Fill : APISimple {};

// Exists for the field only, so it has neither a shared base nor a home twin.
struct APIExploreFieldNpcQuestTalk : APISending<ResponseBase, QuestTalkResponse> {};

struct APIComMissionDaily : MsgPackAPICommon<MissionDailyResponse> {};

struct APIComMissionTitle : MsgPackAPICommon<MissionTitleResponse> {};
