/*
 * Queues quests whose state has changed and presents them in one run at a time. Regist and
 * RegistUnlock fill two queues; Init sorts the first and starts Exec, which presents clears, then
 * starts, then challenge offers, refreshes the spawners and hands the second queue to a routine of
 * its own. Each presentation is awaited through a flag that its callback lowers, so the steps
 * follow one another. The state is static and shared by the routines, and Exec empties the queue
 * and resets the switches at the end of the run.
 */
#include "game/quests/quest_acheive_manager.h"

#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/voice_ids.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_main_title.h"
#include "game/quests/field/quest_status_object.h"
#include "game/quests/perform/quest_acheive_clear_start.h"
#include "game/quests/perform/quest_telop.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"

namespace {

// The quest whose clear opens the container.
constexpr int kContainerQuest = 100005005;

bool IsState(const QuestDetail& quest, EQuestSTT state) {
    return quest.STT == static_cast<int>(state);
}

// Still ordered, but at the step where the clear has to be reported to the server by QuestTalk.
bool IsReport(const QuestDetail& quest) {
    return IsState(quest, EQuestSTT::Ordering) && quest.STP == static_cast<int>(EQuestSTP::OnAcheive);
}

Ref<MasterQuestInfo> MasterOf(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

}  // namespace

// A queued report for the same quest wins over later entries, whatever their state; other repeats
// are added.
void QuestAcheiveManager::Regist(Ref<QuestDetail> quest) {
    if (!quest) return;
    const bool reportQueued = m_clsQuestList.Exists(
        [&](const Ref<QuestDetail>& queued) { return queued->DF == quest->DF && IsReport(*queued); });
    if (!reportQueued) m_clsQuestList.Add(std::move(quest));
}

void QuestAcheiveManager::Regist(int iDF, int iSTT, int iSTP) {
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = iDF;
    quest->STT = iSTT;
    quest->STP = iSTP;
    Regist(quest);
}

void QuestAcheiveManager::Init() {
    // During a run this does nothing, so two runs cannot share the queue and the flags.
    if (!IsEnd()) return;
    StopUnlockPerform();
    m_clsQuestList.Sort(
        [](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) { return QuestDetail::CompareAchieve(*a, *b) < 0; });
    // Marked at once, so that whoever waits for the run does not see it idle before its first step.
    m_bEndExec = false;
    System_MenuManager::GetInst()->StartRoutine(Exec());
}

// Declares the run over and drops the pending unlocks, but leaves the main queue and any running
// routine alone.
void QuestAcheiveManager::ResetExec() {
    m_bEndExec = true;
    m_clsUnlockList.Clear();
}

void QuestAcheiveManager::Reset() {
    // Has to come first: it finds the telop through m_clsTelop, which is cleared further down.
    StopUnlockPerform();
    m_clsQuestList = {};
    m_bEndExec = true;
    m_bAutoUpdateQuest = true;
    m_bAutoDispPop = true;
    m_iIgnoreStartList = {};
    m_bFoundAchieve = false;
    m_bPerforming = false;
    m_bWaitTalk = false;
    m_sTalked = nullptr;
    m_clsClearStart = nullptr;
    m_clsMainTitle = nullptr;
    m_clsTelop = nullptr;
    m_clsStartList = {};
    m_clsUnlockList = {};
}

// The telop that was showing goes with it, rather than stay on the screen for good.
void QuestAcheiveManager::StopUnlockPerform() {
    if (!m_cUnlockPerform) return;
    Component::StopRoutine(m_cUnlockPerform);
    m_cUnlockPerform = nullptr;
    if (m_clsTelop) Destroy(m_clsTelop->Object());
    m_clsTelop = nullptr;
}

void QuestAcheiveManager::RegistUnlock(Ref<QuestDetail> quest) {
    if (!quest) return;
    const Ref<MasterQuestInfo> master = MasterOf(quest->DF);
    // A challenge quest with CT below 1 is offered by ChallengeQuestPerform instead, so a telop
    // would announce it twice.
    if (master && master->CHALLENGE && quest->CT < 1) return;
    if (!m_clsUnlockList.Exists([&](const Ref<QuestDetail>& queued) { return queued->DF == quest->DF; }))
        m_clsUnlockList.Add(std::move(quest));
}

// The quests that came on offer, once the run that presented the replies has ended.
Routine QuestAcheiveManager::QuestUnlockPerform(List<Ref<QuestDetail>> clsQuestList) {
    for (const Ref<QuestDetail>& entry : clsQuestList) {
        if (!entry || !MasterOf(entry->DF)) continue;
        if (IsState(*entry, EQuestSTT::Orderable)) {
            m_clsTelop = QuestTelop::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
            // Shared by the routine and the callback, so a callback that comes after the routine
            // was stopped still has a flag to write to.
            const auto waiting = MakeRef<bool>(true);
            m_clsTelop->InitQuestOccurrence(entry->DF, Unowned([waiting] { *waiting = false; }));
            // A telop destroyed from outside also ends the wait, so the routine cannot hang on it.
            co_await WaitUntil{[waiting] { return !*waiting || !m_clsTelop; }};
        }
        if (m_clsMainTitle) Destroy(m_clsMainTitle->Object());
        if (m_clsTelop) Destroy(m_clsTelop->Object());
        m_clsMainTitle = nullptr;
        m_clsTelop = nullptr;
    }
    m_cUnlockPerform = nullptr;
}

// True when the cleared quest has the highest QUEST_NO of its main chapter: in a chapter with
// quests 1 to 5, number 5 passes and 4 does not. If quest 1 of the next chapter is in the start
// list, the answer is false even for number 5.
bool QuestAcheiveManager::IsAchieveMain(const MasterQuestInfo& clsMaster, const List<Ref<QuestDetail>>& clsStartList) {
    if (clsMaster.CATEG != EQuestCategory::Main || !MasterData::Quest) return false;
    int highest = 0;
    for (const Ref<MasterQuestInfo>& row : MasterData::Quest->List()) {
        if (row->CATEG != EQuestCategory::Main) continue;
        if (row->CHAPTER == clsMaster.CHAPTER) highest = std::max(highest, row->QUEST_NO);
        const bool nextStarts =
            row->CHAPTER == clsMaster.CHAPTER + 1 && row->QUEST_NO == 1 &&
            clsStartList.Exists([&](const Ref<QuestDetail>& quest) { return quest->DF == row->DF; });
        if (nextStarts) return false;
    }
    return clsMaster.QUEST_NO == highest;
}

Routine QuestAcheiveManager::Exec() {
    m_bEndExec = false;
    m_bFoundAchieve = false;
    co_await QuestPerform();
    // QuestPerform sets this when there was a clear or a start; a run without either leaves the
    // spawners as they are.
    if (m_bFoundAchieve) co_await UpdateSpawner();
    GameStateManager::Instance()->UpdateQuestGuide();
    System_MenuManager::GetInst()->StartRoutine(UnlockTutorial());
    // The exchange gives the routine its own list, so quests registered while telops play wait for
    // the next run. It is started, not awaited, so the run can end while they show.
    if (!m_clsUnlockList.empty())
        m_cUnlockPerform = System_MenuManager::GetInst()->StartRoutine(
            QuestUnlockPerform(std::exchange(m_clsUnlockList, List<Ref<QuestDetail>>::Empty())));
    if (m_bAutoDispPop) GameStateManager::Instance()->DispAllNotice(false);
    m_clsQuestList.Clear();
    // The switches go back to their defaults, so a caller's choice holds for one run. m_bEndExec
    // comes last, because from then on Init may start a new run.
    m_bAutoUpdateQuest = true;
    m_bAutoDispPop = true;
    m_bEndExec = true;
}

Routine QuestAcheiveManager::QuestPerform() {
    // Taken before anything is presented, since the queue can grow during the waits.
    const List<Ref<QuestDetail>> startList = m_clsQuestList.FindAll([](const Ref<QuestDetail>& quest) {
        return IsState(*quest, EQuestSTT::Ordering) && quest->STP == static_cast<int>(EQuestSTP::TryTarget);
    });
    const bool started = !startList.empty();
    m_clsStartList = startList;
    co_await QuestAchievePerform();
    m_bFoundAchieve = m_bFoundAchieve || started;
    co_await QuestStartPerform(startList);
    co_await ChallengeQuestPerform();
    // Both the starts and the challenge offers read this list, so it is emptied only after them.
    m_iIgnoreStartList.Clear();
    ReleasePerformObj(ePerform::Clear);
}

// Goes by index and reads the count anew each time, so entries added during a wait neither break
// the loop nor are passed over.
Routine QuestAcheiveManager::QuestAchievePerform() {
    bool voiced = false;
    for (int i = 0; i < m_clsQuestList.Count(); ++i) {
        const Ref<QuestDetail> entry = m_clsQuestList[i];
        const bool report = IsReport(*entry);
        if (!report && !IsState(*entry, EQuestSTT::Acheive)) continue;
        // Set before the master checks, so an invisible quest still gets the spawners refreshed.
        m_bFoundAchieve = true;
        const Ref<MasterQuestInfo> master = MasterOf(entry->DF);
        if (!master || master->INVISIBLE) continue;

        if (const Ref<MasterQuestInfo::Npc_fd> npc = master->GetNpcFD(EQuestSTP::OnAcheive)) {
            if (!npc->ADV.empty()) ADVManager::Instance()->Load(npc->ADV);
            co_await WaitUntil{[] { return ADVManager::Instance()->IsEnd(); }};
        }
        if (report) {
            // Raised before the request, so a reply that arrives at once is not missed.
            m_bWaitTalk = true;
            m_sTalked = nullptr;
            NetworkManager::QuestTalk(entry->DF, Unowned([](Ref<QuestTalkResponse> res) {
                                          if (res->ERR == 0 && res->API) m_sTalked = res->API->QST;
                                          m_bWaitTalk = false;
                                      }),
                                      false, true);
            co_await WaitUntil{[] { return !m_bWaitTalk; }};
            // Null after an error, in which case no clear is shown for this quest. Otherwise the
            // server's record is shown rather than the queued one.
            if (const Ref<QuestDetail> talked = std::exchange(m_sTalked, nullptr))
                co_await DispPerform(ePerform::Clear, talked);
        } else {
            // One voice per run, however many clears follow; reported quests go without.
            if (!voiced) {
                const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
                const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
                if (party && sound) sound->PlayVoice(party->GetLeaderID(), ESystemVoiceID::eQUEST_CLEAR);
                voiced = true;
            }
            co_await DispPerform(ePerform::Clear, entry);
        }
        ReleasePerformObj(ePerform::ClearChapter);
        if (IsAchieveMain(*master, m_clsStartList)) {
            co_await DispPerform(ePerform::ClearChapter, entry);
            ReleasePerformObj(ePerform::ClearChapter);
            if (master->LAST) {
                const auto waiting = MakeRef<bool>(true);
                DialogCommon::CreateOKDialog(
                    "現在のお話はここまでです。\r\n高難易度の『イベントクエスト』や『サイドクエスト』に是非挑戦してみて"
                    "ください",
                    Unowned([waiting](EButtonKind) { *waiting = false; }));
                co_await WaitUntil{[waiting] { return !*waiting; }};
            }
        }
    }
}

Routine QuestAcheiveManager::QuestStartPerform(List<Ref<QuestDetail>> startList) {
    ReleasePerformObj(ePerform::StartChapter);
    for (const Ref<QuestDetail>& entry : startList) {
        const Ref<MasterQuestInfo> master = MasterOf(entry->DF);
        if (m_iIgnoreStartList.Contains(entry->DF) || !master) continue;
        // The chapter title plays before the start of the chapter's first quest and is removed
        // before that start shows.
        if (master->IsMainFirst()) co_await DispPerform(ePerform::StartChapter, entry);
        ReleasePerformObj(ePerform::StartChapter);
        co_await DispPerform(ePerform::Start, entry);
    }
}

Routine QuestAcheiveManager::ChallengeQuestPerform() {
    for (int i = 0; i < m_clsQuestList.Count(); ++i) {
        const Ref<QuestDetail> entry = m_clsQuestList[i];
        const Ref<MasterQuestInfo> master = MasterOf(entry->DF);
        if (!IsState(*entry, EQuestSTT::Orderable) || m_iIgnoreStartList.Contains(entry->DF) || entry->CT >= 1 ||
            !master || !master->CHALLENGE)
            continue;
        co_await DispPerform(ePerform::StartChallenge, entry);
    }
}

// Shows one presentation and returns when it has ended. Start, challenge and clear share
// m_clsClearStart, the two chapter titles share m_clsMainTitle; the object is made on first need
// and kept until ReleasePerformObj.
Routine QuestAcheiveManager::DispPerform(ePerform eKind, Ref<QuestDetail> clsDetail) {
    const Handle<SceneObject> root = Game_UI_Common::Instance()->m_trCancelEnableRoot;
    const bool chapter = eKind == ePerform::StartChapter || eKind == ePerform::ClearChapter;
    if (chapter && !m_clsMainTitle) m_clsMainTitle = QuestMainTitle::Create(root);
    if (!chapter && !m_clsClearStart) m_clsClearStart = QuestAcheiveClearStart::Create(root);
    // Raised before the Init, because an Init given no quest calls back at once; raised later, the
    // wait would not end.
    m_bPerforming = true;
    const Callback<> done = Unowned([] { m_bPerforming = false; });
    switch (eKind) {
        case ePerform::Start: m_clsClearStart->InitStart(clsDetail, done); break;
        case ePerform::StartChallenge: m_clsClearStart->InitChallengeStart(clsDetail, done); break;
        case ePerform::Clear: m_clsClearStart->InitClear(clsDetail, done); break;
        case ePerform::StartChapter: m_clsMainTitle->InitUnlock(clsDetail->DF, done); break;
        case ePerform::ClearChapter: m_clsMainTitle->InitClear(clsDetail->DF, done); break;
    }
    // A performance whose object was destroyed under it counts as ended.
    if (chapter)
        co_await WaitUntil{[] { return !m_bPerforming || !m_clsMainTitle; }};
    else
        co_await WaitUntil{[] { return !m_bPerforming || !m_clsClearStart; }};
}

// Works by object, not by kind: releasing Clear also releases the one used for starts and
// challenges.
void QuestAcheiveManager::ReleasePerformObj(ePerform eKind) {
    if (eKind == ePerform::StartChapter || eKind == ePerform::ClearChapter) {
        if (m_clsMainTitle) Destroy(m_clsMainTitle->Object());
        m_clsMainTitle = nullptr;
        return;
    }
    if (m_clsClearStart) Destroy(m_clsClearStart->Object());
    m_clsClearStart = nullptr;
}

// In the academy a request is enough and is not awaited. On the field the quest summary is fetched
// first, then the spawners are updated, then the quest status objects.
Routine QuestAcheiveManager::UpdateSpawner() {
    if (System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Academy) {
        if (const Handle<Academy_Manager> academy = Academy_Manager::GetInst()) academy->UpdateLocationRequest();
        co_return;
    }
    const Handle<Game_Spawner_Manager> spawner = Game_Spawner_Manager::GetInst();
    if (!System_MenuManager::IsField() || !spawner || !m_bAutoUpdateQuest) co_return;
    const auto waiting = MakeRef<bool>(true);
    NetworkManager::QuestSummary(Unowned([waiting](Ref<QuestSummaryResponse>) { *waiting = false; }), false, true);
    co_await WaitUntil{[waiting] { return !*waiting; }};
    const bool objects = QuestStatusObjectManager::IsExistUpdate();
    // Looked up again, as the manager may have gone while the reply was awaited.
    if (const Handle<Game_Spawner_Manager> still = Game_Spawner_Manager::GetInst())
        co_await System_MenuManager::GetInst()->StartRoutine(still->UpdateSpawener(!objects));
    if (!objects) co_return;
    QuestStatusObjectManager::UpdateAll(true);
    co_await WaitUntil{[] { return QuestStatusObjectManager::IsEndUpdate(); }};
}

// Opens the container tutorial once its quest is in the Acheive state, and waits only if the
// tutorial did start.
Routine QuestAcheiveManager::UnlockTutorial() {
    for (int i = 0; i < m_clsQuestList.Count(); ++i) {
        const Ref<QuestDetail> entry = m_clsQuestList[i];
        const Ref<MasterQuestInfo> master = MasterOf(entry->DF);
        if (entry->DF != kContainerQuest || !IsState(*entry, EQuestSTT::Acheive) || !master || master->INVISIBLE)
            continue;
        TutorialManager::Instance()->ExecTutorial(eTutorial::First_Unlock_Container);
        if (TutorialManager::Instance()->IsExec())
            co_await WaitUntil{[] { return TutorialManager::Instance()->IsEnd(); }};
    }
}
