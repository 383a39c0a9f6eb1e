/*
 * Shows the quests the player has ordered as a sorted list with a detail pane, and gathers every
 * record that changes while the window is open. Selecting a bar fills the pane; the pane reports
 * changes back through OnUpdateDetail, which refreshes a bar or rebuilds the list. The gathered
 * records go to the close callback.
 */
#include "game/quests/board/quest_order_list_window.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "game/assets/master/master_quest.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_list_view.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(QuestOrderBarList, UIListView)
COMPONENT(QuestOrderListWindow, UIWindowBase, FIELDS(m_sList, m_trTargetDetailRoot, m_trDeliveryRoot, m_sDetail))

namespace {

// The row must exist too, because Init passes it to the bar.
bool IsListed(const Ref<QuestDetail>& quest) {
    return quest && quest->IsOrder() && MasterData::Quest && MasterData::Quest->Find(quest->DF);
}

}  // namespace

void QuestOrderListWindow::Init(List<Ref<QuestDetail>> list, CloseEvent onClose, bool readOnly, bool reset) {
    m_vDispList = std::move(list);
    m_sSelectQuest = nullptr;
    // A rebuild after an update passes reset as false, which keeps the records gathered so far and
    // does not bring the window in again.
    if (reset) m_vUpdateList = List<Ref<QuestDetail>>::Empty();
    m_sOnCloseEvent = std::move(onClose);
    m_bReadOnly = readOnly;

    List<Ref<QuestDetail>> ordered = m_vDispList.FindAll(IsListed);
    if (ordered.empty()) {
        m_sNoneDialog = DialogCommon::CreateOKDialog("受注しているクエストがありません",
                                                     {this, &QuestOrderListWindow::OnCloseDialog});
        // The base version is called directly, past this class's override, so the close callback
        // waits until the dialog is answered.
        UIWindowBase::OnCloseEnd();
        return;
    }
    ordered.Sort([](const auto& a, const auto& b) { return QuestDetail::Compare(*a, *b) < 0; });

    m_sList->Clear();
    for (const Ref<QuestDetail>& quest : ordered) {
        const Handle<QuestBar> bar = m_sList->GetObject();
        bar->Init(MasterData::Quest->Find(quest->DF), quest, quest == ordered[0]);
        if (quest == ordered[0]) m_sSelectQuest = bar;
        const Handle<Button> button = bar->Get<Button>();
        // Bars can come back from an earlier fill, so the old handler is removed before the new
        // one is added.
        button->onClick.Clear();
        button->onClick.Add({this, [this, bar] { OnSelect(bar); }});
    }
    m_sList->Reposition();

    const Handle<QuestDetailWindow> detail = m_sDetail.GetObject<QuestDetailWindow>();
    detail->CacheClear();
    detail->SetUpdateInfoEvent({this, &QuestOrderListWindow::OnUpdateDetail});
    detail->SetTargetDetailRoot(m_trTargetDetailRoot);
    detail->DeliveryRoot(m_trDeliveryRoot);
    detail->OrderList(ordered);
    detail->Object()->SetActive(true);
    detail->Init(ordered[0]->DF, ordered[0], nullptr, m_bReadOnly, true);
    if (reset) Bringin();
}

void QuestOrderListWindow::RemoveSelect() {
    if (m_sSelectQuest) m_sSelectQuest->Select(false);
    m_sSelectQuest = nullptr;
}

void QuestOrderListWindow::OnSelect(Handle<QuestBar> bar) {
    RemoveSelect();
    bar->Select(true);
    m_sSelectQuest = bar;
    m_sDetail.GetObject<QuestDetailWindow>()->Init(bar->Master()->DF, bar->Info(), nullptr, m_bReadOnly, true);
    SystemSound::Play(SystemSound::kPress);
}

void QuestOrderListWindow::OnUpdateDetail(Ref<QuestDetail> update) {
    if (!update) return;
    // Removing the earlier entry first leaves one record per quest, the latest.
    m_vUpdateList.RemoveAll([&](const Ref<QuestDetail>& quest) { return quest->DF == update->DF; });
    m_vUpdateList.Add(update);
    // A quest still ordered changes only its bar; order and selection stay.
    if (update->IsOrder()) {
        for (int i = 0; i < m_sList->UseCount(); ++i)
            if (m_sList->Get(i)->Info() && m_sList->Get(i)->Info()->DF == update->DF)
                m_sList->Get(i)->UpdateInfo(update);
        return;
    }
    m_vDispList.RemoveAll([&](const Ref<QuestDetail>& quest) { return quest && quest->DF == update->DF; });
    // Closing here when nothing is left to list means the rebuild below always finds a quest and
    // never raises the empty dialog.
    if (!m_vDispList.Exists(IsListed)) return OnClose();
    Init(m_vDispList, m_sOnCloseEvent, m_bReadOnly, false);
}

void QuestOrderListWindow::OnCloseDialog(EButtonKind) {
    if (m_sOnCloseEvent) m_sOnCloseEvent(m_vUpdateList);
}

// The dialog stands on the screen's own root, which outlives scenes: left there, it would stand over the title that a
// lost server leads back to.
void QuestOrderListWindow::OnDestroy() {
    if (m_sNoneDialog) Destroy(m_sNoneDialog->Object());
    UIWindowBase::OnDestroy();
}

void QuestOrderListWindow::OnCloseEnd() {
    if (m_sOnCloseEvent) m_sOnCloseEvent(m_vUpdateList);
    UIWindowBase::OnCloseEnd();
}
