// QuestTalker: a conversation with a character about some quests: the choice of one, the character's scenario for
// its step, then the talk's report or the items handed in, and the presentation of what that changed.
#pragma once

#include "engine/scene/component.h"
#include "game/net/schema/inventory.h"
#include "game/ui/button_kind.h"

class QuestDeliveryManager;
class QuestSelectWindow;
struct MasterQuestInfo;
struct QuestDetail;

class QuestTalker : public Component {
public:
    enum class EStep { eNONE, eSELECT, eTALK, eTALKEND, eDELIVERY, eACHIEVE, eEND };

    void Init(List<int> questList);
    void Init(int questID);
    bool IsEnd() const { return m_bExit || m_eStep == EStep::eEND; }
    // It ordered or delivered a quest.
    bool IsComplete() const { return m_bComplete; }
    EStep Step() const { return m_eStep; }

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    void SetQuest(int questID);
    EStep Select();
    EStep Talk();
    EStep TalkEnd();
    EStep Delivery();
    EStep Achieve();
    void OnSelect(EButtonKind button, int questID);
    void OnDelivery(bool decided, InventoryList::Items selection);

    EStep m_eStep = EStep::eNONE;
    int m_iSubStep = 0;
    bool m_bExit = false;
    bool m_bComplete = false;
    List<int> m_vQuestList;
    Handle<QuestSelectWindow> m_sQuestSelectWindow;
    Handle<QuestDeliveryManager> m_sDeliveryWindow;
    int m_iTargetQuest = 0;
    Ref<QuestDetail> m_sQuestInfo;
    Ref<MasterQuestInfo> m_sMaster;
    InventoryList::Items m_vDeliveryCandidacy;
};
