/*
 * Shows a window for a cleared quest or a completed chapter and reveals its rewards one by one.
 * Open does the shared start for Init and InitComplete, after which the way-in animation and the
 * StartFlow routine run side by side. StartFlow holds until the animation event reaches
 * RewardStart and then uncovers rows that Init has already filled and hidden. OnClickedOK stops
 * both and plays the way out, whose end calls OnEndDismiss to hide the window and run the caller's
 * callback.
 */
#include "game/quests/perform/quest_acheive_window.h"

#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/row/item_bar.h"
#include "game/net/schema/progress.h"
#include "game/quests/board/quest_category_mark.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(QuestAcheiveReward, Component, FIELDS(m_goItemBarPrefab, m_trItemBarRoot))
COMPONENT(QuestAcheiveRewardList, UIListView)
COMPONENT(QuestAcheiveWindow, Component,
          FIELDS(m_scrLabelAry, m_scrTypeMark, m_scrAnimation, m_scrCategory, m_scrReward, m_oComplete, m_oClear),
          METHODS(OnClickedOK, OnEndDismiss))
COMPONENT(QuestAcheiveAnimationEvent, Component, FIELDS(m_scrParent), METHODS(RewardStart, Fake))

// --- A reward

void QuestAcheiveReward::MakeBar() {
    // Made once, so a row that is initialised again keeps its bar.
    if (!m_scrItemBar)
        m_scrItemBar = Util::InstantiateInChildren<ItemBar>(m_goItemBarPrefab, m_trItemBarRoot, false, false, true);
}

void QuestAcheiveReward::Init(int df, int quality, int num, int trt) {
    MakeBar();
    // ItemBar takes the trait before the count, the reverse of this method's order; both are ints,
    // so a swap would still compile.
    m_scrItemBar->Init(df, quality, trt, num);
    Object()->SetActive(true);
}

void QuestAcheiveReward::Init(EWealthKind kind, int num) {
    MakeBar();
    m_scrItemBar->Init(kind, num);
    Object()->SetActive(true);
}

// --- The list

void QuestAcheiveRewardList::Init(const MasterQuestInfo& info) {
    Clear();
    // The kind and quality of an item are what was earned; its count and trait are not shown.
    for (const Ref<MasterQuestInfo::Rwd_item>& item : info.RWD_ITEM)
        if (item && item->DF > 0 && item->QTY > 0) GetObject()->Init(item->DF, item->QTY, 0, 0);
    for (const Ref<MasterQuestInfo::Rwd_wth>& wealth : info.RWD_WTH)
        if (wealth && wealth->CNT > 0) GetObject()->Init(static_cast<EWealthKind>(wealth->DF), wealth->CNT);
    Reposition();
}

// Rows past count are hidden, not removed, so UseCount stays the full number that IsCountMax
// compares with.
void QuestAcheiveRewardList::SetActiveCount(int count) {
    for (int i = 0; i < UseCount(); ++i) Get(i)->Object()->SetActive(i < count);
    Reposition();
}

// --- The window

Handle<QuestAcheiveWindow> QuestAcheiveWindow::Create(Handle<SceneObject> root) {
    const Handle<QuestAcheiveWindow> window = Util::InstantiateInChildren<QuestAcheiveWindow>(
        Resources::LoadTemplate("UI/UI_Quest/Dir_Quest_Acheive"), root, false, false, true);
    if (window) window->Object()->SetActive(false);
    return window;
}

void QuestAcheiveWindow::OnStart() {
    // Shown by an Init before its first frame, it stays.
    if (m_bShowing) return;
    if (m_scrAnimation) m_scrAnimation->StopAnimation();
    Object()->SetActive(false);
}

std::string QuestAcheiveWindow::GroupText(int group) {
    switch (static_cast<EQuestGroup>(group)) {
        case EQuestGroup::Main: return "メインクエスト";
        case EQuestGroup::Chara: return "キャラクエスト";
        case EQuestGroup::Side: return "サイドクエスト";
        case EQuestGroup::Event: return "イベントクエスト";
        case EQuestGroup::Normal: return "依頼クエスト";
        case EQuestGroup::Ticket: return "特殊クエスト";
        default: return "";
    }
}

void QuestAcheiveWindow::SetLabelText(eLabel eKind, std::string strText) {
    const int index = static_cast<int>(eKind);
    // An index outside the enum or past the labels set up is ignored without a message.
    if (index < 0 || index >= static_cast<int>(eLabel::EnumMax) || !m_scrLabelAry.HasIndex(index)) return;
    if (const Handle<Label> label = m_scrLabelAry[index]) label->text = std::move(strText);
}

// The callback is stored first so that a quest without a master row can end through OnEndDismiss,
// which runs it and leaves the window hidden; the null result tells the Inits to stop.
Ref<MasterQuestInfo> QuestAcheiveWindow::Open(int df, bool complete, Callback<> onFinish) {
    m_sOnFinishEvent = std::move(onFinish);
    const Ref<MasterQuestInfo> row = MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
    if (!row) {
        OnEndDismiss();
        return nullptr;
    }
    m_bClicked = false;
    m_bShowing = true;
    Object()->SetActive(true);
    m_oComplete->SetActive(complete);
    m_oClear->SetActive(!complete);
    return row;
}

void QuestAcheiveWindow::Init(int iQuestDF, Callback<> onFinish) {
    const Ref<MasterQuestInfo> row = Open(iQuestDF, false, std::move(onFinish));
    if (!row) return;
    SetLabelText(eLabel::Title, row->NAME);
    SetLabelText(eLabel::QuestType, GroupText(static_cast<int>(row->GROUP)));
    SetLabelText(eLabel::TotalPoint, std::to_string(row->RNK_PT));
    if (m_scrCategory) m_scrCategory->SetCategory(row->CATEG, row->GROUP, row->CHARA);
    if (m_scrTypeMark) m_scrTypeMark->sprite = UIDefine::GetQuestTypeMarkName(row->TYPE);
    m_scrReward->Init(*row);
    // Hides the rows just filled; StartFlow brings them back.
    m_scrReward->SetActiveCount(0);
    m_scrAnimation->PlayInAnimation();
    // The routine runs on the menu manager, so the handle is what lets OnClickedOK stop it.
    m_cCoroutine = System_MenuManager::GetInst()->StartRoutine(StartFlow());
    SystemSound::Play(row->GROUP == EQuestGroup::Main ? eSoundID::menu_050 : eSoundID::menu_051);
}

void QuestAcheiveWindow::InitComplete(int iDF, Callback<> onFinish) {
    const Ref<MasterQuestInfo> row = Open(iDF, true, std::move(onFinish));
    if (!row) return;
    SetLabelText(eLabel::Title, std::to_string(row->CHAPTER) + "章全クエストコンプリート");
    // An empty list makes StartFlow finish as soon as rewards are allowed, since IsCountMax(0)
    // already holds.
    m_scrReward->Clear();
    m_scrReward->Reposition();
    m_scrAnimation->PlayInAnimation();
    m_cCoroutine = System_MenuManager::GetInst()->StartRoutine(StartFlow());
}

// The first reward appears once the animation allows it, each further one a few frames after the one before.
Routine QuestAcheiveWindow::StartFlow() {
    while (!m_bRewardOK) co_await NextFrame{};
    int shown = 0;
    int wait = 0;
    while (!m_scrReward->IsCountMax(shown)) {
        // wait starts at 0, so the first reward shows at once. It is then set to 3 and counted
        // down once per frame, so three rewards appear on frames 0, 3 and 6.
        if (wait < 1) {
            wait = sr_iRewardWaitCount;
            m_scrReward->SetActiveCount(++shown);
        }
        --wait;
        co_await NextFrame{};
    }
    // Keeps OnClickedOK from stopping a routine that has already ended.
    m_cCoroutine = nullptr;
}

void QuestAcheiveWindow::OnClickedOK() {
    if (!m_bClicked) {
        if (m_cCoroutine) Component::StopRoutine(std::exchange(m_cCoroutine, nullptr));
        m_scrAnimation->StopAnimation();
        // The end handler is given by name, so this text must change along with the method's name.
        m_scrAnimation->SetOnEndMethod(Object(), "OnEndDismiss");
        m_scrAnimation->PlayOutAnimation();
    }
    m_bClicked = true;
}

void QuestAcheiveWindow::OnEndDismiss() {
    // Taken out first and run last: the window is hidden and its flags are reset by then, so the
    // callback may start the next Init without that one's callback being lost.
    const Callback<> onFinish = std::exchange(m_sOnFinishEvent, nullptr);
    m_bShowing = false;
    m_bClicked = false;
    Object()->SetActive(false);
    if (onFinish) onFinish();
}

void QuestAcheiveAnimationEvent::RewardStart() {
    if (m_scrParent) m_scrParent->RewardStart();
}
