/*
 * Runs a talk as a chain of steps, one per update, where an Init step starts a scenario, window or
 * request and its Wait step polls until that is over. Callbacks never change the step; they store
 * a result and raise an end flag for the Wait step to see. A character without quests plays its
 * default scenario and ends. Otherwise a quest is settled first, and its id and master row then
 * serve all later steps: a plain talk is reported to the server, while the other talk kinds fetch
 * the rucksack, open the delivery window and send the chosen items.
 */
#include "game/scripts/talk/game_town_map_talk.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/messages/explore/quest_talk.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_kinds.h"
#include "game/quests/quest_select_window.h"
#include "game/scripts/adv_manager.h"

COMPONENT(Game_TownMap_Talk, Component)

using Step = Game_TownMap_Talk::eTalkStep;

namespace {

bool IsTalkType(EQuestType type) {
    return type == EQuestType::TalkItem || type == EQuestType::Talk || type == EQuestType::TalkDelivery;
}

// Null while the quest table is not loaded; the steps that choose a quest take a null row as a
// reason to end the talk.
Ref<MasterQuestInfo> Master(int questDF) {
    return MasterData::Quest ? MasterData::Quest->Find(questDF) : nullptr;
}

}  // namespace

// The town map gives each townsperson the quests of this town that it serves.
List<int> Game_TownMap_Talk::QuestDFListOf(const Game_PaperMap_SpotData& spot) {
    return spot.GetQuestDFList();
}

std::string Game_TownMap_Talk::TalkFileOf(const Game_PaperMap_SpotData& spot, bool bDeafault, int iQuestDF) {
    return spot.GetTalkFile(bDeafault, iQuestDF);
}

void Game_TownMap_Talk::Init(Handle<Game_TownMap_Manager> scrManager, Handle<Game_PaperMap_SpotData> scrSpot,
                             Handle<SceneObject> goWindowRoot) {
    m_scrManager = scrManager;
    m_scrSpot = scrSpot;
    // Both the quest selection and the delivery window are created under this root, so a caller
    // that passes none gets the common one.
    m_goWindowRoot = goWindowRoot ? goWindowRoot : Game_UI_Common::Instance()->m_trCancelEnableRoot;
    // Opens the gate that OnUpdate checks. Without it, an update before Init would find no spot in
    // the First step and end the talk for good.
    m_bUpdateOK = true;
}

void Game_TownMap_Talk::OnUpdate() {
    if (m_bUpdateOK && m_eTalkStep != Step::End) m_eTalkStep = Run();
}

void Game_TownMap_Talk::OnDisable() {
    // The delivery window is created under m_goWindowRoot, so it has to be removed here if the
    // talk is switched off while the player is still choosing.
    if (m_scrDelivery) Destroy(m_scrDelivery->Object());
}

// Returns the step for the next update; returning m_eTalkStep means waiting where it is.
Step Game_TownMap_Talk::Run() {
    switch (m_eTalkStep) {
        case Step::First:
            if (!m_scrSpot || m_scrSpot->m_spotKind != Town::eSpot::NPC) return Step::End;
            m_iQuestDFList = QuestDFListOf(*m_scrSpot);
            return m_iQuestDFList.empty() ? Step::DefaultADV_Init : Step::SelectQuest_Init;
        case Step::DefaultADV_Init: {
            const std::string file = TalkFileOf(*m_scrSpot, true, 0);
            if (file.empty()) {
                Log::Warning("ADVが設定されていません。");
                return Step::End;
            }
            ADVManager::Instance()->Load(file);
            return Step::DefaultADV_Wait;
        }
        case Step::DefaultADV_Wait: return ADVManager::Instance()->IsEnd() ? Step::End : m_eTalkStep;
        case Step::SelectQuest_Init:
            // A single quest needs no window, so this does the work of OnEndSelect itself. A list
            // of {12} goes straight on with quest 12, while {12, 15} opens the selection.
            if (m_iQuestDFList.Count() == 1) {
                m_iQuestDF = m_iQuestDFList[0];
                m_clsMaster = Master(m_iQuestDF);
                return m_clsMaster ? Step::Adventure_Init : Step::End;
            }
            // Lowered before the window exists, because the flag starts true and the Wait step
            // would otherwise pass at once with no choice made.
            m_bEndSelect = false;
            QuestSelectWindow::Create(m_goWindowRoot)->Init(m_iQuestDFList, {this, &Game_TownMap_Talk::OnEndSelect});
            return Step::SelectQuest_Wait;
        case Step::SelectQuest_Wait:
            if (!m_bEndSelect) return m_eTalkStep;
            // Later steps read m_clsMaster without testing it. This check, like the one for a
            // single quest, is what guarantees them a row.
            return m_eSelectResult == EButtonKind::eDECIDE && m_clsMaster ? Step::Adventure_Init : Step::End;
        case Step::Adventure_Init: {
            if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst()) hud->Dismiss(false);
            const std::string file = TalkFileOf(*m_scrSpot, false, m_iQuestDF);
            // Unlike in the default talk, a missing file only warns here and does not end the
            // talk.
            if (file.empty())
                Log::Warning("ADVが設定されていません。");
            else
                ADVManager::Instance()->Load(file);
            return Step::Adventure_Wait;
        }
        case Step::Adventure_Wait:
            if (!ADVManager::Instance()->IsEnd()) return m_eTalkStep;
            // Must come before IsTalkType, which accepts Talk as well. TalkItem and TalkDelivery
            // fall through to QuestShow_Init, and any other type ends here.
            if (m_clsMaster->TYPE == EQuestType::Talk) return Step::Network_Init;
            return IsTalkType(m_clsMaster->TYPE) ? Step::QuestShow_Init : Step::End;
        case Step::Network_Init:
            m_bAPIEnd = false;
            NetworkManager::QuestTalk(m_iQuestDF, {this, &Game_TownMap_Talk::OnAPITalk}, false, false);
            return Step::Network_Wait;
        case Step::Network_Wait:
            if (!m_bAPIEnd) return m_eTalkStep;
            return m_bAPIError ? Step::End : Step::DispAcheive_Init;
        case Step::QuestShow_Init:
            m_bAPIEnd = false;
            NetworkManager::QuestShow(m_iQuestDF, {this, &Game_TownMap_Talk::OnAPIQuestShow}, true, true);
            return Step::QuestShow_Wait;
        // Goes on after a failed show too; the delivery window then opens with nothing to offer.
        case Step::QuestShow_Wait: return m_bAPIEnd ? Step::Delivery_Init : m_eTalkStep;
        case Step::Delivery_Init: {
            // A delivery quest without the item it wants has nothing to hand in.
            if (m_clsMaster->DLV.empty() || !m_clsMaster->DLV[0]) {
                Log::Problem("a delivery quest names no item to deliver");
                return Step::End;
            }
            // A missing rucksack and a null item list both become an empty list, so the window is
            // never handed a null one.
            const InventoryList::Items items =
                m_clsDeliInv && !m_clsDeliInv->RCK.IsNull() ? m_clsDeliInv->RCK : InventoryList::Items::Empty();
            m_bEndDelivery = false;
            m_scrDelivery =
                Resources::Instantiate<QuestDeliveryManager>("UI/UI_Quest/UI_QuestDelivery_Root", m_goWindowRoot);
            if (!m_scrDelivery) return Step::End;
            m_scrDelivery->Object()->SetActive(true);
            m_scrDelivery->Init(*m_clsMaster, items, {this, &Game_TownMap_Talk::OnSelectDeliveryItem});
            return Step::Delivery_Wait;
        }
        case Step::Delivery_Wait:
            if (!m_bEndDelivery) return m_eTalkStep;
            // Null means that the player backed out. An empty list that is not null would still be
            // sent.
            return m_lItemIdList.IsNull() ? Step::End : Step::QuestDelivery_Init;
        case Step::QuestDelivery_Init:
            m_bAPIEnd = false;
            NetworkManager::QuestDeliver(m_iQuestDF, m_lItemIdList, {this, &Game_TownMap_Talk::OnAPIDelivery}, false,
                                         false);
            return Step::QuestDelivery_Wait;
        case Step::QuestDelivery_Wait: return m_bAPIEnd ? Step::DispAcheive_Init : m_eTalkStep;
        case Step::DispAcheive_Init:
            QuestAcheiveManager::AutoUpdateQuest(false);
            GameStateManager::Instance()->DispAnyQuestAcheive();
            return Step::DispAcheive_Wait;
        case Step::DispAcheive_Wait: return QuestAcheiveManager::IsEnd() ? Step::End : m_eTalkStep;
        case Step::End: break;
    }
    return Step::End;
}

// Also runs when the player cancels, so the row may be null; the Wait step looks at both the
// button and the row.
void Game_TownMap_Talk::OnEndSelect(EButtonKind eResult, int iQuestDF) {
    m_eSelectResult = eResult;
    m_iQuestDF = iQuestDF;
    m_clsMaster = Master(iQuestDF);
    m_bEndSelect = true;
}

// Zero is success. Callers pass -1 for a reply that never came, so a null reply raises the error
// flag as well as the end flag.
void Game_TownMap_Talk::SetRequestResult(int iErr) {
    m_bAPIEnd = true;
    m_bAPIError = iErr != 0;
}

void Game_TownMap_Talk::OnAPITalk(Ref<QuestTalkResponse> clsRes) {
    SetRequestResult(clsRes ? clsRes->ERR : -1);
    // A null reply has already set the error flag through -1, so clsRes is only followed when it
    // exists.
    if (!m_bAPIError && clsRes->API) m_clsDetail = clsRes->API->QST;
}

// The rucksack that the show brings is what the delivery offers; a failed show leaves it empty.
void Game_TownMap_Talk::OnAPIQuestShow(Ref<QuestShowResponse> clsRes) {
    // Cleared first, so that a failed show cannot leave the items of an earlier one on offer.
    m_clsDeliInv = nullptr;
    SetRequestResult(clsRes ? clsRes->ERR : -1);
    if (!m_bAPIError) m_clsDeliInv = clsRes->INV;
}

void Game_TownMap_Talk::OnAPIDelivery(Ref<QuestDeliverResponse> clsRes) {
    SetRequestResult(clsRes ? clsRes->ERR : -1);
}

void Game_TownMap_Talk::OnSelectDeliveryItem(bool bExecute, InventoryList::Items clsSelectList) {
    // Empties the member before destroying the window, so OnDisable finds nothing to destroy a
    // second time.
    if (m_scrDelivery) Destroy(std::exchange(m_scrDelivery, nullptr)->Object());
    m_bEndDelivery = true;
    // Confirming items with ids 7 and 9 gives {7, 9}. Backing out gives a default list, which is
    // null and which Delivery_Wait reads as a cancel.
    m_lItemIdList =
        bExecute ? clsSelectList.Map([](const Ref<InventoryInfo>& item) { return item->ID; }) : List<int64_t>();
}
