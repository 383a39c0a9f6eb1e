// The ranking store and the rules of the rankings' panels.
#include <gmock/gmock.h>

#include "game/social/ranking_response_manager.h"
#include "game/social/ranking_reward_ui.h"
#include "game/social/ranking_ui_manager.h"
#include "support/game_fixture.h"

namespace {

using Ranking::eRankingType;

constexpr auto kAcademy = eRankingType::MonthlyContribute;
constexpr auto kAlchemist = eRankingType::MonthlyAlchemist;

// Without an updated argument LAST_UPDATE_DT stays null, which the recount check below relies on.
Ref<RankingMngInfo> Cycle(eRankingType type, int cycle, Text updated = nullptr) {
    return MakeRef(RankingMngInfo{.TYPE = type, .CYC = cycle, .LAST_UPDATE_DT = updated});
}

// A self of 0 leaves SELF null, which stands for a list without the player's own row. A null info
// gives a list that names no kind or cycle.
template <class T>
Ref<T> ListOf(const Ref<RankingMngInfo>& info, int64_t self) {
    const auto list = MakeRef<T>();
    list->INFO = info;
    list->SELF = self ? MakeRef(RankingUserData{.ID = self}) : nullptr;
    return list;
}

class RankingStore : public GameTest {
protected:
    Handle<RankingResponseManager> m_store = SceneObject::Create("Store")->Add<RankingResponseManager>();
};

// The kind and cycle inside INFO are the key of a list. The second top list replaces the first
// under MonthlyContribute and cycle 3, while the one without INFO has no key and must leave the
// second in place. The friend list with the same key sits in a slot of its own.
TEST_F(RankingStore, KeepsOneListOfEachKindForACycle) {
    EXPECT_EQ(RankingResponseManager::Instance(), m_store);
    const auto first = ListOf<TopRankingData>(Cycle(kAcademy, 3), 1);
    const auto second = ListOf<TopRankingData>(Cycle(kAcademy, 3), 2);
    m_store->SetRankingTop(first);
    m_store->SetRankingTop(second);
    m_store->SetRankingTop(ListOf<TopRankingData>(nullptr, 3));
    m_store->SetRankingFriend(ListOf<FriendRankingData>(Cycle(kAcademy, 3), 4));
    EXPECT_EQ(m_store->GetRankingTop(kAcademy, 3), second);
    EXPECT_EQ(m_store->GetRankingFriend(kAcademy, 3)->SELF->ID, 4);
    // Both halves of the key have to match: the right cycle under another kind finds nothing, and
    // neither does the right kind under cycle 2.
    EXPECT_EQ(m_store->GetRankingTop(kAlchemist, 3), nullptr);
    EXPECT_EQ(m_store->GetRankingTop(kAcademy, 2), nullptr);

    const auto table = MakeRef<RankingTopRewardData>();
    // A reward table is stored under the kind and cycle passed beside it, not under an INFO.
    // Passing null afterwards keeps the cached table, and the score table for the same key stays
    // unset.
    m_store->SetTopReward(table, kAcademy, 3);
    m_store->SetTopReward(nullptr, kAcademy, 3);
    EXPECT_EQ(m_store->GetTopReward(kAcademy, 3), table);
    EXPECT_EQ(m_store->GetScoreReward(kAcademy, 3), nullptr);

    Destroy(m_store->Object());
    Step();
    EXPECT_FALSE(RankingResponseManager::Instance());
}

TEST_F(RankingStore, TheFirstCachedRecordGivesTheDescriptionAndTheOwnRow) {
    const auto rewards = MakeRef<RankingTopRewardData>();
    rewards->SELF = MakeRef(RankingUserData{.ID = 7});
    // With only a reward table cached, its SELF supplies the own row, 7, but it yields no
    // description, so GetRankingMngInfo is still null.
    m_store->SetTopReward(rewards, kAcademy, 2);
    EXPECT_EQ(m_store->GetMyRankingData(kAcademy, 2)->ID, 7);
    EXPECT_EQ(m_store->GetRankingMngInfo(kAcademy, 2), nullptr);

    const auto friends = ListOf<FriendRankingData>(Cycle(kAcademy, 2), 8);
    // The friend list comes before the reward table, so the own row changes from 7 to 8 although
    // both are cached.
    m_store->SetRankingFriend(friends);
    EXPECT_EQ(m_store->GetRankingMngInfo(kAcademy, 2), friends->INFO);
    EXPECT_EQ(m_store->GetMyRankingData(kAcademy, 2)->ID, 8);

    // A cached top list without its own row still decides, and its description comes before the friends'.
    const auto top = ListOf<TopRankingData>(Cycle(kAcademy, 2), 0);
    m_store->SetRankingTop(top);
    EXPECT_EQ(m_store->GetMyRankingData(kAcademy, 2), nullptr);
    EXPECT_EQ(m_store->GetRankingMngInfo(kAcademy, 2), top->INFO);
}

TEST(RankingRules, MatchesByKindAndCycleAndComparesTheRecount) {
    const auto running = MakeRef(RankingMngInfo{.TYPE = kAcademy, .CYC = 4, .STATE = Ranking::eRankingState::Opening});
    EXPECT_TRUE(running->IsMatch(kAcademy, 4));
    EXPECT_FALSE(running->IsMatch(kAlchemist, 4));
    EXPECT_FALSE(running->IsMatch(kAcademy, 3));
    // IsUpdate needs an earlier record and update times to compare. Null gives false, and so do
    // two records without LAST_UPDATE_DT; a time of 12:00 against 11:00 gives true.
    EXPECT_FALSE(running->IsUpdate(nullptr));
    EXPECT_FALSE(running->IsUpdate(Cycle(kAcademy, 4)));
    EXPECT_TRUE(Cycle(kAcademy, 4, "2024-04-01 12:00:00")->IsUpdate(Cycle(kAcademy, 4, "2024-04-01 11:00:00")));
}

TEST(RankingRules, NeedsTheScoreToTheFirstThresholdAboveAndWritesDatesWithoutLeadingZeros) {
    const auto table = MakeRef<RankingScoreRewardData>();
    for (const int64_t score : {100, 500, 1000}) table->REW_SCORE.Add(MakeRef(RankingScoreRewardInfo{.SCORE = score}));
    // The result is the distance to the first threshold strictly above the score: 500 has already
    // reached 500, so 1000 - 500 = 500 remains. At the last threshold, or without a table, it is
    // 0.
    EXPECT_EQ(RankingRewardUI::NextScore(table, 500), 500);
    EXPECT_EQ(RankingRewardUI::NextScore(table, 0), 100);
    EXPECT_EQ(RankingRewardUI::NextScore(table, 1000), 0);
    EXPECT_EQ(RankingRewardUI::NextScore(nullptr, 5), 0);

    // Only the month and day lose their zeros, 03 to 3 and 05 to 5; the time keeps 09:05. Text
    // that is not a date gives an empty string.
    EXPECT_EQ(RankingUILatest::FormatDate("2024-03-05 09:05:00"), "3月5日 09:05");
    EXPECT_EQ(RankingUILatest::FormatDate("まもなく"), "");
    // The academy's rules have a page of their own; the other kinds share the alchemists'.
    const std::pair<eRankingType, const char*> pages[] = {{eRankingType::None, ""},
                                                          {kAcademy, "academy_pt_ranking_rure_"},
                                                          {kAlchemist, "alchemy_pt_ranking_rure_"},
                                                          {eRankingType::AdventBattle, "alchemy_pt_ranking_rure_"},
                                                          {eRankingType::Event, "alchemy_pt_ranking_rure_"}};
    for (const auto& [kind, page] : pages)
        EXPECT_EQ(RankingUIManager::RuleURLName(kind), page) << static_cast<int>(kind);
}

}  // namespace
