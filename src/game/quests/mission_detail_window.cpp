#include "game/quests/mission_detail_window.h"

#include "engine/scene/component_type.h"
#include "game/assets/master/master_quest.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/quests/mission_manager.h"

COMPONENT(MissionDetailWindow, UIWindowBase, FIELDS(m_sInfo, m_sGotoQuestButton), METHODS(OnJumpSideQuestTab))

void MissionDetailWindow::Init(Ref<DegreeMissionInfo> info, Callback<int> jumpQuestTabEvent) {
    m_sData = std::move(info);
    m_sJumpQuestTabEvent = std::move(jumpQuestTabEvent);
    m_sGotoQuestButton->SetActive(SideQuestChapter() > 0);
    m_sInfo->Init(m_sData);
    Bringin();
}

int MissionDetailWindow::SideQuestChapter() const {
    const Ref<MasterDegreeInfo> row =
        MasterData::Degree ? MasterData::Degree->Find(m_sData->DF, m_sData->NXT) : nullptr;
    return row ? row->KEY_SIDE_QUEST : 0;
}

void MissionDetailWindow::OnJumpSideQuestTab() {
    if (m_sJumpQuestTabEvent) m_sJumpQuestTabEvent(SideQuestChapter());
    OnClose();
}
