// The rankings' reward view on the screen's own template: the bands and thresholds as they read, and which mode and
// tabs a cycle's tables open it with.
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_wealth.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/messages/social/ranking.h"
#include "game/social/ranking_response_manager.h"
#include "game/social/ranking_reward_ui.h"
#include "game/ui/dialog_common.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

using Ranking::eRankingType;

// Every test that goes through Open shares this kind and cycle. Open files the player's list, the
// rank rewards and the score rewards under the pair and then starts the view with the same pair,
// so what the view looks up is what was just stored. Tests of a single bar skip the store and call
// the bar's own Init.
constexpr auto kKind = eRankingType::MonthlyContribute;
constexpr int kCycle = 3;

// Members are initialised in declaration order, so m_screen has to stay above m_view, which is
// searched for inside it. The constructor body runs after both.
class RankingRewardView : public GameUiTest {
protected:
    // Shown looks at the whole chain of parents, so with Moving inactive it would report false for
    // everything beneath it.
    RankingRewardView() { m_screen->FindChild("Moving")->SetActive(true); }

    // Paths start below Moving/Body. Text and Shown dereference the result unchecked, so a path
    // passed to them has to exist in the template.
    Handle<SceneObject> Find(std::string_view path) const {
        return m_screen->FindChild(fmt::format("Moving/Body/{}", path));
    }
    std::string Text(std::string_view path) const { return std::string(Find(path)->Get<Label>()->text); }
    bool Shown(std::string_view path) const { return Find(path)->IsActiveInHierarchy(); }

    // Both ends belong to the band, and equal ends make a band of one rank.
    static Ref<RankingRewardInfo> Band(int from, int to, int64_t border = 0) {
        return MakeRef(RankingRewardInfo{.RANK_MIN = from, .RANK_MAX = to, .BD_SCORE = border});
    }
    // Entries keep the order of the list. An empty list still gives a table, one with no entries,
    // rather than a null reference.
    static Ref<RankingScoreRewardData> Thresholds(std::initializer_list<int64_t> scores) {
        const auto table = MakeRef<RankingScoreRewardData>();
        for (const int64_t score : scores) table->REW_SCORE.Add(MakeRef(RankingScoreRewardInfo{.SCORE = score}));
        return table;
    }

    // Opens the view on what the store holds, so that nothing is asked of the server.
    void Open(Ref<RankingTopRewardData> rank, Ref<RankingScoreRewardData> score, int64_t ownScore = 0) {
        // A failed ASSERT returns from Open alone; the calling test carries on with a view that
        // was not initialised.
        const Handle<RankingResponseManager> store = RankingResponseManager::Instance();
        ASSERT_TRUE(store);
        const auto top = MakeRef<TopRankingData>();
        // SetRankingTop is given no kind or cycle of its own, unlike the two reward setters, so
        // INFO has to carry them.
        top->INFO = MakeRef(RankingMngInfo{.TYPE = kKind, .CYC = kCycle});
        top->SELF = MakeRef(RankingUserData{.ID = 5, .RANK = 7, .SCORE = ownScore});
        store->SetRankingTop(top);
        store->SetTopReward(rank, kKind, kCycle);
        store->SetScoreReward(score, kKind, kCycle);
        // The lambda holds its own share of the counter, so a late callback still has a valid
        // target. The count is not reset between openings: a second Open in the same test brings
        // it to 2.
        m_view->Init(kKind, kCycle, Unowned([calls = m_calls] { ++*calls; }));
        Step(5);
    }

    Handle<SceneObject> m_screen = Resources::Instantiate("UI/UI_Ranking/UI_Ranking_Root", m_systemUi);
    Handle<RankingRewardUI> m_view = m_screen->GetInChildren<RankingRewardUI>(Inactive::Include);
    std::shared_ptr<int> m_calls = std::make_shared<int>(0);
};

TEST_F(RankingRewardView, ABandReadsItsRanksAndStandsOutOnlyWhenItHoldsTheOwnRank) {
    const Handle<RankingRankRewardBar> bar = Find("Rewards/Bar/RankBar")->Get<RankingRankRewardBar>();
    // The band 4 to 10 is tried at 4 and 10, which are inside, and at 3 and 11, which are just
    // outside. Own rank 0 falls in no band, and a band of one rank reads as a single number
    // instead of a range.
    const struct {
        int from, to, own;
        const char* reads;
        bool mine;
    } cases[] = {
        {1, 1, 1, "1位", true},         {1, 1, 2, "1位", false},         {1, 1, 0, "1位", false},
        {4, 10, 7, "4位～10位", true},  {4, 10, 4, "4位～10位", true},   {4, 10, 10, "4位～10位", true},
        {4, 10, 3, "4位～10位", false}, {4, 10, 11, "4位～10位", false},
    };
    for (const auto& c : cases) {
        // One bar takes all the cases in turn, so each Init also has to undo the last: after own
        // rank 10 lights Mine, own rank 3 must switch it off and Other back on.
        bar->Init(Band(c.from, c.to, 12345), c.own, "");
        const std::string what = fmt::format("band {}–{}, own rank {}", c.from, c.to, c.own);
        EXPECT_EQ(Text("Rewards/Bar/RankBar/Rank"), c.reads) << what;
        EXPECT_EQ(Text("Rewards/Bar/RankBar/Score"), "12,345") << what;
        EXPECT_EQ(Find("Rewards/Bar/RankBar/Mine")->IsActive(), c.mine) << what;
        EXPECT_EQ(Find("Rewards/Bar/RankBar/Other")->IsActive(), !c.mine) << what;
    }
}

TEST_F(RankingRewardView, AThresholdIsStampedOnceTheOwnScoreReachesIt) {
    const Handle<RankingScoreRewardBar> bar = Find("Rewards/Bar/ScoreBar")->Get<RankingScoreRewardBar>();
    // The edge is inclusive: 500 against 500 is stamped, 499 against 500 is not, and a threshold
    // of 0 is met by a score of 0.
    const struct {
        int64_t threshold, own;
        const char* stamp;
    } cases[] = {{100, 500, "clear_stamp_01"},
                 {500, 500, "clear_stamp_01"},
                 {1000, 500, "clear_stamp_00"},
                 {500, 499, "clear_stamp_00"},
                 {0, 0, "clear_stamp_01"}};
    for (const auto& c : cases) {
        bar->Init(MakeRef(RankingScoreRewardInfo{.SCORE = c.threshold}), c.own, "");
        EXPECT_EQ(Find("Rewards/Bar/ScoreBar/Stamp")->Get<Sprite>()->sprite, c.stamp)
            << "threshold " << c.threshold << ", own score " << c.own;
    }
}

// A currency among a band's rewards tells what it is, its name over its description; an item opens its card instead.
TEST_F(RankingRewardView, ACurrencyRewardIsTitledWithItsNameOverItsDescription) {
    // A reward carries just a type, a DF and a count. Its name and description come from the
    // master row with that DF, so the rows here have to match the 2 and 5 used below.
    SetTable(MasterData::Wealth, "[{DF: 2, NAME: エーテル, DESC: 錬金のお金, ICON: 2}]");
    SetTable(MasterData::Item, "[{DF: 5, NAME: 丸石}]");
    const Handle<RankingRankRewardBar> bar = Find("Rewards/Bar/RankBar")->Get<RankingRankRewardBar>();
    const Ref<RankingRewardInfo> band = Band(1, 1);
    const auto reward = [](Ranking::eRewardType type, int df, int count) {
        const auto info = MakeRef<RewardInfo>();
        info->TYPE = static_cast<int>(type);
        info->DF = df;
        info->CNT = count;
        return info;
    };
    band->REW = {reward(Ranking::eRewardType::Wealth, 2, 500), reward(Ranking::eRewardType::Item, 5, 1)};
    bar->Init(band, 1, "");
    Step(2);
    const auto rows = Find("Rewards/Bar/RankBar")->GetAllInChildren<ItemBar>();
    // Rows follow the order of REW: rows[0] is the currency and rows[1] the item. The check keeps
    // both indexes in range.
    ASSERT_GE(rows.Count(), 2);
    EXPECT_FALSE(rows[1]->Object()->FindDescendant("Storage")->IsActive())
        << "a reward lies in neither the rucksack nor the container";

    // The pictures that a test without an asset host cannot fetch open untitled dialogs of their own.
    const auto titled = [] {
        return SceneObject::FindAll<DialogCommon>().FindAll([](const auto& dialog) {
            const Handle<SceneObject> title = dialog->Object()->FindDescendant("Titled");
            return title && title->IsActiveInHierarchy();
        });
    };
    rows[0]->OnSelect();
    Step(2);
    const List<Handle<DialogCommon>> dialogs = titled();
    ASSERT_EQ(dialogs.Count(), 1);
    const Handle<SceneObject> dialog = dialogs[0]->Object();
    EXPECT_EQ(std::string(dialog->FindDescendant("Titled")->FindChild("Subject/Caption")->Get<Label>()->text),
              "エーテル");
    EXPECT_EQ(std::string(dialog->FindDescendant("Titled")->FindChild("Content")->Get<Label>()->text), "錬金のお金");
    // The currency's dialog has to be gone before the item is selected, or the later check that no
    // titled dialog is open would find this one.
    DestroyImmediate(dialog);

    // Shows that the currency opened no item card, and that the card found further down comes from
    // selecting rows[1].
    EXPECT_FALSE(m_screen->GetInChildren<ItemDetailWindow>(Inactive::Include));
    rows[1]->OnSelect();
    Step(2);
    EXPECT_TRUE(titled().empty()) << "an item";
    EXPECT_TRUE(m_screen->GetInChildren<ItemDetailWindow>(Inactive::Include)) << "an item";
}

// A band of more rewards than the bar's four rows shows the first four.
TEST_F(RankingRewardView, ABandShowsNoMoreRewardsThanItsRows) {
    SetTable(MasterData::Item, "[{DF: 5, NAME: 丸石}]");
    const Handle<RankingRankRewardBar> bar = Find("Rewards/Bar/RankBar")->Get<RankingRankRewardBar>();
    const Ref<RankingRewardInfo> band = Band(1, 1);
    // Five rewards are one more than the bar can show; the fifth must be dropped without
    // disturbing the others.
    for (int count = 1; count <= 5; ++count) {
        const auto reward = MakeRef<RewardInfo>();
        reward->TYPE = static_cast<int>(Ranking::eRewardType::Item);
        reward->DF = 5;
        reward->CNT = count;
        band->REW.Add(reward);
    }
    bar->Init(band, 1, "");
    Step(2);
    // Hidden rows are fetched too, and the count then rests on each row's own active flag.
    const auto rows = Find("Rewards/Bar/RankBar")->GetAllInChildren<ItemBar>(Inactive::Include);
    EXPECT_EQ(rows.FindAll([](const Handle<ItemBar>& row) { return row->Object()->IsActive(); }).Count(), 4);
}

// Rank rewards come first when there are any, score rewards otherwise; a table without entries gives no tab.
TEST_F(RankingRewardView, ACycleOpensOnTheRewardsItHasAndSaysSoWhenItHasNone) {
    const auto rank = MakeRef<RankingTopRewardData>();
    rank->REW = {Band(1, 1), Band(2, 3)};
    Open(rank, Thresholds({100, 500, 1000}), 500);
    EXPECT_TRUE(Shown("Rewards/RankPanel"));
    EXPECT_FALSE(Shown("Rewards/ScorePanel"));
    EXPECT_TRUE(Shown("Rewards/Modes/Rank"));
    EXPECT_TRUE(Shown("Rewards/Modes/Score"));
    EXPECT_EQ(*m_calls, 1);
    EXPECT_FALSE(UiDriver::IsShown("報酬が設定されていません"));

    // Another tab shows what the store already holds and calls the screen back no second time.
    m_view->OnChangeTab(Ranking::eRankingReward::Score);
    Step(5);
    EXPECT_TRUE(Shown("Rewards/ScorePanel"));
    EXPECT_EQ(Text("Rewards/ScorePanel/Mine/Score"), "500");
    // Next is the distance to the first threshold not yet reached: 500 already meets 100 and 500,
    // so 1000 - 500 leaves 500. That it equals the score above is a coincidence of the numbers.
    EXPECT_EQ(Text("Rewards/ScorePanel/Mine/Next"), "500");
    EXPECT_EQ(*m_calls, 1);
    // Its rows are the thresholds, each stamped once the own score reaches it, no longer the rank bands.
    const struct {
        const char* row;
        const char* score;
        const char* stamp;
    } rows[] = {{"000", "100", "clear_stamp_01"}, {"001", "500", "clear_stamp_01"}, {"002", "1,000", "clear_stamp_00"}};
    for (const auto& row : rows) {
        // Rows are named by their three-digit index, starting from 000.
        const Handle<SceneObject> bar = Find("Rewards/List/Rows")->FindDescendant(row.row);
        ASSERT_TRUE(bar) << row.row;
        EXPECT_TRUE(bar->FindChild("ScoreBar")->IsActiveInHierarchy()) << row.row;
        EXPECT_FALSE(bar->FindChild("RankBar")->IsActiveInHierarchy()) << row.row;
        EXPECT_EQ(std::string(bar->FindChild("ScoreBar/Score")->Get<Label>()->text), row.score) << row.row;
        EXPECT_EQ(bar->FindChild("ScoreBar/Stamp")->Get<Sprite>()->sprite, row.stamp) << row.row;
    }

    // The same view is opened again over new tables, so the panel and tabs of the first opening
    // must give way. A score of 1500 passes 100 and lacks 500 to reach 2000.
    Open(MakeRef<RankingTopRewardData>(), Thresholds({100, 2000}), 1500);
    EXPECT_TRUE(Shown("Rewards/ScorePanel")) << "a cycle with score rewards alone opens on them";
    EXPECT_FALSE(Shown("Rewards/Modes/Rank"));
    EXPECT_TRUE(Shown("Rewards/Modes/Score"));
    EXPECT_EQ(Text("Rewards/ScorePanel/Mine/Next"), "500");
    EXPECT_EQ(*m_calls, 2) << "each opening calls the screen back once";
    EXPECT_FALSE(UiDriver::IsShown("報酬が設定されていません"));

    // With both tables empty the rank panel is still the one shown, but with neither tab and with
    // the notice that no rewards are set.
    Open(MakeRef<RankingTopRewardData>(), Thresholds({}));
    EXPECT_TRUE(Shown("Rewards/RankPanel"));
    EXPECT_FALSE(Shown("Rewards/Modes/Rank"));
    EXPECT_FALSE(Shown("Rewards/Modes/Score"));
    EXPECT_TRUE(UiDriver::IsShown("報酬が設定されていません"));
}

// A second back while the view closes changes nothing: it closes when the first would have, and calls the first back.
TEST_F(RankingRewardView, ClosingTwiceClosesOnceAtTheFirstsTime) {
    const auto rank = MakeRef<RankingTopRewardData>();
    rank->REW = {Band(1, 1)};
    Open(rank, Thresholds({100}));
    // Without this, the inactive view expected at the end could be one that never opened.
    ASSERT_TRUE(m_view->IsActive());
    int first = 0, second = 0;
    m_view->Close(Unowned([&first] { ++first; }));
    StepSeconds(0.1f);
    // The second Close comes 0.1 s into the first. The check falls at 0.2 s, past the first's end
    // at 0.15 s but before 0.25 s, when a restarted close would end, so a restart would leave the
    // view active and fail the test.
    m_view->Close(Unowned([&second] { ++second; }));
    StepSeconds(0.1f);
    EXPECT_FALSE(m_view->IsActive()) << "the close takes 0.15 s from the first back";
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

}  // namespace
