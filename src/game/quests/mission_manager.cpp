/*
 * Runs the mission window from fetching to closing. Init hides the content and starts a routine
 * that loads the daily missions, then the titles, and only then fills the list and shows it. Tabs
 * and the filter dialog both end in SetMode, which hands the current mode's list to
 * MissionBarList; that list fills each MissionBar through InitItem. One flag, m_bNetWork, marks a
 * pending request and blocks tab changes and closing meanwhile. Closing plays the tween in
 * reverse, and its end calls the owner back and destroys the window.
 */
#include "game/quests/mission_manager.h"

#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar_list.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/api/network_manager.h"
#include "game/quests/missions/degree_icon.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(MissionDifficultyMark, Component, FIELDS(m_goOnMark))
COMPONENT(MissionDifficultyMarkList, Component, FIELDS(m_scrMarkList))
COMPONENT(MissionBar, Component,
          FIELDS(m_scrLabelAry, m_scrProgressBar, m_goDailyActiveAry, m_goDegreeActiveAry, m_trDegreeMarkRoot,
                 m_scrDifficultyMark, m_scrItemBarList, m_goAchieveIcon, m_trDetailRoot))
COMPONENT(MissionBarList, UIWrapListBase)
COMPONENT(MissionManager, Component,
          FIELDS(m_goActiveRoot, m_scrTween, m_scrBarList, m_scrToggleAry, m_scrFilterLabel, m_goFilerObj, m_scrScroll,
                 m_scrBadgeNum, m_scrBadgeNum_Ev, m_scrRestTime),
          METHODS(OnDaily, OnDegree, OnEvent, OnClose, OnFilter))

namespace {

using Mission::eMode;

// Indexed by eMode, so the order must stay Daily, Degree, Event. Only titles offer more than the
// "all" filter.
const List<EFilterKind> sr_eFilterListAry[] = {
    {EFilterKind::eALL},
    {EFilterKind::eALL, EFilterKind::eMISSION_ACHIEVE, EFilterKind::eMISSION_NOTACHIEVE,
     EFilterKind::eMISSION_SUBJUGATION, EFilterKind::eMISSION_ALTER, EFilterKind::eMISSION_EXPLORE,
     EFilterKind::eMISSION_OTHER},
    {EFilterKind::eALL},
};

std::string RestText(DateTime until) {
    // Counts from the server's time, so a wrong device clock doesn't change the text.
    return "あと" + Util::GetTimeSpanString(until - GameStateManager::Instance()->sServerTime());
}

}  // namespace

// --- Step marks

void MissionDifficultyMark::SetOnOff(bool on) {
    if (m_goOnMark) m_goOnMark->SetActive(on);
}

void MissionDifficultyMarkList::SetStep(int iDifficult, int iStepMax) {
    // With 8 marks, iDifficult 2 and iStepMax 5, marks 0 and 1 are lit, 0 to 4 are visible and 5
    // to 7 are hidden. Steps beyond the number of marks are not drawn.
    for (int i = 0; i < m_scrMarkList.Count(); ++i) {
        if (!m_scrMarkList[i]) continue;
        m_scrMarkList[i]->SetOnOff(i < iDifficult);
        m_scrMarkList[i]->SetActive(i < iStepMax);
    }
}

// --- A bar

void MissionBar::SetLabelText(eLabel kind, std::string text) {
    // A label that the template leaves out or empty is skipped, so callers may set every kind
    // without checking.
    const int index = static_cast<int>(kind);
    if (m_scrLabelAry.HasIndex(index) && m_scrLabelAry[index]) m_scrLabelAry[index]->text = std::move(text);
}

void MissionBar::Init(const Ref<DailyMissionInfo::Info>& info) {
    // A bar that showed a title before still holds its icon. Clearing the handle lets the title
    // overload create a new one later.
    if (m_scrDegreeIcon) Destroy(m_scrDegreeIcon->Object());
    m_scrDegreeIcon = nullptr;
    SetLabelText(eLabel::RestTime, RestText(DateTime::Parse(info->DLN).value_or(DateTime())));
    SetLabelText(eLabel::Title, info->NAME);
    SetLabelText(eLabel::Detail, info->DESC);
    SetLabelText(eLabel::Progress, std::to_string(info->NOW) + "/" + std::to_string(info->BDR));
    // 3 of 10 gives 0.3. A border of 0 gives an empty bar instead of a division by zero.
    m_scrProgressBar->SetValue(info->BDR > 0 ? static_cast<float>(info->NOW) / static_cast<float>(info->BDR) : 0);
    if (m_goAchieveIcon) m_goAchieveIcon->SetActive(info->NOW == info->BDR);
    m_scrItemBarList->MakeObject(info->RWD_ITM, info->RWD_WTH);
    // The reward rows exist only after MakeObject, so they are made selectable and tied to
    // OnRewardDetail here, over the rows in use.
    for (int i = 0; i < m_scrItemBarList->UseCount(); ++i) {
        m_scrItemBarList->Get(i)->SetEnableSelect(true);
        m_scrItemBarList->Get(i)->InitDetailEvent({this, &MissionBar::OnRewardDetail});
    }
    // The two groups of objects are switched in opposite ways by the two Init overloads, so a bar
    // can change from one kind of mission to the other.
    for (const Handle<SceneObject>& go : m_goDailyActiveAry) go->SetActive(true);
    for (const Handle<SceneObject>& go : m_goDegreeActiveAry) go->SetActive(false);
}

void MissionBar::Init(const Ref<DegreeMissionInfo>& info) {
    // The icon is kept when the bar goes from one title to another, and only its content is set
    // anew.
    if (!m_scrDegreeIcon) m_scrDegreeIcon = DegreeIcon::Create(m_trDegreeMarkRoot);
    // The row of the title's next step. Where it is missing, name and description come from the
    // server's entry, the icon gets an empty row and the rest is still filled.
    const Ref<MasterDegreeInfo> row = MasterData::Degree ? MasterData::Degree->Find(info->DF, info->NXT) : nullptr;
    m_scrDegreeIcon->Init(row);
    // Lights the steps reached, out of all the steps that the master data knows for this title.
    // Without the table the maximum is 0 and no mark is visible.
    m_scrDifficultyMark->SetStep(info->NOW, MasterData::Degree ? MasterData::Degree->GetMaxStep(info->DF) : 0);
    SetLabelText(eLabel::Title, row ? row->NAME : info->NAME);
    SetLabelText(eLabel::Detail, row ? row->DESC : info->DESC);
    SetLabelText(eLabel::Progress, std::to_string(info->CNT) + "/" + std::to_string(info->BDR));
    // An achieved title shows a full bar whatever its counters say. Otherwise a border below 1
    // means that CMP is read as a percentage, so 45 gives 0.45; with a border, 30 of 40 gives
    // 0.75, and a count above the border stops at 1.
    float progress = 1;
    if (!info->IsAchieve())
        progress = info->BDR < 1
                       ? info->CMP / 100.0f
                       : std::clamp(static_cast<float>(info->CNT) / static_cast<float>(info->BDR), 0.0f, 1.0f);
    m_scrProgressBar->SetValue(progress);
    if (m_goAchieveIcon) m_goAchieveIcon->SetActive(info->IsAchieve());
    m_scrItemBarList->MakeObject(info->RWD_ITM, info->RWD_WTH);
    for (const Handle<SceneObject>& go : m_goDailyActiveAry) go->SetActive(false);
    for (const Handle<SceneObject>& go : m_goDegreeActiveAry) go->SetActive(true);
}

void MissionBar::OnRewardDetail(Handle<ItemBar> row) {
    // A row with an item number of 1 or more is an item and opens the item window. Any other row
    // is looked up as wealth and shown in a plain dialog, or not at all if the table has no such
    // entry.
    if (row->ItemDF() >= 1) {
        ItemDetailWindow::Create(m_trDetailRoot)->Init(row->ItemDF(), 1, row->ItemQuality(), row->ItemSpecialSkill());
        return;
    }
    const Ref<MasterWealth> wealth =
        MasterData::Wealth ? MasterData::Wealth->Find(static_cast<int>(row->Wealth())) : nullptr;
    if (wealth) DialogCommon::CreateDialog(wealth->NAME, wealth->DESC, nullptr);
}

// --- The list

void MissionBarList::OnWake() {
    // The prefab is the pattern for the rows, so it must not be visible as a row itself.
    if (m_goPrefab) m_goPrefab->SetActive(false);
}

void MissionBarList::Show(eMode mode, int count) {
    Object()->SetActive(true);
    // Mode and count are set before CreateList, since InitItem picks its source list by m_eMode.
    m_eMode = mode;
    m_iItemNum = count;
    CreateList();
}

void MissionBarList::Init(List<Ref<DailyMissionInfo::Info>> list) {
    // Stored before Show, which takes its row count from the member. The list of the other mode
    // stays as it was, unused until its own Init.
    m_clsDailyList = std::move(list);
    Show(eMode::Daily, m_clsDailyList.Count());
}

void MissionBarList::Init(List<Ref<DegreeMissionInfo>> list) {
    m_clsDegreeList = std::move(list);
    Show(eMode::Degree, m_clsDegreeList.Count());
}

void MissionBarList::Init() {
    // Event mode has no list behind it, so it shows zero rows.
    Show(eMode::Event, 0);
}

void MissionBarList::InitItem(int index, Handle<SceneObject> target) {
    if (const Handle<MissionBar> bar = target->Get<MissionBar>()) {
        // An index outside the current list leaves the bar's content untouched. Checking the mode
        // as well keeps a stale list of the other kind from being drawn.
        if (m_eMode == eMode::Daily && m_clsDailyList.HasIndex(index)) bar->Init(m_clsDailyList[index]);
        if (m_eMode == eMode::Degree && m_clsDegreeList.HasIndex(index)) bar->Init(m_clsDegreeList[index]);
    }
    // Pads the index to three digits, so row 7 is named "007".
    target->SetName(fmt::format("{:03}", index));
}

// --- The window

Handle<MissionManager> MissionManager::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<MissionManager>(Resources::LoadTemplate("UI/UI_Quest/UI_QuestMission_Wid"), root,
                                                       false, false, false);
}

void MissionManager::OnWake() {
    m_scrBadgeNum->Object()->SetActive(false);
    m_goFilerObj->SetActive(false);
    // The entries follow the order of eMode, because the other methods index this array with the
    // mode. Each mode has its own keys, so a filter chosen for titles doesn't affect the daily
    // tab.
    m_clsSortAry = {{.strSortKey = "MDa_SORT", .strFilterKey = "MDa_FILTER", .strOrderKey = "MDa_ORDER"},
                    {.strSortKey = "MDe_SORT", .strFilterKey = "MDe_FILTER", .strOrderKey = "MDe_ORDER"},
                    {.strSortKey = "ME_SORT", .strFilterKey = "ME_FILTER", .strOrderKey = "ME_ORDER"}};
    // Taken by reference, so that the loaded values land in the array and not in a copy.
    for (Sort& sort : m_clsSortAry) {
        sort.eSort = static_cast<ESortKind>(Preferences::GetInt(sort.strSortKey));
        sort.eFilter = static_cast<EFilterKind>(Preferences::GetInt(sort.strFilterKey));
        sort.eOrder = static_cast<EOrder>(Preferences::GetInt(sort.strOrderKey));
    }
}

void MissionManager::Init(eMode defaultMode, Callback<> acOnClose) {
    m_acOnClose = std::move(acOnClose);
    m_eMode = defaultMode;
    m_bClosing = false;
    // Hidden until InitAPI has the data, so the window doesn't appear with an empty or old list.
    m_goActiveRoot->SetActive(false);
    Object()->SetActive(true);
    m_scrBadgeNum->Object()->SetActive(false);
    // Set without notification: the toggles only have to match the starting mode here, and the
    // list is filled later by InitAPI.
    for (int i = 0; i < m_scrToggleAry.Count(); ++i)
        m_scrToggleAry[i]->SetValue(i == static_cast<int>(m_eMode), Notify::No);
    StartRoutine(InitAPI());
    SystemSound::Play(SystemSound::kOpen);
}

Routine MissionManager::InitAPI() {
    // The requests run one after the other because both wait on m_bNetWork. Started together, the
    // first reply would end both waits.
    co_await APIDailyMission();
    co_await APIDegreeMission();
    // Forced, because Init has already set m_eMode to this mode and OnModeTab would otherwise take
    // it for a tap on the open tab.
    OnModeTab(m_eMode, true);
    UpdateBadge();
    UpdateRestTime();
    m_scrTween->ResetOnFinish();
    m_scrTween->ResetTweenForward();
    // Comes last, when list, badge and time are filled.
    m_goActiveRoot->SetActive(true);
}

Routine MissionManager::APIDailyMission() {
    // Raised before the request goes out. Raised afterwards, it would overwrite the result of a
    // reply that came at once, and the wait below would never end.
    m_bNetWork = true;
    const auto onReply = [this](Ref<MissionDailyResponse> res) {
        m_clsDaily = res->API;
        // The reply may carry no daily data; m_clsDaily is then null, and SetMode and UpdateBadge
        // both allow for that.
        if (m_clsDaily) m_clsDaily->Sort();
        m_bNetWork = false;
    };
    NetworkManager::DailyMissionInfo({this, onReply});
    co_await WaitUntil{[this] { return !m_bNetWork; }};
}

Routine MissionManager::APIDegreeMission() {
    m_bNetWork = true;
    const auto onReply = [this](Ref<MissionTitleResponse> res) {
        // Lowered before the error check, so that a failed request also ends the wait. The title
        // lists then keep what they held.
        m_bNetWork = false;
        if (res->ERR != 0) return;
        // Drops null entries, since the comparison below dereferences both sides.
        m_clsDegreeList = res->API.FindAll([](const Ref<DegreeMissionInfo>& mission) { return mission; });
        m_clsDegreeList.Sort([](const auto& a, const auto& b) { return DegreeMissionInfo::Compare(*a, *b) < 0; });
        // Filtering keeps the order, so sorting the full list once is enough and a later filter
        // change needs no new request.
        m_clsDegreeDispList = MakeDegreeDispList(m_clsDegreeList, m_clsSortAry[1].eFilter);
    };
    NetworkManager::TitleMissionInfo({this, onReply});
    co_await WaitUntil{[this] { return !m_bNetWork; }};
}

List<Ref<DegreeMissionInfo>> MissionManager::MakeDegreeDispList(const List<Ref<DegreeMissionInfo>>& list,
                                                                EFilterKind filter) {
    return list.FindAll([filter](const Ref<DegreeMissionInfo>& mission) {
        switch (filter) {
            case EFilterKind::eALL: return true;
            case EFilterKind::eMISSION_ACHIEVE: return mission->IsAchieve();
            case EFilterKind::eMISSION_NOTACHIEVE: return !mission->IsAchieve();
            // The filters map to type numbers 1, 2, 4 and 5, which are not consecutive, so the
            // enum value can't be turned into a type by arithmetic.
            case EFilterKind::eMISSION_SUBJUGATION: return mission->IsType(1);
            case EFilterKind::eMISSION_ALTER: return mission->IsType(2);
            case EFilterKind::eMISSION_EXPLORE: return mission->IsType(4);
            case EFilterKind::eMISSION_OTHER: return mission->IsType(5);
            // Any other value, such as one stored under the key but not offered for titles, keeps
            // no mission at all.
            default: return false;
        }
    });
}

void MissionManager::OnModeTab(eMode eToMode, bool bForce) {
    // Ignores a tap on the open tab and any switch while a request is pending. The force flag
    // lifts only the first condition, so InitAPI calls this after both waits.
    if ((eToMode == m_eMode && !bForce) || m_bNetWork) return;
    m_goFilerObj->SetActive(eToMode == eMode::Degree);
    m_scrFilterLabel->text = SortDefine::GetFilterName(m_clsSortAry[static_cast<int>(eToMode)].eFilter);
    SetMode(eToMode);
    if (m_scrScroll) m_scrScroll->ResetPosition();
    SystemSound::Play(SystemSound::kSwitch);
    // The toggle at index 2 is the one that Init pairs with eMode::Event. It is hidden on every
    // switch, including the first one from InitAPI.
    if (m_scrToggleAry.HasIndex(2)) m_scrToggleAry[2]->Object()->SetActive(false);
}

void MissionManager::SetMode(eMode eReq) {
    m_eMode = eReq;
    switch (eReq) {
        case eMode::Daily:
            // Without data an empty list is passed rather than calling Init(), because Init()
            // would put the list into event mode.
            m_scrBarList->Init(m_clsDaily ? m_clsDaily->LST : List<Ref<DailyMissionInfo::Info>>());
            break;
        case eMode::Degree: m_scrBarList->Init(m_clsDegreeDispList); break;
        default: m_scrBarList->Init(); break;
    }
}

void MissionManager::OnFilter() {
    // Created on first use and kept. Setup gives it the choices of the current mode each time, as
    // one dialog serves every tab.
    if (!m_scrSFWindow) m_scrSFWindow = SortFilterWindow::Create(Object());
    const int mode = static_cast<int>(m_eMode);
    m_scrSFWindow->Setup(sr_eFilterListAry[mode]);
    const Sort& sort = m_clsSortAry[mode];
    m_scrSFWindow->Init(sort.eSort, sort.eOrder, sort.eFilter, {this, &MissionManager::OnSFEnd});
}

void MissionManager::OnSFEnd(bool) {
    // The dialog's result belongs to the mode that is open now, and is written to that mode's
    // entry and its three keys.
    Sort& sort = m_clsSortAry[static_cast<int>(m_eMode)];
    sort.eSort = m_scrSFWindow->Sort();
    sort.eFilter = m_scrSFWindow->Filter();
    sort.eOrder = m_scrSFWindow->Order();
    Preferences::SetInt(sort.strSortKey, static_cast<int>(sort.eSort));
    Preferences::SetInt(sort.strFilterKey, static_cast<int>(sort.eFilter));
    Preferences::SetInt(sort.strOrderKey, static_cast<int>(sort.eOrder));
    Preferences::Save();
    m_scrFilterLabel->text = SortDefine::GetFilterName(sort.eFilter);
    // Has to come before SetMode, which shows m_clsDegreeDispList as it stands. Only titles have a
    // separate filtered list.
    if (m_eMode == eMode::Degree) m_clsDegreeDispList = MakeDegreeDispList(m_clsDegreeList, sort.eFilter);
    SetMode(m_eMode);
}

void MissionManager::UpdateBadge() {
    const bool daily = m_clsDaily && !m_clsDaily->LST.IsNull();
    // Counts the daily missions that are not complete: with 5 missions and 2 complete the badge
    // reads "3". At 0, or without data, it is hidden.
    const int open =
        daily ? m_clsDaily->LST.FindAll([](const auto& info) { return info && !info->IsComplete(); }).Count() : 0;
    m_scrBadgeNum->text = std::to_string(open);
    m_scrBadgeNum->Object()->SetActive(open > 0);
    m_scrBadgeNum_Ev->text = "0";
    m_scrBadgeNum_Ev->Object()->SetActive(false);
}

std::string MissionManager::RestTimeText() {
    const DateTime now = GameStateManager::Instance()->sServerTime();
    // The start of today plus one day is the next midnight. At 21:30 the difference is 2 hours 30
    // minutes.
    return "あと" + Util::GetTimeSpanString(now.Date() + TimeSpan::FromDays(1) - now);
}

void MissionManager::UpdateRestTime() {
    m_scrRestTime->text = RestTimeText();
}

void MissionManager::OnClose() {
    // Refused while a request is pending and once closing has begun, so the end handler is set and
    // the tween reversed only once.
    if (m_bNetWork || m_bClosing) return;
    m_bClosing = true;
    // Set before the tween is reversed, so the end can't be missed. The window is removed there
    // and not here, which lets the animation play out.
    m_scrTween->SetOnFinish({this, &MissionManager::OnCloseEnd});
    m_scrTween->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
    Util::SetEnableButton(Object(), false);
}

void MissionManager::OnCloseEnd() {
    // The owner is told first, while the window still exists; Destroy comes last.
    if (m_acOnClose) m_acOnClose();
    Util::SetEnableButton(Object(), true);
    Destroy(Object());
}
