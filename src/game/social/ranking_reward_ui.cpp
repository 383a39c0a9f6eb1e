/*
 * Shows the rewards of one ranking, by rank or by score, in a view that slides in and out.
 * RankingRewardUI::Init resets the view and starts Load, which fetches both tables, picks the
 * mode, fills the matching panel and hands the table to the wrap list. From there each row goes to
 * a RankingRewardBar, which shows either its rank bar or its score bar, and both of these draw
 * their rewards through RankingRewardBarBase. A tab change runs Load again on the cached tables.
 * m_eRewardMode links these steps: None means that the fetches may still choose the mode.
 */
#include "game/social/ranking_reward_ui.h"

#include <fmt/format.h>

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/util/ui_define.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/net/api/network_manager.h"
#include "game/party/skill_list_window.h"
#include "game/social/ranking_board.h"
#include "game/social/ranking_response_manager.h"
#include "game/social/ranking_ui_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(RankingRewardTab, TabItemBase, FIELDS(m_eKind))
COMPONENT(RankingRewardUIRank, Component, FIELDS(m_goRoot, m_scrMyStatus))
COMPONENT(RankingRewardUIScore, Component, FIELDS(m_goRoot, m_scrScoreIconAry, m_scrMyScore, m_scrNextScore))
COMPONENT(RankingRewardBarBase, Component, FIELDS(m_scrItemGrid, m_trDialogRoot), METHODS(OnRewardDetail))
COMPONENT(RankingRankRewardBar, RankingRewardBarBase,
          FIELDS(m_scrRankLabel, m_scrScoreLabel, m_scrScoreIcon, m_goMyBase, m_goOtherBase))
COMPONENT(RankingScoreRewardBar, RankingRewardBarBase, FIELDS(m_scrScoreLabel, m_scrStamp, m_scrScoreIcon))
COMPONENT(RankingRewardBar, Component, FIELDS(m_scrRankBar, m_scrScoreBar))
COMPONENT(RankingRewardBarWrapList, UIWrapListBase)
COMPONENT(RankingRewardUI, Component,
          FIELDS(m_goRoot, m_scrTabList, m_scrWindowAnim, m_scrRankUI, m_scrScoreUI, m_scrBarWrapList),
          METHODS(OnChangeTab, OnBringInEnd, OnDismissEnd))

using Ranking::eRankingReward;
using Ranking::eRankingType;
using Ranking::eRewardType;

namespace {

std::string ScoreIcon(eRankingType type) {
    return UIDefine::GetRankingScoreTexPath(static_cast<int>(type), 0);
}

// A band of a single rank, such as 1 to 1, is written with one number; 4 to 10 is written with
// both bounds and a wave between them.
std::string RankText(const RankingRewardInfo& band) {
    if (band.RANK_MIN == band.RANK_MAX) return fmt::format("{}位", UIDefine::GetRankingRankString(band.RANK_MIN));
    return fmt::format("{}位～{}位", UIDefine::GetRankingRankString(band.RANK_MIN),
                       UIDefine::GetRankingRankString(band.RANK_MAX));
}

}  // namespace

// --- Tabs and panels

void RankingRewardTab::SetActive(bool active) {
    Toggle()->Object()->SetActive(active);
}

// The button and the toggled objects are optional parts of a tab, but the toggle itself must
// exist, as it is used without a test.
void RankingRewardTab::SetEnable(bool enable) {
    if (const Handle<Button> button = Get<Button>()) button->SetEnabled(enable);
    Toggle()->SetEnabled(enable);
    if (const Handle<ToggledObjects> objects = Get<ToggledObjects>()) objects->SetEnabled(enable);
}

void RankingRewardUIRank::Init(const Ref<RankingMngInfo>& clsInfo, const Ref<RankingUserData>& clsSelf) {
    // Without an own row the panel is emptied, so a rank from an earlier ranking doesn't stay.
    if (!clsSelf)
        m_scrMyStatus->Clear();
    else
        m_scrMyStatus->Init(clsSelf->RANK, clsSelf->SCORE, ScoreIcon(clsInfo ? clsInfo->TYPE : eRankingType::None));
}

// lNext is the distance still to go, as NextScore gives it, not the threshold itself.
void RankingRewardUIScore::Init(const Ref<RankingMngInfo>& clsInfo, int64_t lScore, int64_t lNext) {
    m_scrMyScore->text = UIDefine::GetRankingScoreString(lScore);
    m_scrNextScore->text = UIDefine::GetRankingScoreString(lNext);
    // The scores are already written by now; without a description only the icons stay as they
    // are, since the kind that picks them is unknown.
    if (!clsInfo) return;
    for (const Handle<Picture>& icon : m_scrScoreIconAry) ShowRankingScoreIcon(icon, ScoreIcon(clsInfo->TYPE));
}

// --- Bars

void RankingRewardBarBase::Initialize() {
    // Both bars' Init methods call this each time, but the rows are made once and then used again.
    // Without this test each refill would add another set to the grid.
    if (!m_scrItemBarAry.empty()) return;
    for (int i = 0; i < RankingUIManager::c_iRewardItemMax; ++i) {
        const Handle<ItemBar> row = ItemBar::Create(m_scrItemGrid->Object());
        row->Object()->SetName(std::to_string(i));
        // Rows start hidden; SetRewardIcon switches on those that have a reward.
        row->Object()->SetActive(false);
        // A row reports only itself when picked. OnRewardDetail finds the reward by the row's
        // position, so this list and m_clsRewards must keep the same order.
        row->InitSelectEvent({this, &RankingRewardBarBase::OnRewardDetail});
        row->SetEnableSelect(true);
        m_scrItemBarAry.Add(row);
    }
}

// Must run before SetRewardIcon, which only ever switches rows on. After a bar with three rewards,
// one with a single reward would otherwise still show the old second and third.
void RankingRewardBarBase::HideRewards() {
    for (const Handle<ItemBar>& row : m_scrItemBarAry) row->Object()->SetActive(false);
}

void RankingRewardBarBase::SetScoreIcon(Handle<Picture> icon, const std::string& path) {
    ShowRankingScoreIcon(icon, path);
}

// Only four rows exist; further rewards are not shown.
void RankingRewardBarBase::SetRewardIcon(const List<Ref<RewardInfo>>& rewards) {
    if (rewards.IsNull()) return;
    m_clsRewards = rewards;
    // Stays in step with rewards, index for index; a null entry is kept as type 0 and not dropped.
    m_eRewardTypeAry =
        rewards.Map([](const Ref<RewardInfo>& reward) { return static_cast<eRewardType>(reward ? reward->TYPE : 0); });
    // Stops at the shorter of the two: six rewards fill four rows, and two rewards leave the last
    // two hidden.
    for (int i = 0; i < rewards.Count() && i < m_scrItemBarAry.Count(); ++i) {
        const Ref<RewardInfo>& reward = rewards[i];
        // A null entry leaves its row hidden, and the ones after it keep their own index, which
        // OnRewardDetail relies on.
        if (!reward) continue;
        const Handle<ItemBar> row = m_scrItemBarAry[i];
        row->Object()->SetActive(true);
        // DF is read according to the type: an item or a character by its id, and in the default
        // case a kind of wealth.
        switch (static_cast<eRewardType>(reward->TYPE)) {
            case eRewardType::Item: row->Init(reward->DF, reward->QTY, reward->TRT, reward->CNT, 0, false, 0); break;
            case eRewardType::Chara: row->InitChara(reward->DF); break;
            default: row->Init(static_cast<EWealthKind>(reward->DF), reward->CNT, true); break;
        }
    }
    // Comes after the loop, once it is settled which rows are on.
    m_scrItemGrid->LayOut();
}

void RankingRewardBarBase::OnRewardDetail(Handle<ItemBar> row) {
    const int index = m_scrItemBarAry.IndexOf(row);
    // Covers a row that is not in this bar, an index beyond the rewards and a null reward, so the
    // reference below always has an object behind it.
    if (index < 0 || !m_clsRewards.HasIndex(index) || !m_clsRewards[index]) return;
    const RewardInfo& reward = *m_clsRewards[index];
    switch (static_cast<eRewardType>(reward.TYPE)) {
        case eRewardType::Chara: {
            const Handle<RankingUIManager> screen = RankingUIManager::Instance();
            if (!screen) return;
            SpawnPrefabData& prefab = screen->CharaDetailPrefab();
            // The parent is filled in only if the prefab has none, and before GetObject is asked
            // for the window.
            if (!prefab.m_trRoot) prefab.m_trRoot = screen->CharaDetailRoot();
            prefab.GetObject<SkillListWindow>()->InitCharaParam(reward.DF, 1);
            return;
        }
        case eRewardType::Wealth: {
            // The master table may be missing, or may lack this id; the dialog then opens with an
            // empty title and text.
            const Ref<MasterWealth> wealth = MasterData::Wealth ? MasterData::Wealth->Find(reward.DF) : nullptr;
            DialogCommon::CreateDialog(wealth ? std::string(wealth->NAME) : "", wealth ? std::string(wealth->DESC) : "",
                                       nullptr);
            return;
        }
        case eRewardType::Item:
            // A bar without a dialog root of its own opens the window under its own object.
            ItemDetailWindow::Create(m_trDialogRoot ? m_trDialogRoot : Object())
                ->Init(reward.DF, 1, reward.QTY, reward.TRT);
            return;
        default: return;
    }
}

void RankingRankRewardBar::Init(const Ref<RankingRewardInfo>& band, int iMyRank, const std::string& strIconPath) {
    // Comes first, because HideRewards and SetRewardIcon work on the rows it creates.
    Initialize();
    SetScoreIcon(m_scrScoreIcon, strIconPath);
    HideRewards();
    if (!band) return;
    m_scrScoreLabel->text = UIDefine::GetRankingScoreString(band->BD_SCORE);
    m_scrRankLabel->text = RankText(*band);
    // Both bounds belong to the band: in a band of 4 to 10, ranks 4 and 10 count as the player's
    // and 11 does not. A rank of 0, used when there is no own row, lies outside a band that starts
    // at 1.
    const bool mine = band->RANK_MIN <= iMyRank && iMyRank <= band->RANK_MAX;
    m_goMyBase->SetActive(mine);
    m_goOtherBase->SetActive(!mine);
    SetRewardIcon(band->REW);
}

void RankingScoreRewardBar::Init(const Ref<RankingScoreRewardInfo>& threshold, int64_t lMyScore,
                                 const std::string& strIconPath) {
    Initialize();
    SetScoreIcon(m_scrScoreIcon, strIconPath);
    HideRewards();
    if (threshold) {
        m_scrScoreLabel->text = UIDefine::GetRankingScoreString(threshold->SCORE);
        // Reaching the threshold exactly is enough: with a threshold of 5000, a score of 5000 gets
        // "clear_stamp_01" and 4999 gets "clear_stamp_00".
        m_scrStamp->sprite = lMyScore >= threshold->SCORE ? "clear_stamp_01" : "clear_stamp_00";
        SetRewardIcon(threshold->REW);
    }
    // Also needed without a threshold: the rows have just been hidden, and SetRewardIcon, which
    // lays out the grid itself, hasn't run.
    m_scrItemGrid->LayOut();
}

// A row object holds both kinds of bar. Each overload fills its own and hides the other, so the
// same object can serve either mode after a tab change.
void RankingRewardBar::Init(const Ref<RankingRewardInfo>& band, int iMyRank, const std::string& strIconPath) {
    m_scrRankBar->Init(band, iMyRank, strIconPath);
    m_scrRankBar->Object()->SetActive(true);
    m_scrScoreBar->Object()->SetActive(false);
}

void RankingRewardBar::Init(const Ref<RankingScoreRewardInfo>& threshold, int64_t lMyScore,
                            const std::string& strIconPath) {
    m_scrScoreBar->Init(threshold, lMyScore, strIconPath);
    m_scrScoreBar->Object()->SetActive(true);
    m_scrRankBar->Object()->SetActive(false);
}

void RankingRewardBarWrapList::OnWake() {
    if (m_goPrefab) m_goPrefab->SetActive(false);
}

void RankingRewardBarWrapList::Init(const List<Ref<RankingRewardInfo>>& bands, const std::string& strIconPath,
                                    const Ref<RankingUserData>& clsMyData) {
    // Tells InitItem which of the two lists to read. It must change together with m_iItemNum,
    // before Build, or indexes counted for one list would be used on the other.
    m_eReward = eRankingReward::Rank;
    m_clsRankRewList = bands.IsNull() ? List<Ref<RankingRewardInfo>>::Empty() : bands;
    m_strIconPath = strIconPath;
    m_clsMyData = clsMyData;
    m_iItemNum = m_clsRankRewList.Count();
    Build();
}

void RankingRewardBarWrapList::Init(const List<Ref<RankingScoreRewardInfo>>& thresholds, const std::string& strIconPath,
                                    const Ref<RankingUserData>& clsMyData) {
    m_eReward = eRankingReward::Score;
    m_clsScoreRewList = thresholds.IsNull() ? List<Ref<RankingScoreRewardInfo>>::Empty() : thresholds;
    m_strIconPath = strIconPath;
    m_clsMyData = clsMyData;
    m_iItemNum = m_clsScoreRewList.Count();
    Build();
}

void RankingRewardBarWrapList::Build() {
    // Switched on before CreateList, as a hidden list may be what the last view left behind.
    Object()->SetActive(true);
    CreateList();
}

// Without the own row the player counts as unranked with no score.
void RankingRewardBarWrapList::InitItem(int index, Handle<SceneObject> target) {
    if (const Handle<RankingRewardBar> bar = target->Get<RankingRewardBar>()) {
        // The type of the list's element picks the overload of RankingRewardBar::Init, and with it
        // the bar that is shown.
        if (m_eReward == eRankingReward::Score)
            bar->Init(m_clsScoreRewList.At(index), m_clsMyData ? m_clsMyData->SCORE : 0, m_strIconPath);
        else
            bar->Init(m_clsRankRewList.At(index), m_clsMyData ? m_clsMyData->RANK : 0, m_strIconPath);
    }
    target->SetName(fmt::format("{:03}", index));
}

// --- The view

int64_t RankingRewardUI::NextScore(const Ref<RankingScoreRewardData>& table, int64_t score) {
    if (!table) return 0;
    // Returns at the first threshold above the score, so the table has to be in ascending order
    // for this to be the nearest. With 1000, 3000 and 5000, a score of 3000 gives 2000, as an
    // equal threshold counts as reached, and 5000 gives 0.
    for (const Ref<RankingScoreRewardInfo>& threshold : table->REW_SCORE)
        if (threshold && threshold->SCORE > score) return threshold->SCORE - score;
    return 0;
}

void RankingRewardUI::Init(eRankingType eRanking, int iCycle, Callback<> acAPIEndCallback) {
    // The method is tied by its name in text, so renaming OnDismissEnd means changing this string
    // as well.
    m_scrWindowAnim->SetOnEndMethod(Object(), "OnDismissEnd");
    m_scrRankUI->SetActive(false);
    m_scrScoreUI->SetActive(false);
    m_eRankingType = eRanking;
    m_iCycle = iCycle;
    m_acAPIEndCallback = std::move(acAPIEndCallback);
    // Makes the coming Load play the opening animation and call acAPIEndCallback; later Loads of
    // the same view skip both.
    m_bInitialized = false;
    for (const Handle<RankingRewardTab>& tab : m_scrTabList) tab->SetActive(false);
    // Forgets the mode of the last ranking, so that the fetches can pick one that has rewards
    // here.
    m_eRewardMode = eRankingReward::None;
    RankingRoutineHost(this)->StartRoutine(Load());
}

Routine RankingRewardUI::Load() {
    const Handle<RankingResponseManager> store = RankingResponseManager::Instance();
    const Ref<RankingMngInfo> description = store ? store->GetRankingMngInfo(m_eRankingType, m_iCycle) : nullptr;
    // The order matters twice. The rank table gets the first chance to set the mode, and its SELF
    // is then in the store, where GetMyRankingData can find the own row for the score view if no
    // list has been loaded.
    co_await FetchRankReward();
    co_await FetchScoreReward();
    // The fetches return nothing; their results are read back from the store. A failed request
    // shows up here as null.
    const Ref<RankingTopRewardData> rank = store ? store->GetTopReward(m_eRankingType, m_iCycle) : nullptr;
    const Ref<RankingScoreRewardData> score = store ? store->GetScoreReward(m_eRankingType, m_iCycle) : nullptr;
    m_goRoot->SetActive(true);
    co_await NextFrame{};

    // A mode of None, when neither table has rewards, goes to the rank view too, which then shows
    // an empty list.
    if (m_eRewardMode == eRankingReward::Score)
        DispScoreReward(score, description, store ? store->GetMyRankingData(m_eRankingType, m_iCycle) : nullptr);
    else
        DispRankReward(rank, description);

    bool anyTab = false;
    for (const Handle<RankingRewardTab>& tab : m_scrTabList) {
        // A tab is offered only if its table arrived and has at least one entry. Tabs of another
        // kind stay hidden.
        const bool available = tab->Kind() == eRankingReward::Rank    ? rank && !rank->REW.empty()
                               : tab->Kind() == eRankingReward::Score ? score && !score->REW_SCORE.empty()
                                                                      : false;
        anyTab = anyTab || available;
        tab->SetActive(available);
        tab->Init(available, tab->Kind() == m_eRewardMode);
    }
    // A Load started by a tab change ends here, with the panels and tabs already updated.
    if (m_bInitialized) co_return;
    m_scrWindowAnim->PlayForceInAnimation();
    // Set before the callback, so the view already counts as open when the callback runs.
    m_bInitialized = true;
    m_acAPIEndCallback();
    if (!anyTab)
        DialogCommon::CreateOKDialog("報酬が設定されていません", {this, [this](EButtonKind) { OnNoRewardClosed(); }});
}

// With nothing to show, closing the notice does the same as the screen's back button.
void RankingRewardUI::OnNoRewardClosed() {
    if (const Handle<RankingUIManager> screen = RankingUIManager::Instance()) screen->OnClickedBack();
}

Routine RankingRewardUI::FetchRankReward() {
    const Handle<RankingResponseManager> store = RankingResponseManager::Instance();
    const auto fetched = MakeRef<RankingFetch<RankingTopRewardData>>();
    if (store) fetched->data = store->GetTopReward(m_eRankingType, m_iCycle);
    if (!fetched->data) {
        // Raised before the request, so that a reply within the call can still lower it and end
        // the loop.
        fetched->waiting = true;
        NetworkManager::RankingTopRewardShow(m_iCycle, m_eRankingType,
                                             {this,
                                              [fetched](Ref<RankingTopRewardShowResponse> res) {
                                                  fetched->waiting = false;
                                                  // After an error data stays null. SetTopReward
                                                  // ignores null, so the next Load sends the request
                                                  // again.
                                                  if (res->ERR == 0) fetched->data = res->API;
                                              }},
                                             true, true);
    }
    while (fetched->waiting) co_await NextFrame{};
    if (store) store->SetTopReward(fetched->data, m_eRankingType, m_iCycle);
    // Only a mode of None is replaced, so a tab the player has chosen survives the reload. An
    // empty table leaves the choice to FetchScoreReward.
    if (m_eRewardMode == eRankingReward::None && fetched->data && !fetched->data->REW.empty())
        m_eRewardMode = eRankingReward::Rank;
}

Routine RankingRewardUI::FetchScoreReward() {
    const Handle<RankingResponseManager> store = RankingResponseManager::Instance();
    const auto fetched = MakeRef<RankingFetch<RankingScoreRewardData>>();
    if (store) fetched->data = store->GetScoreReward(m_eRankingType, m_iCycle);
    if (!fetched->data) {
        fetched->waiting = true;
        NetworkManager::RankingScoreRewardShow(m_iCycle, m_eRankingType,
                                               {this,
                                                [fetched](Ref<RankingScoreRewardShowResponse> res) {
                                                    fetched->waiting = false;
                                                    if (res->ERR == 0) fetched->data = res->API;
                                                }},
                                               true, true);
    }
    while (fetched->waiting) co_await NextFrame{};
    if (store) store->SetScoreReward(fetched->data, m_eRankingType, m_iCycle);
    // Runs after the rank fetch, so Score becomes the opening mode only when there are no rank
    // rewards.
    if (m_eRewardMode == eRankingReward::None && fetched->data && !fetched->data->REW_SCORE.empty())
        m_eRewardMode = eRankingReward::Score;
}

void RankingRewardUI::DispRankReward(const Ref<RankingTopRewardData>& table, const Ref<RankingMngInfo>& description) {
    // The own row comes from the reward table itself here, while the score view gets it from the
    // store.
    const Ref<RankingUserData> self = table ? table->SELF : nullptr;
    m_scrRankUI->Init(description, self);
    m_scrRankUI->SetActive(true);
    m_scrScoreUI->SetActive(false);
    m_scrBarWrapList->Init(table ? table->REW : List<Ref<RankingRewardInfo>>(), ScoreIcon(m_eRankingType), self);
}

void RankingRewardUI::DispScoreReward(const Ref<RankingScoreRewardData>& table, const Ref<RankingMngInfo>& description,
                                      const Ref<RankingUserData>& own) {
    // Without an own row the score counts as 0, so NextScore gives the first threshold above 0 in
    // full.
    const int64_t score = own ? own->SCORE : 0;
    m_scrScoreUI->Init(description, score, NextScore(table, score));
    m_scrRankUI->SetActive(false);
    m_scrScoreUI->SetActive(true);
    m_scrBarWrapList->Init(table ? table->REW_SCORE : List<Ref<RankingScoreRewardInfo>>(), ScoreIcon(m_eRankingType),
                           own);
}

// The mode is set before Load starts, so neither fetch replaces it. Tables already in the store
// are used without a request, and the view redraws without its opening animation.
void RankingRewardUI::OnChangeTab(eRankingReward eReward) {
    if (eReward == m_eRewardMode) return;
    m_eRewardMode = eReward;
    RankingRoutineHost(this)->StartRoutine(Load());
    SystemSound::Play(SystemSound::kSwitch);
}

void RankingRewardUI::Close(Callback<> acCallBack) {
    // While the view is sliding out, further calls are dropped: the animation doesn't start over
    // and the first callback is kept.
    if (m_bDismissNow) return;
    m_scrWindowAnim->PlayOutAnimation();
    m_acCloseCallback = std::move(acCallBack);
    m_bDismissNow = true;
}

void RankingRewardUI::OnDismissEnd() {
    // An end of animation that no Close asked for is ignored, so the root isn't hidden by mistake.
    if (!m_bDismissNow) return;
    // The flag is cleared and the root hidden before the callback, so the callback may open the
    // view again at once.
    m_bDismissNow = false;
    m_goRoot->SetActive(false);
    m_acCloseCallback();
}
