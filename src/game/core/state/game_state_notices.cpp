/*
 * Sorts news into queues and shows it when a screen asks. RegistPopup files a reply's messages as
 * dialogs, guides or ticker lines, while the merge code queues quests and new companions. Each
 * DispAny method works on one queue and returns at once; ShowAllNotices chains them and waits
 * between those that fill the screen. A queue is emptied or shortened as its news is handed on, so
 * nothing is shown twice. The last methods pass the state of the quests on to the guide panels and
 * badges.
 */
#include "game/audiofx/sound_ids.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/list_helper.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_common.h"
#include "game/hud/launcher_base.h"
#include "game/net/schema/response.h"
#include "game/party/gema_ui_member_in.h"
#include "game/quests/guide_manager.h"
#include "game/quests/guide_top.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_list_window.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/information_manager.h"

namespace {

// Empties the queue first, so that what is shown may queue more.
template <class T>
List<T> TakeAll(List<T>& queue) {
    return std::exchange(queue, List<T>::Empty());
}

}  // namespace

bool GameStateManager::Enqueue(List<Ref<PopupInfo>>& queue, const Ref<PopupInfo>& popup) {
    // Two messages are the same when their texts are equal; type and other fields are not
    // compared.
    if (queue.Exists([&](const Ref<PopupInfo>& queued) { return queued->MSG == popup->MSG; })) return false;
    queue.Add(popup);
    return true;
}

void GameStateManager::RegistPopup(const Ref<ResponseDataCommon>& res) {
    // The request layer shows a fatal reply's popups itself.
    if (res->ERR < 0) return;
    for (const Ref<PopupInfo>& popup : res->GetPopup()) {
        if (!popup) continue;
        // The dialog test comes first, so a guide that also counts as a dialog goes to the
        // dialogs. What is neither becomes a ticker line.
        const bool guide = static_cast<EPopupKind>(popup->TYPE) == EPopupKind::eGUIDE;
        List<Ref<PopupInfo>>& queue = popup->IsDialog() ? vPopupList : guide ? vGuideList : vInformationList;
        if (!Enqueue(queue, popup)) Log::Warning("すでに同じワードが登録されている {}", popup->MSG.c_str());
    }
}

bool GameStateManager::DispAnyPopup(Callback<EButtonKind> onExit) {
    if (vPopupList.empty()) return false;
    // Takes one message off the queue; the others wait for further calls.
    DialogCommon::CreateDialog(ListHelper::Dequeue(vPopupList), std::move(onExit));
    return true;
}

bool GameStateManager::DispAnyGuide() {
    if (vGuideList.empty()) return false;
    for (const Ref<PopupInfo>& guide : TakeAll(vGuideList)) {
        // The recipe text works as a marker here and is compared, not shown through Init.
        // InitRecipe gets the leader's id, or the player's own while no party is known.
        if (guide->MSG == GuideManager::scGET_RECIPE_WORD)
            GuideManager::Instance()->InitRecipe(sParty ? sParty->GetLeaderID() : GameUtil::kPlayerDF);
        else
            GuideManager::Instance()->Init(guide->MSG, eSoundID::system_011);
    }
    return true;
}

bool GameStateManager::DispAnyInformation() {
    if (vInformationList.empty()) return false;
    for (const Ref<PopupInfo>& line : TakeAll(vInformationList)) InformationManager::Instance()->Init(line->MSG, 0);
    return true;
}

bool GameStateManager::DispAnyQuestAcheive() {
    if (sUpdateQuestList.empty()) return false;
    // On the boat the queue is left full and false is returned, so the news comes up at a later
    // call.
    if (Game_Chara_MA_Player::GetInst() && Game_Chara_MA_Player::m_isOnBoat) return false;
    // All quests are registered before Init is called once for the whole batch.
    for (const Ref<QuestDetail>& quest : TakeAll(sUpdateQuestList)) QuestAcheiveManager::Regist(quest);
    QuestAcheiveManager::Init();
    return true;
}

bool GameStateManager::DispAnyMemberIn() {
    if (sMemberDFList.empty()) return false;
    // All companions who joined since the last showing share one notice.
    Gema_UI_MemberIn::Create(Game_UI_Common::Instance()->m_trAlwaysRoot)->Init(TakeAll(sMemberDFList));
    return true;
}

void GameStateManager::DispAllNotice(bool achieve) {
    // A request made while the routine runs is dropped along with its `achieve`; what is queued
    // stays for the running routine or a later one.
    if (sNoticeCoroutine)
        Log::Info("すでに発行中");
    else
        sNoticeCoroutine = StartRoutine(ShowAllNotices(achieve));
}

Routine GameStateManager::ShowAllNotices(bool achieve) {
    Log::Info("通知を全部表示");
    // With `achieve` false the queue isn't touched, so the quests are still there for a later call
    // that allows them.
    if (achieve && DispAnyQuestAcheive()) co_await WaitUntil{QuestAcheiveManager::IsEnd};

    // Remembered up to the end, because the queue is empty by then and the party tutorial depends
    // on it.
    const bool joined = DispAnyMemberIn();
    if (joined) {
        IsMemberIn = true;
        co_await WaitUntil{[] { return !Gema_UI_MemberIn::IsDisp(); }};
    }
    // Shows a single dialog. With three queued, two remain for later calls, and the guides and
    // ticker lines follow once the first has closed.
    if (DispAnyPopup()) co_await WaitUntil{[] { return !DialogCommon::IsDisp(); }};
    DispAnyGuide();
    DispAnyInformation();

    // The party tutorial is offered only when a companion was announced in this run, and after all
    // other news.
    if (!joined) co_return;
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    // The wait applies only if ExecTutorial reports success, and it keeps the routine under way
    // until that tutorial ends.
    if (tutorial->IsEnd() && tutorial->ExecTutorial(eTutorial::First_PartyEdit))
        co_await WaitUntil{[tutorial] { return !tutorial->IsExec(); }};
}

void GameStateManager::UpdateQuestGuide() {
    QuestListWindow::SetUpdateQuestBadge(sQuestStatusList);
    // The menu's quest mark follows at once, also where the launcher came up before the quests were known.
    LauncherBase::UpdateBadge(false, false, false, true, false);
    // There may be no panel in the scene, or several; the loop covers both.
    for (const Handle<GuideTop> panel : SceneObject::FindAll<GuideTop>()) panel->UpdateGuideTop();
}

void GameStateManager::SetActiveQuestGuide(bool active) {
    for (const Handle<GuideTop> panel : SceneObject::FindAll<GuideTop>()) panel->UpdateGuideTopTutorial(active);
}

void GameStateManager::SetQuestGuideText(EQuestGroup group, std::string_view text) {
    for (const Handle<GuideTop> panel : SceneObject::FindAll<GuideTop>()) panel->UpdateGuideTopTutorial(group, text);
}
