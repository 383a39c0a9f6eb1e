// Academy_Manager's tutorials, and the information that it shows once a day.
#include "engine/base/date_time.h"
#include "engine/device/preferences.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/home/academy_controls.h"
#include "game/home/academy_define.h"
#include "game/home/academy_launcher.h"
#include "game/home/academy_manager.h"
#include "game/home/chara_edit_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/home/salon.h"
#include "game/net/api/network_define.h"
#include "game/net/api/network_manager.h"
#include "game/quests/quest_kinds.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

namespace {

using Tutorial::IsDone;

constexpr int kContainerQuest = 100005005;

// A window counts as open while it is an active child of this root. The avatar editor is created
// under the same root, so it holds tutorials back too.
bool IsAnyWindowOpen() {
    return Game_UI_Common::Instance()->m_trCancelEnableRoot->Children().Exists(
        [](const Handle<SceneObject>& window) { return window->IsActive(); });
}

}  // namespace

// Collects the candidates in the order of their priority, since StartTutorial tries the result
// from the front. Finished ones are dropped in one pass at the end, so most conditions need to
// name just what unlocks a lesson. At alchemy level 7, for example, cooking, CompositeForge and
// ChangeSPSkill are added, while CompositeItem waits for level 10.
List<eTutorial> Academy::DueTutorials() {
    using enum eTutorial;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const bool pastFirstBattle = IsDone(Main04_Battle011);
    const bool pastChapter1 = state->IsQuestChapterStatus(1, EQuestSTT::Acheive);
    // Missing alchemy information counts as level 0, which is below each threshold used here.
    const int alchemyLevel = state->sAlchemyInfo ? state->sAlchemyInfo->LV : 0;

    List<eTutorial> due{Main01_Academy001};
    const auto add = [&due](bool when, List<eTutorial> kinds) {
        if (when) due.AddRange(std::move(kinds));
    };
    add(pastFirstBattle, {Main05_Academy002, Main06_Alter001, Main06_Academy003});
    // Both steps hang on the second one: once Main07_Gacha001 is done, Main07_Gacha000 is not
    // offered either, even if its own flag is unset.
    add(pastFirstBattle && !IsDone(Main07_Gacha001), {Main07_Gacha000, Main07_Gacha001});
    add(pastFirstBattle, {Main11_Quest});
    // The new chapter's lesson also opens online play and friends, so it comes whether or not the player already
    // holds the titles that open the next chapter.
    add(pastChapter1, {Main14_Present, First_UnlockChapter});
    add(state->IsQuestStatus(kContainerQuest, EQuestSTT::Acheive), {First_Unlock_Container});
    add(AvatarLevel(state->sParty) >= 2, {First_Unlock_Training});
    add(alchemyLevel >= 5, {First_Unlock_Cooking});
    add(alchemyLevel >= 7, {First_Unlock_CompositeForge, First_Unlock_ChangeSPSkill});
    add(alchemyLevel >= 10, {First_Unlock_CompositeItem});
    due.RemoveAll(IsDone);
    return due;
}

bool Academy_Manager::StartTutorial() {
    for (const eTutorial kind : Academy::DueTutorials())
        if (TryTutorial(kind)) return true;
    // The editor's unlock does not count as a started tutorial. The method still returns false
    // after it, so PlayTutorial goes on to the daily information.
    if (IsDone(eTutorial::First_Unlock_MultiPlay) && !IsDone(eTutorial::First_Unlock_CharaEdit))
        PlayCharaEditTutorial();
    return false;
}

bool Academy_Manager::TryTutorial(eTutorial kind) {
    return TutorialManager::Instance()->ExecTutorial(kind, {this, &Academy_Manager::EndTutorial});
}

// An unsuccessful end stops the chain here. Main11_Quest jumps and returns, so nothing further
// starts in the hall, whereas Main01_Academy001 asks for its jump and still goes on to the next
// tutorial.
void Academy_Manager::EndTutorial(eTutorial now, bool success, bool) {
    if (!success) return;
    if (now == eTutorial::Main01_Academy001) Academy::RequestJump(Academy::kTrainingArea);
    if (now == eTutorial::Main11_Quest) {
        Academy::RequestJump(Academy::kFirstArea);
        return;
    }
    RefreshUnlocks();
    StartRoutine(PlayTutorial());
}

void Academy_Manager::FinishTutorial(eTutorial kind, bool finish) {
    if (finish) m_prevTutorial = kind;
    RefreshUnlocks();
}

// Inactive objects are searched as well; otherwise one that is switched off could not be reached
// by UpdateActive and shown again.
void Academy_Manager::RefreshUnlocks() {
    m_launcher->UpdateUIActive();
    for (const Handle<Academy_TutorialObject>& object : GetAllInChildren<Academy_TutorialObject>(Inactive::Include))
        object->UpdateActive();
}

// Runs in strict turns: open windows close, then a tutorial may start, and the daily information
// follows if none did. The party lesson is tried last, after that information is gone.
Routine Academy_Manager::PlayTutorial() {
    co_await WaitUntil{[] { return !IsAnyWindowOpen(); }};
    // The end of that one comes back here.
    if (StartTutorial()) co_return;
    DispDailyInfo();
    co_await WaitUntil{[this] { return !IsDispDailyInfo(); }};
    if (GameStateManager::Instance()->IsMemberIn) TryTutorial(eTutorial::First_PartyEdit);
}

// --- The avatar editor's unlock, which is a question rather than a scripted tutorial

void Academy_Manager::PlayCharaEditTutorial() {
    const auto onReply = [this](Ref<TutorialFinishResponse> res) {
        if (res->ERR != 0) return;
        // The local flag waits for a reply without error. After a failure it stays unset, so a
        // later StartTutorial can ask the server again.
        TutorialManager::Instance()->SetFlag(eTutorial::First_Unlock_CharaEdit, true);
        DialogCommon::CreateYesNODialog("キャラエディットがアンロックされました。今すぐエディットしますか？",
                                        {this, &Academy_Manager::OnCharaEditAnswer});
    };
    NetworkManager::TutorialFinish(Tutorial::Define::GetDF(eTutorial::First_Unlock_CharaEdit), {this, onReply});
}

// Declining needs no further step: the flag was set before the question appeared, so the unlock
// stands and is not announced again.
void Academy_Manager::OnCharaEditAnswer(EButtonKind answer) {
    if (answer != EButtonKind::eDECIDE) return;
    const auto onReply = [this](Ref<SalonInfoResponse> res) {
        if (res->ERR != 0) return;
        CharaEditManager::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot)
            ->Init(res->API, {this, &Academy_Manager::OnCharaEditExit}, true);
    };
    NetworkManager::SalonInfo({this, onReply});
}

// --- Once a day: the missions, then the news

void Academy_Manager::DispDailyInfo() {
    if (!IsDone(eTutorial::First_UnlockChapter)) return;
    const DateTime now = DateTime::Now();
    // A text that cannot be parsed counts as not shown yet. Calendar days are compared, not hours:
    // shown at 23:50, the information is due again at 00:10.
    const std::optional<DateTime> shown = DateTime::Parse(Preferences::GetString(csDISPDAILYMISSION_KEY));
    if (shown && shown->Date() == now.Date()) return;
    // The date is saved before the missions open, so leaving the game while they are on screen
    // still counts as shown for that day. The news follows through the callback given to
    // OnMission.
    Preferences::SetString(csDISPDAILYMISSION_KEY, now.ToString());
    Preferences::Save();
    m_launcher->OnMission({this, &Academy_Manager::DispInformation});
}

void Academy_Manager::DispInformation() {
    m_sInformationWebView = WebViewWindow::Create();
    m_sInformationWebView->Init(URLDefine::csINFO());
}

bool Academy_Manager::IsDispDailyInfo() const {
    // The news window does not exist until the missions have called DispInformation, so its handle
    // is tested before its object.
    return m_launcher->IsDispMission() || (m_sInformationWebView && m_sInformationWebView->Object()->IsActive());
}
