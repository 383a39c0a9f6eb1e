/*
 * Builds the quest and mission requests and carries some replies over into the local game state.
 * The quest methods pass their two display flags on to Regist untouched. After a reply, the
 * summary replaces the quest list held by GameStateManager, and a single quest's details update
 * one entry of that same list. Starting and delivering instead act on the request that was sent,
 * so its record must stay intact until PostProcess has run.
 */
#include "game/net/api/quest_api.h"

#include "game/core/state/game_state_manager.h"
#include "game/core/util/list_helper.h"
#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"
#include "game/quests/quest_acheive_manager.h"

void NetworkManager::QuestSummary(MsgPackResponse<QuestSummaryResponse> callback, bool autoDispPop,
                                  bool autoDispAcheive) {
    Regist(FieldOrHome<APIExploreFieldQuest2Summary, APIHomeQuest2Summary>(callback), autoDispPop, autoDispAcheive);
}

// A reply without a summary, or with a null list, leaves the stored quests as they were. A list
// that is present replaces them entirely, so quests it lacks are gone afterwards. It goes through
// WithoutGaps first, since APIQuestShow::PostProcess reads DF from the entries without a null
// check.
void APIQuestSummary::PostProcess() {
    const Ref<QuestSummary> summary = m_sResponse->API;
    if (summary && !summary->LIST.IsNull())
        GameStateManager::Instance()->sQuestStatusList = ListHelper::WithoutGaps(summary->LIST);
}

void NetworkManager::QuestShow(int questID, MsgPackResponse<QuestShowResponse> callback, bool autoDispPop,
                               bool autoDispAcheive) {
    Regist(FieldOrHome<APIExploreFieldQuest2Show, APIHomeQuest2Show>(callback, {questID}), autoDispPop,
           autoDispAcheive);
}

void APIQuestShow::PostProcess() {
    if (!m_sResponse->API || !m_sResponse->API->QST) return;
    // Taken by reference, so the replacement or addition below lands in the shared state.
    List<Ref<QuestDetail>>& quests = GameStateManager::Instance()->sQuestStatusList;
    // Searches by the id that was asked for, not by one read from the reply. With stored ids 10,
    // 20 and 30, asking for 20 gives index 1 and replaces that entry in place; asking for 40 gives
    // a negative index and appends the quest.
    const int index = quests.FindIndex([&](const auto& quest) { return quest->DF == m_sRequest.DF; });
    if (index >= 0)
        quests[index] = m_sResponse->API->QST;
    else
        quests.Add(m_sResponse->API->QST);
}

void NetworkManager::QuestReceive(int questID, MsgPackResponse<QuestStartResponse> callback, bool autoDispPop,
                                  bool autoDispAcheive) {
    // The pending tutorial record is looked up now and travels with the quest id, so PostProcess
    // later completes exactly what was sent.
    const APIQuestStart::Request request{questID, APISupport::PendingTutorial(eTutorial::Main11_Quest)};
    Regist(FieldOrHome<APIExploreFieldQuest2Start, APIHomeQuest2Start>(callback, request), autoDispPop,
           autoDispAcheive);
}

void APIQuestStart::PostProcess() {
    APISupport::CompleteTutorial(m_sRequest.TUTO);
    // The id comes from the request, so the start is noted whatever the reply says about the
    // quest.
    QuestAcheiveManager::AddIgnoreStartDF(m_sRequest.DF);
}

void NetworkManager::QuestDeliver(int questID, const List<int64_t>& inventoryList,
                                  MsgPackResponse<QuestDeliverResponse> callback, bool autoDispPop,
                                  bool autoDispAcheive) {
    // DLV holds records and not bare numbers, so the 64-bit inventory ids are wrapped by
    // IdRecord::ListOf first.
    Regist(FieldOrHome<APIExploreFieldQuest2Deliver, APIHomeQuest2Deliver>(callback,
                                                                           {questID, IdRecord::ListOf(inventoryList)}),
           autoDispPop, autoDispAcheive);
}

// Removes the items named in the request, which keeps the local inventory in step without reading
// a list from the reply.
void APIQuestDeliver::PostProcess() {
    APISupport::RemoveItems(m_sRequest.DLV);
}

void NetworkManager::QuestGiveup(int questID, MsgPackResponse<QuestGiveupResponse> callback, bool autoDispPop,
                                 bool autoDispAcheive) {
    Regist(FieldOrHome<APIExploreFieldQuest2Giveup, APIHomeQuest2Giveup>(callback, {questID}), autoDispPop,
           autoDispAcheive);
}

void NetworkManager::QuestAchieve(int DF, Response callback, bool autoDispPop, bool autoDispAcheive) {
    Regist(FieldOrHome<APIExploreFieldQuest2Achieve, APIHomeQuest2Achieve>(callback, {DF}), autoDispPop,
           autoDispAcheive);
}

void NetworkManager::QuestFill(Response callback, bool autoDispPop, bool autoDispAcheive) {
    // Only a home class exists for this request, and it carries no values.
    Regist(MakeAPI<APIHomeQuest2Fill>(callback), autoDispPop, autoDispAcheive);
}

void NetworkManager::QuestTalk(int DF, MsgPackResponse<QuestTalkResponse> callback, bool autoDispPop,
                               bool autoDispAcheive) {
    // The reverse case: talking to an NPC has a field class alone, so no choice is made.
    Regist(MakeAPI<APIExploreFieldNpcQuestTalk>(callback, {DF}), autoDispPop, autoDispAcheive);
}

void NetworkManager::DailyMissionInfo(MsgPackResponse<MissionDailyResponse> callback) {
    // Passes no display flags, unlike the quest requests above; the title missions do the same.
    Regist(MakeAPI<APIComMissionDaily>(callback));
}

void NetworkManager::TitleMissionInfo(MsgPackResponse<MissionTitleResponse> callback) {
    Regist(MakeAPI<APIComMissionTitle>(callback));
}
