// Game_TownMap_Talk: a talk with a character of a town's picture. It plays the spot's own scenario, or lets the player
// pick one of the quests that the character serves, plays that quest's scenario and then completes the quest's talk
// or delivery with the game server. The town map adds it when a character's spot is tapped and waits for its end.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/scene/component.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/replies.h"
#include "game/net/schema/inventory.h"
#include "game/ui/button_kind.h"

class Game_PaperMap_SpotData;
class Game_TownMap_Manager;
class QuestDeliveryManager;
struct MasterQuestInfo;
struct QuestDetail;

class Game_TownMap_Talk : public Component {
public:
    enum class eTalkStep {
        First,
        DefaultADV_Init,
        DefaultADV_Wait,
        SelectQuest_Init,
        SelectQuest_Wait,
        Adventure_Init,
        Adventure_Wait,
        Network_Init,
        Network_Wait,
        QuestShow_Init,
        QuestShow_Wait,
        Delivery_Init,
        Delivery_Wait,
        QuestDelivery_Init,
        QuestDelivery_Wait,
        DispAcheive_Init,
        DispAcheive_Wait,
        End
    };

    // The quests under way that the town map gave the spot: those of this town that name its place.
    static List<int> QuestDFListOf(const Game_PaperMap_SpotData& spot);
    // The spot's own file, or the scenario of the quest's "try the target" step; empty when there is none.
    static std::string TalkFileOf(const Game_PaperMap_SpotData& spot, bool bDeafault, int iQuestDF);

    void Init(Handle<Game_TownMap_Manager> scrManager, Handle<Game_PaperMap_SpotData> scrSpot,
              Handle<SceneObject> goWindowRoot);
    bool IsEnd() const { return m_eTalkStep == eTalkStep::End; }
    eTalkStep Step() const { return m_eTalkStep; }

protected:
    void OnUpdate() override;
    void OnDisable() override;

    void OnEndSelect(EButtonKind eResult, int iQuestDF);
    void OnAPITalk(Ref<QuestTalkResponse> clsRes);
    void OnAPIQuestShow(Ref<QuestShowResponse> clsRes);
    void OnAPIDelivery(Ref<QuestDeliverResponse> clsRes);
    void OnSelectDeliveryItem(bool bExecute, InventoryList::Items clsSelectList);

private:
    eTalkStep Run();
    void SetRequestResult(int iErr);

    eTalkStep m_eTalkStep = eTalkStep::First;
    bool m_bUpdateOK = false;
    Handle<Game_TownMap_Manager> m_scrManager;
    Handle<Game_PaperMap_SpotData> m_scrSpot;
    Handle<SceneObject> m_goWindowRoot;
    bool m_bAPIEnd = true;
    bool m_bAPIError = false;
    List<int> m_iQuestDFList = List<int>::Empty();
    int m_iQuestDF = 0;
    Ref<QuestDetail> m_clsDetail;
    Ref<MasterQuestInfo> m_clsMaster;
    EButtonKind m_eSelectResult = EButtonKind::eNORMAL;
    bool m_bEndSelect = true;
    Ref<InventoryList> m_clsDeliInv;
    Handle<QuestDeliveryManager> m_scrDelivery;
    bool m_bEndDelivery = true;
    List<int64_t> m_lItemIdList;
};
