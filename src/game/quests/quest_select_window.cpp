/*
 * Lets the player pick one quest out of several ids and hands the choice to a callback. Init fills
 * the bar list, wires the bars' buttons and plays the opening tween; a tapped bar or OnClose then
 * records the result and Dismiss plays the tween backwards. The callback runs from OnEndDismiss,
 * so the answer comes when the closing tween is over and the window is already hidden.
 */
#include "game/quests/quest_select_window.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/net/schema/quest.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(QuestSelectBar, Component, FIELDS(m_scrTitle))
COMPONENT(QuestSelectBarList, UIListView)
COMPONENT(QuestSelectWindow, Component, FIELDS(m_scrTween, m_scrBarList), METHODS(OnClose))

void QuestSelectBar::Init(int iDF, std::string title) {
    m_iDF = iDF;
    m_scrTitle->text = std::move(title);
}

void QuestSelectBarList::MakeObject(const List<int>& ids) {
    Clear();
    const List<Ref<QuestDetail>>& status = GameStateManager::Instance()->sQuestStatusList;
    List<Ref<QuestDetail>> quests = List<Ref<QuestDetail>>::Empty();
    // Ids without an entry in the status list are dropped: for ids 3 and 9 with only 9 held, one
    // bar is made. An id given twice gives two bars.
    for (const int id : ids)
        if (const Ref<QuestDetail> quest = status.Find([&](const auto& entry) { return entry && entry->DF == id; }))
            quests.Add(quest);
    quests.Sort([](const auto& a, const auto& b) { return QuestDetail::Compare(*a, *b) < 0; });
    for (const Ref<QuestDetail>& quest : quests) {
        const Ref<MasterQuestInfo> master = MasterData::Quest ? MasterData::Quest->Find(quest->DF) : nullptr;
        if (master) GetObject()->Init(master->DF, master->NAME);
    }
    Reposition();
}

Handle<QuestSelectWindow> QuestSelectWindow::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<QuestSelectWindow>(Resources::LoadTemplate("UI/UI_Quest/UI_Quest_Select_Wid"),
                                                          root, false, false, true);
}

void QuestSelectWindow::Init(const List<int>& ids, Result callback) {
    m_scrBarList->MakeObject(ids);
    // The listeners are cleared first so that a bar wired by an earlier Init does not answer one
    // tap twice.
    for (int i = 0; i < m_scrBarList->UseCount(); ++i) {
        const Handle<QuestSelectBar> bar = m_scrBarList->Get(i);
        const Handle<Button> button = bar->Get<Button>();
        button->onClick.Clear();
        button->onClick.Add({this, [this, bar] { OnClickBar(bar); }});
    }
    m_acCallback = std::move(callback);
    m_bClosing = false;
    Object()->SetActive(true);
    // Must come before the forward tween: a handler left by an earlier Dismiss would hide the
    // window as soon as it had opened.
    m_scrTween->ResetOnFinish();
    m_scrTween->ResetTweenForward();
    SystemSound::Play(SystemSound::kOpen);
}

void QuestSelectWindow::OnClickBar(Handle<QuestSelectBar> bar) {
    // Taps during the closing tween are ignored, so the first answer stands.
    if (m_bClosing) return;
    m_eButtonKind = EButtonKind::eDECIDE;
    m_iSelectDF = bar->DF();
    SystemSound::Play(SystemSound::kDecide);
    Dismiss();
}

void QuestSelectWindow::OnClose() {
    if (m_bClosing) return;
    m_eButtonKind = EButtonKind::eCANCEL;
    m_iSelectDF = 0;
    Dismiss();
}

void QuestSelectWindow::Dismiss() {
    m_bClosing = true;
    m_scrTween->SetOnFinish({this, &QuestSelectWindow::OnEndDismiss});
    m_scrTween->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void QuestSelectWindow::OnEndDismiss() {
    Object()->SetActive(false);
    if (m_acCallback) m_acCallback(m_eButtonKind, m_iSelectDF);
}
