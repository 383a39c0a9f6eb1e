/*
 * Runs the rankings screen from its first request until its object is destroyed. Init starts a
 * routine that fetches the summary and then the friend list, picks the first kind with a cycle and
 * loads the board, whose callback fills the panel around it. Kind, cycle and page are shared by
 * the handlers: the newest cycle is page -1, and paging moves cycle and page in opposite
 * directions, so their sum stays the same within a kind. The board and the reward window report
 * back through callbacks, which switch the panels and the title. Close only starts the out
 * animation; OnDismissEnd destroys the object afterwards.
 */
#include "game/social/ranking_ui_manager.h"

#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/system/web_view_window.h"
#include "game/core/util/game_define.h"
#include "game/hud/game_ui_common.h"
#include "game/net/api/network_manager.h"
#include "game/social/player_detail_manager.h"
#include "game/social/ranking_board.h"
#include "game/social/ranking_reward_ui.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_page_grid.h"

COMPONENT(RankingTypeTab, TabItemBase, FIELDS(m_eKind, m_goRoot))
COMPONENT(RankingUILatest, Component, FIELDS(m_goRoot, m_goOpenRoot, m_goCountRoot, m_scrTermLabel, m_scrLastUpdate))
COMPONENT(RankingUIPast, Component, FIELDS(m_goRoot, m_goArrow, m_scrPageUI))
COMPONENT(RankingTitle, Component, FIELDS(m_scrWindowAnim, m_scrTitleLabel))
COMPONENT(RankingUIManager, Component,
          FIELDS(m_scrCharaDetailPrefab, m_scrWindowAnim, m_goRoot, m_scrLatest, m_scrPast, m_scrBoard, m_scrRewardUI,
                 m_scrTabList, m_goRankingRoot, m_scrTitleUI, m_scrPastBtn, m_goEmpty),
          METHODS(OnClickedPast, OnClickedRule, OnClickedReward, OnClickedBack, OnPageNext, OnPagePrev, OnChangeTab,
                  OnDismissEnd))

using Ranking::ePageArrow;
using Ranking::eRankingState;
using Ranking::eRankingType;

namespace {

constexpr const char* kTitle = "ランキング";
// Every kind opens the first page of its rules.
constexpr const char* kRulePage = "01";

}  // namespace

// --- Tabs, panels and the title

void RankingTypeTab::SetActive(bool active) {
    (m_goRoot ? m_goRoot : Object())->SetActive(active);
}

// Each of the three parts is optional, and a tab without one of them just skips it.
void RankingTypeTab::SetEnable(bool enable) {
    if (const Handle<Button> button = Get<Button>()) button->SetEnabled(enable);
    // The global qualifier is needed because the tab's own Toggle() hides the type of that name.
    if (const Handle<::Toggle> toggle = Toggle()) toggle->SetEnabled(enable);
    if (const Handle<ToggledObjects> objects = Get<ToggledObjects>()) objects->SetEnabled(enable);
}

// Month and day go in as plain numbers, while hour and minute are padded to two digits first,
// because the date pattern has no padding of its own.
std::string RankingUILatest::FormatDate(const Text& text) {
    const std::optional<DateTime> date = DateTime::Parse(text);
    if (!date) return "";
    return Format::Composite(st_strDateFormat, date->Month(), date->Day(), fmt::format("{:02}", date->Hour()),
                             fmt::format("{:02}", date->Minute()));
}

// Hides both roots first and then shows at most one: the count root while a cycle is being
// counted, the open root for any other state. Without a description both stay hidden and the
// labels are emptied.
void RankingUILatest::Init(const Ref<RankingMngInfo>& clsInfo) {
    m_goOpenRoot->SetActive(false);
    m_goCountRoot->SetActive(false);
    if (!clsInfo) {
        m_scrTermLabel->text.clear();
        m_scrLastUpdate->text.clear();
        return;
    }
    if (clsInfo->STATE == eRankingState::Count) {
        m_goCountRoot->SetActive(true);
        return;
    }
    const std::string end = FormatDate(clsInfo->END_DT);
    // A running cycle tells when it was last counted; any other has been counted at its end.
    const std::string update = clsInfo->STATE == eRankingState::Opening ? FormatDate(clsInfo->LAST_UPDATE_DT) : end;
    // An unreadable date empties the whole label, so the caption is not left standing without a
    // value.
    m_scrTermLabel->text = end.empty() ? "" : "シーズン終了　" + end;
    m_scrLastUpdate->text = update.empty() ? "" : "最終更新時間　" + update;
    m_goOpenRoot->SetActive(true);
}

// Without a description the page display and arrows stay as they were. Pages run from 0 to
// iPageMax - 1: with three pages, page 0 hides Prev, page 1 shows both arrows and page 2 hides
// Next.
void RankingUIPast::Init(const Ref<RankingMngInfo>& clsInfo, int iPageNow, int iPageMax) {
    if (!clsInfo) return;
    m_scrPageUI->Init(iPageMax);
    m_scrPageUI->Change(iPageNow);
    // PageChange takes its step as given, so hiding the arrows at both ends is what keeps the page
    // in range.
    m_goArrow[static_cast<int>(ePageArrow::Prev)]->SetActive(iPageNow > 0);
    m_goArrow[static_cast<int>(ePageArrow::Next)]->SetActive(iPageNow < iPageMax - 1);
}

void RankingTitle::Init() {
    if (m_scrWindowAnim) m_scrWindowAnim->PlayForceInAnimation();
}

void RankingTitle::SetTitle(const std::string& text) {
    m_scrTitleLabel->text = text;
}

void RankingTitle::Close() {
    if (m_scrWindowAnim) m_scrWindowAnim->PlayOutAnimation();
}

// --- The screen

std::string RankingUIManager::RankTypeName(eRankingType type) {
    switch (type) {
        case eRankingType::MonthlyContribute: return "アカデミーPT";
        case eRankingType::MonthlyAlchemist: return "錬金術士";
        case eRankingType::AdventBattle: return "降臨バトル";
        case eRankingType::Event: return "イベント";
        default: return "";
    }
}

// Returns only the beginning of the page name; OnClickedRule puts the web address before it and
// the page number after it, so Event gives alchemy_pt_ranking_rure_01. Three kinds share one set
// of rules.
std::string RankingUIManager::RuleURLName(eRankingType type) {
    switch (type) {
        case eRankingType::MonthlyContribute: return "academy_pt_ranking_rure_";
        case eRankingType::MonthlyAlchemist:
        case eRankingType::AdventBattle:
        case eRankingType::Event: return "alchemy_pt_ranking_rure_";
        default: return "";
    }
}

void RankingUIManager::OnWake() {
    s_scrInstance = this;
    // The end method is given by name, so renaming OnDismissEnd means changing this string as
    // well.
    m_scrWindowAnim->SetOnEndMethod(Object(), "OnDismissEnd");
    m_goRoot->SetActive(false);
}

// The profile window lies in the common interface, outside the screen.
void RankingUIManager::OnDestroy() {
    // Cleared only if it still points here, since a newer screen may have put itself in this place
    // in its own OnWake.
    if (s_scrInstance.Get() == this) s_scrInstance = nullptr;
    if (m_scrDetailWindow) Destroy(m_scrDetailWindow->Object());
}

void RankingUIManager::Init() {
    // IsButtonOK refuses input while this is false; it becomes true when the first board has
    // loaded or when there is nothing to show.
    m_bInitialized = false;
    m_scrPast->SetActive(false);
    m_scrLatest->SetActive(false);
    m_scrRewardUI->SetActive(false);
    RankingRoutineHost(this)->StartRoutine(Start());
}

// Runs the two requests one after the other and shows the screen only when both have been
// answered. Each request's state is a shared object that the answer's callback also holds, so the
// routine can poll it frame by frame.
Routine RankingUIManager::Start() {
    const auto summary = MakeRef<RankingFetch<RankingInfoList>>();
    summary->waiting = true;
    NetworkManager::RankingSummary({this,
                                    [this, summary](Ref<RankingSummaryResponse> res) {
                                        summary->waiting = false;
                                        // Leaves the data null, which ends the routine at the
                                        // check after the wait. An answer without a body is
                                        // different: it counts as an empty list, and the screen
                                        // opens with the empty notice.
                                        if (res->ERR != 0) return Close();
                                        summary->data = res->API ? res->API : MakeRef<RankingInfoList>();
                                        m_clsLatestInfoList.AddRange(summary->data->LIST);
                                    }},
                                   true, true);
    while (summary->waiting) co_await NextFrame{};
    if (!summary->data) co_return;

    const auto friends = MakeRef<RankingFetch<FriendList>>();
    friends->waiting = true;
    // The answer is neither read nor checked for an error here; the routine only waits until the
    // request is over.
    NetworkManager::FriendList({this, [friends](Ref<FriendInfoResponse>) { friends->waiting = false; }});
    while (friends->waiting) co_await NextFrame{};

    m_goRoot->SetActive(true);
    // Must come before DispLatestRanking, which loads the kind that InitTab has chosen.
    InitTab();
    DispLatestRanking();
    m_scrWindowAnim->PlayForceInAnimation();
    SystemSound::Play(SystemSound::kOpen);
    m_scrTitleUI->Init();
}

// Shows the tabs that have a cycle and selects the first of them. If the first tab has none and
// the second is at cycle 3, the second is selected. The flag stays true when no tab qualifies, so
// it also decides whether the empty notice appears.
void RankingUIManager::InitTab() {
    bool first = true;
    for (const Handle<RankingTypeTab>& tab : m_scrTabList) {
        const bool available = GetCycle(tab->Kind(), m_iPageNow) > 0;
        tab->SetActive(available);
        tab->Init(available, available && first);
        if (available && first) {
            m_eRankingType = tab->Kind();
            first = false;
        }
    }
    // Nothing is running: the screen says so and only offers the way back.
    m_goEmpty->SetActive(first);
    if (first) {
        // The back button goes through IsButtonOK too, so it would be refused on the empty screen
        // without this.
        m_bInitialized = true;
        m_goRankingRoot->SetActive(false);
        SetTitle(kTitle);
    }
}

// Tabs follow the page as well as the kind: a kind whose newest cycle is 2 has a tab on the latest
// page and on page 0, but loses it on page 1, where its cycle would be 0.
void RankingUIManager::UpdateTabObj() {
    for (const Handle<RankingTypeTab>& tab : m_scrTabList) {
        const int cycle = GetCycle(tab->Kind(), m_iPageNow);
        tab->SetActive(cycle > 0);
        if (cycle < 1) tab->SetEnable(true);
        tab->Init(cycle > 0, tab->Kind() == m_eRankingType);
    }
}

// Takes the highest cycle listed for the kind, so order and duplicates in the list do not matter,
// and counts back from it. With 5 as the newest, page -1 gives 5, page 0 gives 4 and page 4 gives
// 0. A result below 1 means there is no such cycle, which is also what an unlisted kind gets from
// page -1 on.
int RankingUIManager::GetCycle(eRankingType eRanking, int iPage) const {
    int newest = 0;
    for (const Ref<RankingMngInfo>& info : m_clsLatestInfoList)
        if (info && info->TYPE == eRanking) newest = std::max(newest, info->CYC);
    return newest - iPage - 1;
}

int RankingUIManager::GetPageMax(eRankingType eRanking) const {
    // Page -1 yields the newest cycle, and every cycle before it is a past page: newest 4 gives
    // three pages, newest 10 gives nine, cut to six.
    return std::min(sr_iPageMax, GetCycle(eRanking, -1) - 1);
}

Ref<RankingMngInfo> RankingUIManager::GetRankingMngInfo(eRankingType eRanking, int iCycle) const {
    return m_clsLatestInfoList.Find(
        [&](const Ref<RankingMngInfo>& info) { return info && info->IsMatch(eRanking, iCycle); });
}

// The common gate for the buttons: refuses while the screen is loading or closing or while a
// request runs. The flags add a refusal while the past panel or the reward window is open.
bool RankingUIManager::IsButtonOK(bool bCheckPast, bool bCheckReward) const {
    if (!m_bInitialized || m_bDismissNow || NetworkManager::IsExec()) return false;
    if (bCheckPast && m_scrPast->IsActive()) return false;
    if (bCheckReward && m_scrRewardUI->IsActive()) return false;
    return true;
}

void RankingUIManager::OnChangeTab(eRankingType eRanking) {
    // A change keeps the current page, so a kind that does not reach back that far is ignored. On
    // page 2 a kind needs at least cycle 4 as its newest.
    if (eRanking == m_eRankingType || GetCycle(eRanking, m_iPageNow) <= 0) return;
    SystemSound::Play(SystemSound::kSwitch);
    m_eRankingType = eRanking;
    if (m_scrPast->IsActive())
        DispPastRanking(GetCycle(eRanking, m_iPageNow), m_iPageNow);
    else
        DispLatestRanking();
}

void RankingUIManager::DispLatestRanking() {
    // Set before GetCycle, which reads the page and returns the newest cycle only for -1.
    m_iPageNow = -1;
    m_iCycle = GetCycle(m_eRankingType, m_iPageNow);
    m_scrPast->SetActive(false);
    m_scrBoard->Init(m_eRankingType, m_iCycle, {this, &RankingUIManager::OnBoardUpdateLatest});
    UpdateTabObj();
}

void RankingUIManager::OnBoardUpdateLatest() {
    m_scrLatest->Init(m_scrBoard->GetInfo());
    m_scrLatest->SetActive(true);
    m_goRankingRoot->SetActive(true);
    m_bInitialized = true;
    SetTitle(kTitle);
    // Page 0 exists only from the second cycle on, the same limit that OnClickedPast checks
    // through m_iCycle.
    m_scrPastBtn->interactable = GetCycle(m_eRankingType, m_iPageNow + 1) > 0;
}

void RankingUIManager::OnClickedPast() {
    if (!IsButtonOK(false, true) || m_iCycle <= 1) return;
    DispPastRanking(m_iCycle - 1, 0);
    SystemSound::Play(SystemSound::kDecide);
}

// The caller must pass a cycle and page that belong together, as GetCycle would pair them; nothing
// is derived here. The past panel appears later, when the board calls back.
void RankingUIManager::DispPastRanking(int iCycle, int iPage) {
    m_iCycle = iCycle;
    m_iPageNow = iPage;
    m_scrLatest->SetActive(false);
    m_scrBoard->Init(m_eRankingType, iCycle, {this, &RankingUIManager::OnBoardUpdatePast});
    UpdateTabObj();
}

void RankingUIManager::OnBoardUpdatePast() {
    m_scrPast->Init(m_scrBoard->GetInfo(), m_iPageNow, GetPageMax(m_eRankingType));
    m_scrPast->SetActive(true);
    m_goRankingRoot->SetActive(true);
    // Page 0 is one cycle back, so the title counts from 1.
    SetTitle(fmt::format("{}回前のランキング", m_iPageNow + 1));
    UpdateTabObj();
}

// A step forward in pages is a step back in time: with 5 as the newest, going from page 0 to page
// 1 leads from cycle 4 to cycle 3.
void RankingUIManager::PageChange(int iAdd) {
    if (!IsButtonOK(false, true)) return;
    SystemSound::Play(eSoundID::menu_016);
    DispPastRanking(m_iCycle - iAdd, m_iPageNow + iAdd);
}

void RankingUIManager::OnClickedRule() {
    if (!IsButtonOK(true, true)) return;
    WebViewWindow::Create()->Init(GameDefine::sWEB_URL + RuleURLName(m_eRankingType) + kRulePage);
    SystemSound::Play(SystemSound::kDecide);
}

void RankingUIManager::OnClickedReward() {
    if (!IsButtonOK(false, true) || m_iCycle <= 0) return;
    m_scrRewardUI->Init(m_eRankingType, m_iCycle, {this, &RankingUIManager::OnRewardUIActive});
    SystemSound::Play(SystemSound::kDecide);
}

// Runs as the reward window's callback rather than on the tap, so the ranking is not hidden before
// the window reports.
void RankingUIManager::OnRewardUIActive() {
    m_goRankingRoot->SetActive(false);
    SetTitle(RankTypeName(m_eRankingType) + "ランキング報酬");
}

void RankingUIManager::OnRewardUIDismissEnd() {
    m_goRankingRoot->SetActive(true);
    SetTitle(kTitle);
}

// Goes back one level at a time: from a past cycle to the latest, from the rewards to the ranking,
// and otherwise out of the screen.
void RankingUIManager::OnClickedBack() {
    if (!IsButtonOK(false, false)) return;
    SystemSound::Play(SystemSound::kClose);
    if (m_scrPast->IsActive())
        DispLatestRanking();
    else if (!m_scrRewardUI->IsActive())
        Close();
    else
        m_scrRewardUI->Close({this, &RankingUIManager::OnRewardUIDismissEnd});
}

void RankingUIManager::Close() {
    m_scrWindowAnim->PlayOutAnimation();
    m_scrTitleUI->Close();
    SystemSound::Play(SystemSound::kClose);
    m_bDismissNow = true;
}

// Acts only after Close has set the flag, so an animation end that belongs to no closing does not
// destroy the screen.
void RankingUIManager::OnDismissEnd() {
    if (!m_bDismissNow) return;
    m_bDismissNow = false;
    Destroy(Object());
}

void RankingUIManager::SetTitle(const std::string& text) {
    m_scrTitleUI->SetTitle(text);
}

// Created at the first profile and then reused. It hangs under the common interface object, so
// OnDestroy has to remove it separately.
Handle<PlayerDetailManager> RankingUIManager::DetailWindow() {
    if (!m_scrDetailWindow) m_scrDetailWindow = PlayerDetailManager::Create(Game_UI_Common::Instance()->Object());
    return m_scrDetailWindow;
}

// Opens one profile at a time. The flag is set before the request goes out, so a second tap during
// the wait does nothing, and each failed answer clears it again through OnDetailClosed. Advent
// battles show a party and take their own route; otherwise the player's own entry and another
// player's use different requests.
void RankingUIManager::ShowPlayerDetail(int64_t lUserId) {
    if (m_bDetailWindow) return;
    SystemSound::Play(SystemSound::kPress);
    m_bDetailWindow = true;
    if (m_eRankingType == eRankingType::AdventBattle) {
        StartRoutine(ShowAdbentBattleProfile(lUserId));
        return;
    }
    if (lUserId == GameStateManager::Instance()->iUserID) {
        NetworkManager::GetMyProfile({this, [this](Ref<ProfileInfoResponse> res) {
                                          if (res->ERR != 0 || !res->API) return OnDetailClosed();
                                          DetailWindow()->Init(res->API, {this, &RankingUIManager::OnDetailClosed});
                                      }});
        return;
    }
    NetworkManager::FriendProfile(lUserId, {this, [this](Ref<FriendProfileResponse> res) {
                                                if (res->ERR != 0 || !res->API) return OnDetailClosed();
                                                // This close callback receives two numbers that are
                                                // not needed, hence the lambda around
                                                // OnDetailClosed.
                                                DetailWindow()->Init(res->API,
                                                                     {this, [this](int, int) { OnDetailClosed(); }});
                                            }});
}

// Fetches up to two answers in turn: the player's own profile if the entry is their own, then the
// party used in the battle. For another player the first step is skipped and the window gets a
// null profile beside the party. Either failure releases the flag and opens nothing.
Routine RankingUIManager::ShowAdbentBattleProfile(int64_t lUserId) {
    const auto own = MakeRef<RankingFetch<PlayerInfo>>();
    if (lUserId == GameStateManager::Instance()->iUserID) {
        own->waiting = true;
        NetworkManager::GetMyProfile({this, [own](Ref<ProfileInfoResponse> res) {
                                          own->waiting = false;
                                          if (res->ERR == 0) own->data = res->API;
                                      }});
        while (own->waiting) co_await NextFrame{};
        if (!own->data) {
            OnDetailClosed();
            co_return;
        }
    }
    const auto party = MakeRef<RankingFetch<RankingPartyInfoData>>();
    party->waiting = true;
    const Ref<RankingMngInfo> info = m_scrBoard->GetInfo();
    // The factor comes from the cycle shown on the board and is 0 when the board has no
    // description.
    NetworkManager::RankingPartyInfoShow(lUserId, info ? info->FACTOR : 0,
                                         {this,
                                          [party](Ref<RankingPartyInfoShowResponse> res) {
                                              party->waiting = false;
                                              if (res->ERR == 0) party->data = res->API;
                                          }},
                                         true, true);
    while (party->waiting) co_await NextFrame{};
    if (!party->data) {
        OnDetailClosed();
        co_return;
    }
    DetailWindow()->Init(party->data, own->data, {this, [this](int, int) { OnDetailClosed(); }});
}
