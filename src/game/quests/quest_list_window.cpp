/*
 * Runs the quest board: it picks a tab, filters the quest records held by GameStateManager for it
 * and fills the story list, the normal list or the event chooser. m_eNowTabKind decides what is
 * shown, so handlers set it first and then call InitList, which switches the objects to match.
 * Init hooks this window's callbacks into the detail window, and a change made there comes back
 * through OnUpdateDetail, which counts the orders again and refreshes the list and badges. Closing
 * steps back through the event pages before it ends the window, and the exit callback then
 * receives the present and shop results.
 */
#include "game/quests/quest_list_window.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_quest.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/voice_ids.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/party.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/quest_event_list.h"
#include "game/quests/board/quest_list_view.h"
#include "game/quests/board/quest_main_list_view.h"
#include "game/quests/board/quest_order_list_window.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/mission_detail_window.h"
#include "game/quests/mission_manager.h"
#include "game/quests/perform/quest_acheive_window.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(QuestListTab, TabItemBase, FIELDS(m_eKind, m_goBadge))

namespace {

// Opened from the menu's イベント, the page is named for it.
constexpr const char* kBoardTitle = "クエスト";
constexpr const char* kEventsTitle = "イベント";

}  // namespace
COMPONENT(QuestListWindow, QuestWindowBase,
          FIELDS(m_asTab, m_sNormalList, m_sMainList, m_goEventTitle, m_sEventSelect, m_goListRoot, m_goTabRoot,
                 m_goOtherButton, m_goEventButton, m_sOrderNum, m_sOrderLimit, m_sOrderListWindow, m_sAcheiveWindow,
                 m_sMissionDetailWindow, m_trMissionRoot, m_sMissionBadge, m_sTitle),
          METHODS(OnClose, OnCloseEnd, OnChangeTab, OnMissionWindow, OnOrderListWindow, OnDispEvent))

namespace {

using ETabKind = QuestListWindow::ETabKind;

// Null while the quest table is not loaded, so callers test the result before they read the row.
Ref<MasterQuestInfo> MasterOf(int df) {
    return MasterData::Quest ? MasterData::Quest->Find(df) : nullptr;
}

bool IsState(const QuestDetail& quest, EQuestSTT state) {
    return quest.STT == static_cast<int>(state);
}

// A quest without a master row counts as no key quest.
bool IsKeyQuest(const QuestDetail& quest) {
    const Ref<MasterQuestInfo> master = MasterOf(quest.DF);
    return master && master->KEY_QUEST > 0;
}

}  // namespace

void QuestListTab::UpdateBadge(bool sw) {
    if (m_goBadge) m_goBadge->SetActive(sw);
}

// Kinds that stand for no single group, such as eAUTO and eEVENT_SELECT, give None.
EQuestGroup QuestListWindow::GroupOf(ETabKind kind) {
    switch (kind) {
        case ETabKind::eMAIN: return EQuestGroup::Main;
        case ETabKind::eSIDE: return EQuestGroup::Side;
        case ETabKind::eCHARA: return EQuestGroup::Chara;
        case ETabKind::eFREE: return EQuestGroup::Normal;
        case ETabKind::eEVENT: return EQuestGroup::Event;
        case ETabKind::eTICKET: return EQuestGroup::Ticket;
        default: return EQuestGroup::None;
    }
}

// Only the presence of the key counts; its stored text is not read here.
bool QuestListWindow::IsNeedKeyBadge() {
    return Preferences::HasKey(kBadgeKey);
}

// Stores whether the side tab needs its badge, so that IsNeedKeyBadge can answer without the quest
// list. The badge is wanted when a key side quest is Orderable and no main or side quest is
// Ordering. With one key side quest waiting and one main quest under way, the key is deleted; an
// empty list deletes it too.
void QuestListWindow::SetUpdateQuestBadge(const List<Ref<QuestDetail>>& questList) {
    const auto ownCategory = [](const QuestDetail& quest, EQuestCategory categ) {
        return quest.CATEG == static_cast<int>(categ);
    };
    // Here any main or side quest under way holds the badge back, key quest or not, whereas
    // ChooseTab looks only at key quests under way.
    const bool mainOrSideUnderWay = questList.Exists([&](const Ref<QuestDetail>& quest) {
        return quest && IsState(*quest, EQuestSTT::Ordering) &&
               (ownCategory(*quest, EQuestCategory::Main) || ownCategory(*quest, EQuestCategory::Side));
    });
    const bool keySideWaits = questList.Exists([&](const Ref<QuestDetail>& quest) {
        return quest && IsState(*quest, EQuestSTT::Orderable) && ownCategory(*quest, EQuestCategory::Side) &&
               IsKeyQuest(*quest);
    });
    // The key has to be deleted in the other case, since one left from an earlier call would keep
    // the badge lit.
    if (!mainOrSideUnderWay && keySideWaits)
        Preferences::SetString(kBadgeKey, "side");
    else
        Preferences::DeleteKey(kBadgeKey);
}

// Settles eAUTO. A waiting key quest wins if no key quest is under way; otherwise the first quest
// under way, in QuestDetail::Compare order, whose group has a case below picks the tab. With
// nothing usable the free tab opens.
ETabKind QuestListWindow::ChooseTab(const List<Ref<QuestDetail>>& questList) {
    // Null records are dropped once here, which lets the lambdas and the sort below dereference
    // freely.
    const List<Ref<QuestDetail>> quests = questList.FindAll([](const Ref<QuestDetail>& quest) { return quest; });
    const bool keyUnderWay = quests.Exists(
        [](const Ref<QuestDetail>& quest) { return IsState(*quest, EQuestSTT::Ordering) && IsKeyQuest(*quest); });
    const bool keyWaits = quests.Exists(
        [](const Ref<QuestDetail>& quest) { return IsState(*quest, EQuestSTT::Orderable) && IsKeyQuest(*quest); });
    if (!keyUnderWay && keyWaits) return ETabKind::eSIDE;

    List<Ref<QuestDetail>> underWay =
        quests.FindAll([](const Ref<QuestDetail>& quest) { return IsState(*quest, EQuestSTT::Ordering); });
    underWay.Sort(
        [](const Ref<QuestDetail>& a, const Ref<QuestDetail>& b) { return QuestDetail::Compare(*a, *b) < 0; });
    // A quest without a row, or of a group not listed, passes the choice on to the next. If an
    // Event quest sorts first and a Chara quest second, the break leaves only the switch and the
    // loop goes on to return eCHARA.
    for (const Ref<QuestDetail>& quest : underWay) {
        const Ref<MasterQuestInfo> master = MasterOf(quest->DF);
        if (!master) continue;
        switch (master->GROUP) {
            case EQuestGroup::Main: return ETabKind::eMAIN;
            case EQuestGroup::Chara: return ETabKind::eCHARA;
            case EQuestGroup::Side: return ETabKind::eSIDE;
            case EQuestGroup::Normal: return ETabKind::eFREE;
            case EQuestGroup::Ticket: return ETabKind::eTICKET;
            default: break;
        }
    }
    return ETabKind::eFREE;
}

// Takes up the event that OnDisable last stored, so GetQuestList has an event to filter by even
// before one is selected.
void QuestListWindow::OnWake() {
    m_iEventID = siEventID;
}

void QuestListWindow::OnDisable() {
    m_sOrderListWindow.ReleaseInstance();
    siEventID = m_iEventID;
    seTabKind = m_eNowTabKind;
}

void QuestListWindow::Init(Ref<QuestSummary>, Ref<BannerInfo> bannerInfo, List<Ref<DegreeMissionInfo>> degree,
                           ExitCallback onExit, ETabKind kind) {
    Bringin();
    UpdateBadge();
    m_bGotoShop = false;
    m_bUpdatePresent = false;
    m_iPresentNum = 0;
    m_asMissionDegreeList = std::move(degree);
    m_sOnExitEvent = std::move(onExit);
    // Remembered because OnClose ends the window from the event chooser in this case, instead of
    // going back to a tab.
    m_bEventOnly = kind == ETabKind::eEVENT_SELECT || kind == ETabKind::eEVENT;
    if (m_sTitle) m_sTitle->text = m_bEventOnly ? kEventsTitle : kBoardTitle;
    m_eNowTabKind = kind;
    // The tab to return to from the event chooser; OnDispEvent overwrites it with the tab that was
    // open.
    m_ePrevTabKind = ETabKind::eMAIN;
    m_sBannerInfo = std::move(bannerInfo);

    // Inactive objects are included because InitList switches the detail window off while the
    // event chooser shows.
    m_sDetail = Object()->GetInChildren<QuestDetailWindow>(Inactive::Include);
    m_sDetail->CacheClear();
    m_sDetail->SetUpdateInfoEvent({this, &QuestListWindow::OnUpdateDetail});
    m_sDetail->SetTargetDetailRoot(m_trTargetDetailRoot);
    m_sDetail->SetUpdatePresentNumEvent({this, &QuestListWindow::OnUpdatePresentNum});
    m_sDetail->SetMissionTitleDetailEvent({this, &QuestListWindow::OnMissionWindowSelect});
    m_sDetail->SetGotoShopEvent({this, &QuestListWindow::OnGotoShop});
    m_sDetail->SetUpdateMission({this, &QuestListWindow::OnUpdateMission});
    m_sDetail->DeliveryRoot(Object()->Parent());

    UpdateMissionBadge();

    // Must come before UpdateSummary, the tabs and InitList, which all work from m_eNowTabKind and
    // have no case for eAUTO.
    if (m_eNowTabKind == ETabKind::eAUTO) m_eNowTabKind = ChooseTab(GameStateManager::Instance()->sQuestStatusList);
    UpdateSummary();
    for (const Handle<QuestListTab>& tab : m_asTab) tab->Init(true, tab->Kind() == m_eNowTabKind);
    InitList();

    // The first party member greets the player, but only once the tutorial has ended and if the
    // first slot is filled.
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    if (TutorialManager::Instance()->IsEnd() && party && !party->FRM.empty() && party->FRM[0])
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
            sound->PlayVoice(party->FRM[0]->DF, ESystemVoiceID::eQUESTBOARD);
}

// Shows the page for m_eNowTabKind and fills it. The event chooser replaces lists, tabs and
// buttons and returns early; the other kinds share the list root, with the tabs hidden for a
// single event's quests.
void QuestListWindow::InitList() {
    if (m_eNowTabKind == ETabKind::eEVENT_SELECT) {
        m_goListRoot->SetActive(false);
        m_sDetail->Object()->SetActive(false);
        m_sEventSelect->Object()->SetActive(true);
        m_sEventSelect->Init(m_sBannerInfo, {this, &QuestListWindow::OnSelectEvent});
        m_goEventTitle->SetActive(true);
        m_goTabRoot->SetActive(false);
        m_goOtherButton->SetActive(false);
        m_goEventButton->SetActive(false);
        // The parent is switched, not the label alone, so whatever is grouped with the number
        // disappears too.
        m_sOrderNum->Object()->Parent()->SetActive(false);
        return;
    }
    const bool event = m_eNowTabKind == ETabKind::eEVENT;
    m_goListRoot->SetActive(true);
    m_sEventSelect->Object()->SetActive(false);
    m_goEventTitle->SetActive(event);
    m_goTabRoot->SetActive(!event);
    m_goOtherButton->SetActive(!event);
    m_goEventButton->SetActive(!event && GameStateManager::Instance()->IsExistEventQuest());
    // Exactly one of the two lists is active at a time. The story list is filled by category, the
    // other by group, with false passed so that quests in Acheive stay listed.
    const bool main = m_eNowTabKind == ETabKind::eMAIN;
    m_sMainList->Object()->SetActive(main);
    m_sNormalList->Object()->SetActive(!main);
    if (main)
        m_sMainList->Init(GetMainQuestList(), m_asMissionDegreeList);
    else
        m_sNormalList->Init(m_eNowTabKind, GetQuestList(GetNowGroup(), false), m_asMissionDegreeList);
    // The tab may have changed the group and the limit, so the number is worked out again from the
    // stored m_vOrderList.
    UpdateOrderNum();
    m_sOrderNum->Object()->Parent()->SetActive(m_eNowTabKind == ETabKind::eFREE || m_eNowTabKind == ETabKind::eEVENT);
}

// Keeps the visible quests of one group. Records that are null or have no master row are left out.
List<Ref<QuestDetail>> QuestListWindow::GetQuestList(EQuestGroup group, bool enableOrderOnly) const {
    return GameStateManager::Instance()->sQuestStatusList.FindAll([&](const Ref<QuestDetail>& quest) {
        const Ref<MasterQuestInfo> master = quest ? MasterOf(quest->DF) : nullptr;
        if (!master || master->INVISIBLE || master->GROUP != group) return false;
        if (enableOrderOnly && IsState(*quest, EQuestSTT::Acheive)) return false;
        // Only the Event group is narrowed further: with m_iEventID at 12, a row with EVENT 12
        // stays and one with 13 goes, while a Side quest passes whatever its EVENT is.
        return group != EQuestGroup::Event || master->EVENT == m_iEventID;
    });
}

// The story tab goes by the category the server gave each record, whatever group its row is filed under.
List<Ref<QuestDetail>> QuestListWindow::GetMainQuestList() const {
    return GameStateManager::Instance()->sQuestStatusList.FindAll([](const Ref<QuestDetail>& quest) {
        const Ref<MasterQuestInfo> master = quest ? MasterOf(quest->DF) : nullptr;
        return master && !master->INVISIBLE && quest->CATEG == static_cast<int>(EQuestCategory::Main);
    });
}

// Takes a new snapshot of the quests under way and shares it with the detail window. It must run
// after records change, because UpdateOrderNum counts from this snapshot and not from the game
// state.
void QuestListWindow::UpdateSummary() {
    m_vOrderList = GameStateManager::Instance()->sQuestStatusList.FindAll(
        [](const Ref<QuestDetail>& quest) { return quest && IsState(*quest, EQuestSTT::Ordering); });
    UpdateOrderNum();
    if (m_sDetail) m_sDetail->OrderList(m_vOrderList);
}

// Counts only orders of the current tab's group. With three Normal and two Event quests under way,
// the free tab shows 3 and an event page 2, each against its own limit.
void QuestListWindow::UpdateOrderNum() {
    const EQuestGroup group = GetNowGroup();
    const int count = m_vOrderList
                          .FindAll([&](const Ref<QuestDetail>& quest) {
                              // No null test is needed, as UpdateSummary lets no null record into
                              // m_vOrderList.
                              const Ref<MasterQuestInfo> master = MasterOf(quest->DF);
                              return master && master->GROUP == group;
                          })
                          .Count();
    m_sOrderNum->text = std::to_string(count);
    const int limit = m_eNowTabKind == ETabKind::eEVENT ? GameDefine::iEVENT_QUEST_MAX : GameDefine::iQUEST_MAX;
    m_sOrderLimit->text = "/" + std::to_string(limit);
}

// Follows the stored key, so a change in the records shows here only after SetUpdateQuestBadge has
// run.
void QuestListWindow::UpdateBadge() {
    for (const Handle<QuestListTab>& tab : m_asTab)
        if (tab->Kind() == ETabKind::eSIDE) tab->UpdateBadge(IsNeedKeyBadge());
    m_sNormalList->UpdateBadge();
}

// Counted again whenever a mission may have paid while the board stands: a quest handed in here, or the missions
// window closed, which shows the day's missions as the server has them.
void QuestListWindow::UpdateMissionBadge() {
    // Missing daily data counts as nothing open and hides the badge. Otherwise it shows the
    // missions still incomplete: five missions with three complete give 2.
    const Ref<DailyMissionInfo> daily = GameStateManager::Instance()->sDailyMission;
    const int open =
        daily ? daily->LST.FindAll([](const auto& info) { return info && !info->IsComplete(); }).Count() : 0;
    m_sMissionBadge->Object()->Parent()->SetActive(open > 0);
    m_sMissionBadge->text = std::to_string(open);
}

// Refreshes the contents without switching pages, unlike InitList. The story list is filled anew,
// while the normal list updates itself in place.
void QuestListWindow::UpdateList() {
    if (m_eNowTabKind == ETabKind::eMAIN)
        m_sMainList->Init(GetMainQuestList(), m_asMissionDegreeList);
    else
        m_sNormalList->UpdateInfo();
}

void QuestListWindow::OnChangeTab(ETabKind select) {
    // Choosing the open tab again neither plays the sound nor rebuilds the list.
    if (select == m_eNowTabKind) return;
    m_eNowTabKind = select;
    SystemSound::Play(SystemSound::kSwitch);
    InitList();
}

void QuestListWindow::OnMissionWindow() {
    MissionManager::Create(m_trMissionRoot)->Init(Mission::eMode::Daily, {this, &QuestListWindow::UpdateMissionBadge});
}

void QuestListWindow::OnMissionWindowSelect(Ref<DegreeMissionInfo> info) {
    // A title that the player has made no progress towards has no mission to show.
    if (!info) return;
    m_sMissionDetailWindow.GetObject<MissionDetailWindow>()->Init(std::move(info),
                                                                  {this, &QuestListWindow::OnOpenSideQuest});
}

// Called back from the mission detail window. The tabs are set by hand because no tab was pressed,
// and the chapter is passed on before InitList fills the side list.
void QuestListWindow::OnOpenSideQuest(int chapter) {
    m_eNowTabKind = ETabKind::eSIDE;
    for (const Handle<QuestListTab>& tab : m_asTab) tab->Init(true, tab->Kind() == m_eNowTabKind);
    m_sNormalList->HotChapter(chapter);
    InitList();
}

void QuestListWindow::OnOrderListWindow() {
    m_sOrderListWindow.GetObject<QuestOrderListWindow>()->Init(
        List<Ref<QuestDetail>>(GameStateManager::Instance()->sQuestStatusList),
        {this, &QuestListWindow::OnCloseOrderList}, false, true);
}

void QuestListWindow::OnCloseOrderList(List<Ref<QuestDetail>> update) {
    // An empty list means that no order changed, so nothing is rebuilt.
    if (update.empty()) return;
    UpdateSummary();
    UpdateList();
    for (const Ref<QuestDetail>& quest : update) m_sDetail->RemoveDetail(quest->DF);
}

// Goes back one level per call. Opened from the free tab through OnDispEvent, a chosen event
// closes to the chooser, the chooser to the free tab, and that tab to the base class, which closes
// the window. A visit to the shop skips the first step and closes from the event page directly.
void QuestListWindow::OnClose() {
    if (m_eNowTabKind == ETabKind::eEVENT && !m_bGotoShop) {
        SystemSound::Play(SystemSound::kClose);
        m_eNowTabKind = ETabKind::eEVENT_SELECT;
        return InitList();
    }
    if (m_eNowTabKind == ETabKind::eEVENT_SELECT) {
        SystemSound::Play(SystemSound::kClose);
        if (m_bEventOnly) return OnCloseEnd();
        m_eNowTabKind = m_ePrevTabKind;
        for (const Handle<QuestListTab>& tab : m_asTab) tab->Init(true, tab->Kind() == m_eNowTabKind);
        return InitList();
    }
    QuestWindowBase::OnClose();
}

void QuestListWindow::OnDispEvent() {
    // The page changes only when the reply arrives without an error. The tab to return to is noted
    // at that moment too, so a tab switched while waiting is the one restored.
    NetworkManager::BannerInfo(BannerCategory::EVENT, {this, [this](Ref<BannerInfoResponse> res) {
                                                           if (res->ERR != 0) return;
                                                           m_ePrevTabKind = m_eNowTabKind;
                                                           m_eNowTabKind = ETabKind::eEVENT_SELECT;
                                                           m_sBannerInfo = res->API;
                                                           InitList();
                                                       }});
}

void QuestListWindow::OpenAcheive(int df, bool complete) {
    const Handle<QuestAcheiveWindow> window = m_sAcheiveWindow.GetObject<QuestAcheiveWindow>();
    // A result window already on screen is left alone, so a second call neither restarts it nor
    // repeats the sound.
    if (!window || window->IsShowing()) return;
    SystemSound::Play(eSoundID::system_005);
    complete ? window->InitComplete(df, nullptr) : window->Init(df, nullptr);
}

void QuestListWindow::OnSelectEvent(int eventID) {
    // Set before InitList, since GetQuestList filters the event's quests by this number.
    m_iEventID = eventID;
    m_eNowTabKind = ETabKind::eEVENT;
    SystemSound::Play(SystemSound::kSwitch);
    InitList();
}

void QuestListWindow::OnCloseEnd() {
    // The caller gets the results before the base class finishes the close. The first flag tells
    // whether the present count was updated at all, so a count of 0 can be told from no update.
    if (m_sOnExitEvent) m_sOnExitEvent(m_bUpdatePresent, m_iPresentNum, m_bGotoShop);
    QuestWindowBase::OnCloseEnd();
}

void QuestListWindow::OnUpdateDetail(Ref<QuestDetail>) {
    // Comes first so that the order count and the detail window work from the new states; the
    // lists and badges are then read again from the game state.
    UpdateSummary();
    UpdateList();
    UpdateBadge();
    UpdateMissionBadge();
}

void QuestListWindow::OnUpdatePresentNum(int num) {
    m_bUpdatePresent = true;
    m_iPresentNum = num;
}

void QuestListWindow::OnUpdateMission(List<Ref<DegreeMissionInfo>> list) {
    // Only stored here; it reaches the lists with the next InitList or, on the story tab, the next
    // UpdateList.
    m_asMissionDegreeList = std::move(list);
}

void QuestListWindow::OnGotoShop() {
    // Must be set before OnClose, which would otherwise return from an event page to the chooser,
    // and it also tells the exit callback where the player is going.
    m_bGotoShop = true;
    OnClose();
}
