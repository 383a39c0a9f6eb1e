/*
 * Checks how HuntInfo turns the conditions in JCND into answers: whether a departure is ready,
 * what it requires, and which characters earn a bonus. A condition with ESS 1 is required and one
 * with ESS 0 is a bonus, and the two kinds feed different methods. The small builders below make
 * the conditions, the hunt around them and the party members. The last tests cover the remaining
 * time, the slot's priority and the event mark, which come from other fields.
 */
#include <gtest/gtest.h>

#include "game/messages/battle/hunt.h"
#include "game/net/schema/party.h"

namespace {

using enum eConditionType;

// With met left at 0 the condition counts as not fulfilled. Designated initializers must follow
// the order in which JoinCondition declares its fields.
Ref<JoinCondition> Cond(int essential, eConditionType type, List<int> values, int met = 0) {
    return MakeRef(JoinCondition{.ESS = essential, .TYPE = type, .VALS = std::move(values), .ACVBNS = met});
}

HuntInfo With(List<Ref<JoinCondition>> conditions) {
    HuntInfo info;
    info.JCND = std::move(conditions);
    return info;
}

Ref<PartyMember> Member(int df, int level) {
    return MakeRef(PartyMember{.DF = df, .LV = level});
}

TEST(HuntTargetRules, OnlyRequiredConditionsHoldADepartureBack) {
    EXPECT_TRUE(With({}).IsReady());
    EXPECT_TRUE(With({Cond(0, CharaCnt, {2}), Cond(0, MinLv, {5})}).IsReady());
    // The unmet required condition decides alone, though both bonus conditions are met.
    EXPECT_FALSE(With({Cond(1, CharaCnt, {2}, 0), Cond(0, MinLv, {5}, 1), Cond(0, TotalLv, {9}, 1)}).IsReady());
    EXPECT_TRUE(With({Cond(0, MinLv, {5}, 0), Cond(1, CharaCnt, {2}, 3)}).IsReady());
}

TEST(HuntTargetRules, RequirementsComeFromRequiredConditionsAlone) {
    // The first required CharaCnt gives 2, neither the earlier bonus of 4 nor the later 3.
    // Required TargetChara conditions add up, with the first value of each: 7 from {7, 10}, then
    // 9.
    const HuntInfo info =
        With({Cond(0, CharaCnt, {4}), Cond(1, CharaCnt, {2}), Cond(1, CharaCnt, {3}), Cond(1, TargetChara, {7, 10}),
              Cond(0, TargetChara, {8}), Cond(1, TargetChara, {9}), Cond(1, MinLv, {15, 2})});
    EXPECT_EQ(info.GetRequireMemberNum(), 2);
    EXPECT_EQ(info.GetRequireMinLv(), 15);
    EXPECT_EQ(info.GetRequireChara(), (List<int>{7, 9}));
    EXPECT_EQ(With({Cond(0, CharaCnt, {4})}).GetRequireMemberNum(), 0);
    EXPECT_EQ(With({}).GetRequireMinLv(), 0);
}

TEST(HuntTargetRules, BonusCharactersFollowEachBonusCondition) {
    const List<Ref<PartyMember>> members{Member(5, 3), Member(3, 20), Member(4, 12)};
    const HuntInfo info =
        With({Cond(0, TargetChara, {9}), Cond(1, MinLv, {1}), Cond(0, TargetChara, {3, 20}),
              Cond(0, TargetChara, {4, 13}), Cond(0, MinLv, {1}), Cond(0, MinLv, {12, 3}), Cond(0, TotalLv, {30})});
    // One list per bonus condition, in their order. A second value of TargetChara is the level
    // needed: character 3 has its 20, character 4 at level 12 misses 13. Character 9 is listed
    // without being a member. MinLv {12, 3} takes levels 20 and 12, in party order, and TotalLv
    // names nobody.
    const List<List<int>> expected{{9}, {3}, {}, {5, 3, 4}, {3, 4}, {}};
    EXPECT_EQ(info.GetBonusChara(members), expected);
}

// A server may send an empty entry among the conditions: every rule reads past it as if it were not there.
TEST(HuntTargetRules, AnEmptyConditionIsSkipped) {
    const List<Ref<PartyMember>> members{Member(5, 3)};
    const HuntInfo info = With({nullptr, Cond(1, CharaCnt, {2}, 1), nullptr, Cond(1, MinLv, {4}, 1),
                                Cond(1, TargetChara, {7}, 1), Cond(0, MinLv, {1}), nullptr});
    // An ACVBNS of 1 is enough although CharaCnt asks for 2, so it is not measured against VALS.
    EXPECT_TRUE(info.IsReady());
    EXPECT_EQ(info.GetRequireMemberNum(), 2);
    EXPECT_EQ(info.GetRequireMinLv(), 4);
    EXPECT_EQ(info.GetRequireChara(), (List<int>{7}));
    EXPECT_EQ(info.GetBonusChara(members), (List<List<int>>{{5}}));
    EXPECT_EQ(info.Conditions().Count(), 4);
    EXPECT_FALSE(With({nullptr, Cond(1, CharaCnt, {2}, 0)}).IsReady());
    EXPECT_EQ(With({nullptr, nullptr}).Conditions().Count(), 0) << "nothing but empty entries";
    EXPECT_TRUE(With({nullptr}).IsReady());
}

// A day or more left keeps its days in the hours: one second short of a day rounds up to 24:00, not to nothing.
TEST(HuntTargetRules, RemainingTimeRoundsUpToTheMinuteAndCountsEveryHour) {
    // 180059 seconds are 50 hours and 59 seconds, and the started minute makes 50:01.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},     {1, "00:01"},     {60, "00:01"},    {61, "00:02"},     {3599, "01:00"},   {5400, "01:30"},
        {86400, "24:00"}, {90000, "25:00"}, {86399, "24:00"}, {180059, "50:01"}, {360000, "100:00"}};
    for (const auto& [seconds, text] : cases) {
        HuntInfo info;
        info.LEFTTM = seconds;
        EXPECT_EQ(info.GetRemainText(), text) << seconds;
    }
}

TEST(HuntTargetRules, SlotsRankRunningThenDoneAndEventsNeedAMark) {
    HuntInfo info;
    // Only the first pair needs its type spelled out. State 5 falls back to 0.
    for (const auto [state, prio] : {std::pair{0, 0}, {1, 2}, {2, 1}, {5, 0}}) {
        info.STS = state;
        EXPECT_EQ(info.GetPrio(), prio);
    }
    // MRK is still null here, which must read as no event.
    EXPECT_FALSE(info.IsEvent());
    info.MRK = MakeRef(EventInfo{.SALE = 1, .EVE = 0});
    EXPECT_FALSE(info.IsEvent());
    info.MRK->EVE = 2;
    EXPECT_TRUE(info.IsEvent());
}

}  // namespace
