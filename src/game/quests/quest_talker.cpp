/*
 * Runs a conversation about a quest as a step machine driven by OnUpdate: choose a quest, play its
 * scenario, then report the talk or hand over items, then show the results. Each step counts its
 * progress in m_iSubStep, which windows and server replies raise from their callbacks and the next
 * update reads. Any cancel or failure sets m_bExit, which freezes the machine and makes IsEnd true
 * without marking the conversation complete.
 */
#include "game/quests/quest_talker.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/quest.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_select_window.h"
#include "game/scripts/adv_manager.h"

COMPONENT(QuestTalker, Component)

void QuestTalker::Init(List<int> questList) {
    // Only several ids need the selection window; a single one goes straight to eTALK.
    if (questList.Count() > 1) {
        m_vQuestList = std::move(questList);
        m_iTargetQuest = 0;
        m_eStep = EStep::eSELECT;
        return;
    }
    Init(questList.At(0));
}

void QuestTalker::Init(int questID) {
    m_vQuestList = nullptr;
    SetQuest(questID);
    m_eStep = EStep::eTALK;
}

void QuestTalker::SetQuest(int questID) {
    m_iTargetQuest = questID;
    // Either lookup may come back null. That is accepted here because Talk tests both before it
    // uses them.
    m_sQuestInfo = GameStateManager::Instance()->sQuestStatusList.Find(
        [&](const Ref<QuestDetail>& quest) { return quest && quest->DF == questID; });
    m_sMaster = MasterData::Quest ? MasterData::Quest->Find(questID) : nullptr;
}

void QuestTalker::OnUpdate() {
    // The steps stand still while a request runs, so a step that follows one starts only after the
    // request is over.
    if (m_bExit || NetworkManager::IsExec()) return;
    EStep next = m_eStep;
    switch (m_eStep) {
        case EStep::eSELECT: next = Select(); break;
        case EStep::eTALK: next = Talk(); break;
        case EStep::eTALKEND: next = TalkEnd(); break;
        case EStep::eDELIVERY: next = Delivery(); break;
        case EStep::eACHIEVE: next = Achieve(); break;
        case EStep::eEND: m_bComplete = true; break;
        default: break;
    }
    // The sub-step goes back to 0 only when the step changes. A method that returns its own step
    // therefore keeps its place, and each new step starts from its opening action.
    if (next != m_eStep) {
        m_eStep = next;
        m_iSubStep = 0;
    }
}

void QuestTalker::OnDisable() {
    // Both windows hang under the common UI root and not under this object, so they would outlive
    // it if they were not destroyed here.
    if (m_sQuestSelectWindow) Destroy(m_sQuestSelectWindow->Object());
    if (m_sDeliveryWindow) Destroy(m_sDeliveryWindow->Object());
}

QuestTalker::EStep QuestTalker::Select() {
    // Sub-step 0 opens the window, 1 waits, and 2 is set by OnSelect once a quest is chosen.
    if (m_iSubStep == 0) {
        m_sQuestSelectWindow = QuestSelectWindow::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
        m_sQuestSelectWindow->Init(m_vQuestList, {this, &QuestTalker::OnSelect});
        m_iSubStep = 1;
    }
    return m_iSubStep == 2 ? EStep::eTALK : EStep::eSELECT;
}

void QuestTalker::OnSelect(EButtonKind button, int questID) {
    if (button != EButtonKind::eDECIDE) {
        m_bExit = true;
        return;
    }
    SetQuest(questID);
    m_iSubStep = 2;
}

// A quest that the player does not have, or that the tables do not know, cannot be talked about.
QuestTalker::EStep QuestTalker::Talk() {
    if (!m_sQuestInfo || !m_sMaster) {
        m_bExit = true;
        return m_eStep;
    }
    if (m_iSubStep == 0) {
        const Ref<MasterQuestInfo::Npc_fd> npc = m_sMaster->GetNPCInfo(static_cast<EQuestSTP>(m_sQuestInfo->STP));
        if (npc && !npc->ADV.empty())
            ADVManager::Instance()->Load(npc->ADV);
        else
            Log::Warning("ADVが設定されていない。Quest:{}", m_iTargetQuest);
        // Falling through to the next check in the same update is fine after a Load: it has
        // already cleared the old error and left the ended state.
        m_iSubStep = 1;
    }
    if (m_iSubStep == 1) {
        // The error is tested before IsEnd, which is also true after an error. With m_bExit set,
        // OnUpdate no longer reaches its eEND case, so the conversation ends without counting as
        // complete.
        if (ADVManager::Instance()->IsError()) {
            m_bExit = true;
            return EStep::eEND;
        }
        if (ADVManager::Instance()->IsEnd()) m_iSubStep = 2;
    }
    if (m_iSubStep != 2) return m_eStep;
    // A talk quest is reported to the server, one with delivery entries goes on to the item
    // window, and one with neither ends after its scenario.
    if (m_sMaster->TYPE == EQuestType::Talk) return EStep::eTALKEND;
    if (m_sMaster->DLV.empty()) {
        m_bExit = true;
        return m_eStep;
    }
    return EStep::eDELIVERY;
}

QuestTalker::EStep QuestTalker::TalkEnd() {
    if (m_iSubStep == 0) {
        // Raised before the request goes out, so it is sent once and a later raise to 2 by the
        // reply is not overwritten.
        m_iSubStep = 1;
        const auto onTalk = [this](Ref<QuestTalkResponse> res) {
            if (res->ERR != 0)
                m_bExit = true;
            else
                m_iSubStep = 2;
        };
        NetworkManager::QuestTalk(m_iTargetQuest, {this, onTalk}, false, false);
    }
    return m_iSubStep == 2 ? EStep::eACHIEVE : m_eStep;
}

QuestTalker::EStep QuestTalker::Delivery() {
    if (m_iSubStep == 0) {
        m_iSubStep = 1;
        const auto onShow = [this](Ref<QuestShowResponse> res) {
            if (res->ERR != 0) {
                m_bExit = true;
                return;
            }
            // The reply's inventory holds the items offered for delivery; a reply without one
            // opens the window with an empty list.
            m_vDeliveryCandidacy = res->INV ? res->INV->All() : InventoryList::Items::Empty();
            m_iSubStep = 2;
        };
        NetworkManager::QuestShow(m_iTargetQuest, {this, onShow}, true, true);
    }
    if (m_iSubStep == 2) {
        m_sDeliveryWindow = Resources::Instantiate<QuestDeliveryManager>(
            "UI/UI_Quest/UI_QuestDelivery_Root", Game_UI_Common::Instance()->m_trCancelEnableRoot);
        m_sDeliveryWindow->Object()->SetActive(true);
        m_sDeliveryWindow->Init(*m_sMaster, m_vDeliveryCandidacy, {this, &QuestTalker::OnDelivery});
        // Sub-step 3 waits for the player; OnDelivery moves it to 4 or sets m_bExit.
        m_iSubStep = 3;
    }
    return m_iSubStep == 4 ? EStep::eACHIEVE : m_eStep;
}

void QuestTalker::OnDelivery(bool decided, InventoryList::Items selection) {
    if (!decided) {
        m_bExit = true;
        return;
    }
    const List<int64_t> ids = selection.Map([](const Ref<InventoryInfo>& item) { return item->ID; });
    const auto onDeliver = [this](Ref<QuestDeliverResponse> res) {
        if (res->ERR != 0) m_bExit = true;
    };
    NetworkManager::QuestDeliver(m_iTargetQuest, ids, {this, onDeliver}, false, false);
    // Unlike TalkEnd, this does not wait for the reply's handler to raise the sub-step. The IsExec
    // test in OnUpdate holds the machine while the request runs, and an error reply stops it
    // through m_bExit.
    m_iSubStep = 4;
}

QuestTalker::EStep QuestTalker::Achieve() {
    if (m_iSubStep == 0) {
        QuestAcheiveManager::AutoUpdateQuest(false);
        GameStateManager::Instance()->DispAnyQuestAcheive();
        m_iSubStep = 1;
    }
    // The quest results come first and the general notices after them. Returning here leaves at
    // least one update between asking for the notices and testing whether they are still showing.
    if (m_iSubStep == 1 && QuestAcheiveManager::IsEnd()) {
        GameStateManager::Instance()->DispAllNotice(false);
        m_iSubStep = 2;
        return m_eStep;
    }
    if (m_iSubStep == 2 && !GameStateManager::Instance()->IsDispAllNotice()) {
        m_bComplete = true;
        return EStep::eEND;
    }
    return m_eStep;
}
