#include "game/quests/quest_acheive_manager.h"

#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/voice_ids.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/explore/quest_talk.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/messages/social/quest_replies.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/net/schema/quest.h"
#include "game/quests/perform/quest_acheive_clear_start.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

// The quest whose clear opens the container.
constexpr int kContainerQuest = 100005005;

bool IsState(const QuestDetail& quest, EQuestSTT state) {
    return quest.STT == static_cast<int>(state);
}

bool IsReport(const QuestDetail& quest) {
    return IsState(quest, EQuestSTT::Ordering) && quest.STP == static_cast<int>(EQuestSTP::OnAcheive);
}

Ref<MasterQuestInfo> MasterOf(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

}  // namespace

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
    if (!IsEnd()) return;
    StopUnlockPerform();
    m_clsQuestList.Sort(
        [](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) { return QuestDetail::CompareAchieve(*a, *b) < 0; });
    // Marked at once, so that whoever waits for the run does not see it idle before its first step.
    m_bEndExec = false;
    System_MenuManager::GetInst()->StartRoutine(Exec());
}

// No presentation starts the unlock telop, so there is none to stop.
void QuestAcheiveManager::StopUnlockPerform() {}

Routine QuestAcheiveManager::Exec() {
    m_bEndExec = false;
    m_bFoundAchieve = false;
    co_await QuestPerform();
    if (m_bFoundAchieve) co_await UpdateSpawner();
    GameStateManager::Instance()->UpdateQuestGuide();
    System_MenuManager::GetInst()->StartRoutine(UnlockTutorial());
    if (m_bAutoDispPop) GameStateManager::Instance()->DispAllNotice(false);
    m_clsQuestList.Clear();
    m_bAutoUpdateQuest = true;
    m_bAutoDispPop = true;
    m_bEndExec = true;
}

Routine QuestAcheiveManager::QuestPerform() {
    const List<Ref<QuestDetail>> startList = m_clsQuestList.FindAll([](const Ref<QuestDetail>& quest) {
        return IsState(*quest, EQuestSTT::Ordering) && quest->STP == static_cast<int>(EQuestSTP::TryTarget);
    });
    const bool started = !startList.empty();
    co_await QuestAchievePerform();
    m_bFoundAchieve = m_bFoundAchieve || started;
    co_await QuestStartPerform(startList);
    co_await ChallengeQuestPerform();
    m_iIgnoreStartList.Clear();
    ReleasePerformObj(ePerform::Clear);
}

Routine QuestAcheiveManager::QuestAchievePerform() {
    bool voiced = false;
    for (int i = 0; i < m_clsQuestList.Count(); ++i) {
        const Ref<QuestDetail> entry = m_clsQuestList[i];
        const bool report = IsReport(*entry);
        if (!report && !IsState(*entry, EQuestSTT::Acheive)) continue;
        m_bFoundAchieve = true;
        const Ref<MasterQuestInfo> master = MasterOf(entry->DF);
        if (!master || master->INVISIBLE) continue;

        if (const Ref<MasterQuestInfo::Npc_fd> npc = master->GetNpcFD(EQuestSTP::OnAcheive)) {
            if (!npc->ADV.empty()) ADVManager::Instance()->Load(npc->ADV);
            co_await WaitUntil{[] { return ADVManager::Instance()->IsEnd(); }};
        }
        if (report) {
            m_bWaitTalk = true;
            m_sTalked = nullptr;
            NetworkManager::QuestTalk(entry->DF, Unowned([](Ref<QuestTalkResponse> res) {
                                          if (res->ERR == 0 && res->API) m_sTalked = res->API->QST;
                                          m_bWaitTalk = false;
                                      }),
                                      false, true);
            co_await WaitUntil{[] { return !m_bWaitTalk; }};
            if (const Ref<QuestDetail> talked = std::exchange(m_sTalked, nullptr))
                co_await DispPerform(ePerform::Clear, talked);
        } else {
            if (!voiced) {
                const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
                const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
                if (party && sound) sound->PlayVoice(party->GetLeaderID(), ESystemVoiceID::eQUEST_CLEAR);
                voiced = true;
            }
            co_await DispPerform(ePerform::Clear, entry);
        }
    }
}

Routine QuestAcheiveManager::QuestStartPerform(List<Ref<QuestDetail>> startList) {
    for (const Ref<QuestDetail>& entry : startList) {
        if (m_iIgnoreStartList.Contains(entry->DF) || !MasterOf(entry->DF)) continue;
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

Routine QuestAcheiveManager::DispPerform(ePerform eKind, Ref<QuestDetail> clsDetail) {
    if (!m_clsClearStart)
        m_clsClearStart = QuestAcheiveClearStart::Create(Game_UI_Common::Instance()->m_trCancelEnableRoot);
    m_bPerforming = true;
    const Callback<> done = Unowned([] { m_bPerforming = false; });
    switch (eKind) {
        case ePerform::Start: m_clsClearStart->InitStart(clsDetail, done); break;
        case ePerform::StartChallenge: m_clsClearStart->InitChallengeStart(clsDetail, done); break;
        case ePerform::Clear: m_clsClearStart->InitClear(clsDetail, done); break;
        // The chapter titles are not presented yet.
        default: m_bPerforming = false; break;
    }
    co_await WaitUntil{[] { return !m_bPerforming || !m_clsClearStart; }};
}

void QuestAcheiveManager::ReleasePerformObj(ePerform eKind) {
    if (eKind != ePerform::StartChapter && eKind != ePerform::ClearChapter && m_clsClearStart)
        Destroy(m_clsClearStart->Object());
    if (eKind != ePerform::StartChapter && eKind != ePerform::ClearChapter) m_clsClearStart = nullptr;
}

Routine QuestAcheiveManager::UpdateSpawner() {
    if (System_MenuManager::GetInst()->GetNowMenu() == eSystemMenuKind::Academy) {
        if (const Handle<Academy_Manager> academy = Academy_Manager::GetInst()) academy->UpdateLocationRequest();
        co_return;
    }
    // The field's spawners and quest objects follow the quests once the field is built.
    co_return;
}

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
