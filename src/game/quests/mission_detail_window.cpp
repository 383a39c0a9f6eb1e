/*
 * Shows one title mission as a bar and sizes its frame to fit. Init stores the mission first,
 * because the chapter lookup behind the button reads it, then fits the frame, fills the bar and
 * brings the window in. The button's handler passes the same chapter to the caller's callback
 * before the window closes.
 */
#include "game/quests/mission_detail_window.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_quest.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/quests/mission_manager.h"

COMPONENT(MissionDetailWindow, UIWindowBase, FIELDS(m_sInfo, m_sGotoQuestButton), METHODS(OnJumpSideQuestTab))

void MissionDetailWindow::Init(Ref<DegreeMissionInfo> info, Callback<int> jumpQuestTabEvent) {
    m_sData = std::move(info);
    m_sJumpQuestTabEvent = std::move(jumpQuestTabEvent);
    const bool button = SideQuestChapter() > 0;
    m_sGotoQuestButton->SetActive(button);
    FitFrame(button);
    m_sInfo->Init(m_sData);
    Bringin();
}

void MissionDetailWindow::FitFrame(bool button) {
    const Handle<UiRect> bar = m_sInfo->Object()->Get<UiRect>();
    const Handle<UiRect> frame = bar->Object()->Parent()->Get<UiRect>();
    const Handle<UiRect> goTo = m_sGotoQuestButton->Get<UiRect>();
    // Measured once, with 0 meaning not yet measured. Each fit starts from this height, so
    // repeated calls without the button don't shrink the frame again.
    if (m_fFullHeight == 0) m_fFullHeight = frame->Height();
    frame->SetHeight(m_fFullHeight);
    if (button) return;
    // The bar is held to the frame's top and the button to its bottom: the band between their lower edges goes.
    bar->UpdateLayout();
    goTo->UpdateLayout();
    const float barBottom = bar->Object()->LocalPosition().y + bar->LocalRect().y;
    const float buttonBottom = goTo->Object()->LocalPosition().y + goTo->LocalRect().y;
    // With a full height of 400, a bar bottom at -200 and a button bottom at -300, the frame
    // becomes 400 - 100 = 300.
    frame->SetHeight(m_fFullHeight - (barBottom - buttonBottom));
    bar->UpdateLayout();
}

int MissionDetailWindow::SideQuestChapter() const {
    const Ref<MasterDegreeInfo> row =
        MasterData::Degree ? MasterData::Degree->Find(m_sData->DF, m_sData->NXT) : nullptr;
    // A missing table or row counts as no chapter, which hides the button.
    return row ? row->KEY_SIDE_QUEST : 0;
}

void MissionDetailWindow::OnJumpSideQuestTab() {
    if (m_sJumpQuestTabEvent) m_sJumpQuestTabEvent(SideQuestChapter());
    OnClose();
}
