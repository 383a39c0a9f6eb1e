/*
 * Checks the quest rules: goals, retry locks, sorting, filters, badge, tabs, order limits and what
 * the detail window offers. A fixture or the test itself fills the master quest table through
 * SetTable, then the test builds records in memory and compares what the game code returns. Record
 * and master row meet through DF alone, so an id missing from the table stands for a quest without
 * a row. Much of the state sits behind statics (the master table, the server time, the
 * preferences, the report queue), so rows and clock have to be set before the call that reads
 * them.
 */
#include <gmock/gmock.h>

#include <array>

#include "engine/device/preferences.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/schema/quest.h"
#include "game/quests/board/free_quest_sort_filter.h"
#include "game/quests/board/quest_list_view.h"
#include "game/quests/detail/quest_delivery_manager.h"
#include "game/quests/detail/quest_detail_window.h"
#include "game/quests/mission_manager.h"
#include "game/quests/quest_acheive_manager.h"
#include "game/quests/quest_list_window.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using ETabKind = QuestListWindow::ETabKind;

// The rows give each group at least one quest, and the tests lean on their details: 2 is the only
// row with KEY_QUEST, 3 the only Sub_Extra one, and no row has the id 99. Changing a row can
// therefore upset several tests at once.
class QuestRules : public GameTest {
protected:
    QuestRules() {
        SetTable(MasterData::Quest, R"([
            {DF: 1, GROUP: Main, CATEG: Main, TYPE: Delivery},
            {DF: 2, GROUP: Side, CATEG: Side, TYPE: Subjugation, KEY_QUEST: 1},
            {DF: 3, GROUP: Normal, CATEG: Sub_Extra, TYPE: Pickup},
            {DF: 4, GROUP: Event, CATEG: Event_Normal, TYPE: Touch},
            {DF: 5, GROUP: Normal, CATEG: Sub_Normal, TYPE: Delivery},
            {DF: 6, GROUP: Side, CATEG: Side, TYPE: Delivery},
            {DF: 7, GROUP: Chara, CATEG: Chara, TYPE: Talk},
            {DF: 8, GROUP: Ticket, CATEG: Sub_Normal, TYPE: Delivery},
            {DF: 9, GROUP: Side, CATEG: Side, TYPE: Delivery}])");
        // The clock is pinned to noon because the retry test counts its remaining times from this
        // moment.
        GameStateManager::Instance()->SetServerTime("2024-04-02 12:00:00");
    }

    // The category here is the record's own and is independent of CATEG in the master row. Left at
    // 0 it says nothing, so a test that depends on the record's category has to pass it.
    static Ref<QuestDetail> Quest(int df, EQuestSTT state, int categ = 0) {
        const auto quest = MakeRef<QuestDetail>();
        quest->DF = df;
        quest->STT = static_cast<int>(state);
        quest->CATEG = categ;
        return quest;
    }
    // The count reached comes first and the goal second, the reverse of the initializer below:
    // Condition(5, 2) is five done where two are needed.
    static Ref<QuestConditions> Condition(int now, int border) {
        return MakeRef(QuestConditions{.BDR = border, .NOW = now});
    }
};

TEST_F(QuestRules, TheGoalIsMeasuredOnTheListOfTheQuestsType) {
    const Ref<QuestDetail> delivery = Quest(1, EQuestSTT::Ordering);
    // This finished enemy list is a decoy. Row 1 is a Delivery, so if enemies were counted the
    // quest would look complete from the start.
    delivery->ENM = {Condition(9, 9)};
    delivery->DLV = {Condition(5, 2), Condition(0, 1)};
    EXPECT_EQ(delivery->RequestList(), delivery->DLV);
    // The goal is the sum over the targets, 2 + 1 = 3. The plain count is 5 + 0 = 5, while the
    // capped one is min(5, 2) + min(0, 1) = 2, and completion follows the capped one.
    EXPECT_EQ(delivery->GetBorder(), 3);
    EXPECT_EQ(delivery->GetNowCount(false), 5);
    EXPECT_EQ(delivery->GetNowCount(true), 2);  // surplus on one target does not make up for another
    EXPECT_FALSE(delivery->IsComplete());
    // The second target now gives min(1, 1) = 1, so the capped count is 2 + 1 = 3 and meets the
    // goal.
    delivery->DLV[1]->NOW = 1;
    EXPECT_TRUE(delivery->IsComplete());

    // A subjugation is counted on its enemies, although the deliveries come first for other types.
    const Ref<QuestDetail> subjugation = Quest(2, EQuestSTT::Ordering);
    // The delivery is done at 1 of 1 and the enemies stand at 2 of 3, so a wrong choice of list
    // would report the quest as complete.
    subjugation->DLV = {Condition(1, 1)};
    subjugation->ENM = {Condition(2, 3)};
    EXPECT_EQ(subjugation->RequestList(), subjugation->ENM);
    EXPECT_FALSE(subjugation->IsComplete());

    // Other types take the first list there is.
    const Ref<QuestDetail> pickup = Quest(3, EQuestSTT::Ordering);
    pickup->PIC = {Condition(0, 1)};
    pickup->TALK = {Condition(1, 1)};
    EXPECT_EQ(pickup->RequestList(), pickup->PIC);
    EXPECT_FALSE(pickup->IsComplete());
    // One with nothing but a talk waits for that talk.
    const Ref<QuestDetail> talk = Quest(3, EQuestSTT::Ordering);
    // Row 3 is a Pickup, yet with its other lists empty the talk list is used, so the type in the
    // row does not rule it out.
    talk->TALK = {Condition(0, 1)};
    EXPECT_EQ(talk->RequestList(), talk->TALK);
    EXPECT_FALSE(talk->IsComplete());

    // Without a master row nothing is counted, so an ordered quest counts as reached.
    const Ref<QuestDetail> unknown = Quest(99, EQuestSTT::Ordering);
    unknown->DLV = {Condition(0, 4)};
    EXPECT_TRUE(unknown->RequestList().IsNull());
    EXPECT_EQ(unknown->GetQuestType(), 0);
    EXPECT_TRUE(unknown->IsComplete());
    // These records have no targets, so the state alone decides. An orderable quest stays
    // incomplete even though nothing is left to count.
    EXPECT_TRUE(Quest(1, EQuestSTT::Acheive)->IsComplete());
    EXPECT_TRUE(Quest(1, EQuestSTT::Discard)->IsComplete());
    EXPECT_FALSE(Quest(1, EQuestSTT::Orderable)->IsComplete());
}

// The lock ends 24 hours after LC, measured on the server time of noon on 2 April. Seconds are
// shown as they are, but hours and days are the whole units left plus one: a clear at 11:00 today
// leaves 23 hours and reads 24, and one at noon tomorrow leaves 48 hours and reads 3 days. Exactly
// 24 hours is already unlocked, and an empty or unreadable date never locks.
TEST_F(QuestRules, ARetriedQuestUnlocksADayAfterItsClear) {
    const struct {
        const char* cleared;
        bool unlocked;
        const char* rest;
    } cases[] = {
        {"", true, ""},
        {"2024-04-01 12:00:30", false, "30秒"},
        {"2024-04-01 12:00:00", true, ""},
        {"2024-04-02 11:00:00", false, "24時間"},
        {"2024-04-03 12:00:00", false, "3日"},
        {"not a date", true, ""},
    };
    for (const auto& c : cases) {
        // Quest 3 is used because its master row is Sub_Extra, the category that has the daily
        // lock. The record's own category stays 0 here.
        const Ref<QuestDetail> quest = Quest(3, EQuestSTT::Acheive);
        quest->LC = c.cleared;
        EXPECT_EQ(quest->IsUnlock(), c.unlocked) << c.cleared;
        EXPECT_EQ(quest->GetRestTimeText(), c.rest) << c.cleared;
    }
    // Only the master row's category counts.
    const Ref<QuestDetail> main = Quest(1, EQuestSTT::Acheive, static_cast<int>(EQuestCategory::Sub_Extra));
    main->LC = "2024-04-02 11:00:00";
    EXPECT_TRUE(main->IsUnlock());
    EXPECT_TRUE(main->IsRetryOK());
}

// The record's own category says whether a quest may be retried (the extra ones) and whether it is a free one; an
// update takes the state and the step of the newer record and nothing else.
TEST_F(QuestRules, TheCategoryOnTheRecordTellsRetriesAndFreeQuests) {
    using enum EQuestCategory;
    // Sub_Extra is the one category that is both. Event_Extra can be retried without being a free
    // quest, and Sub_Normal is free without a retry.
    const struct {
        EQuestCategory category;
        bool retry, normal;
    } cases[] = {
        {None, false, false},          {Main, false, false},         {Side, false, false},
        {Sub_Normal, false, true},     {Sub_Extra, true, true},      {Chara, false, false},
        {Event_Special, false, false}, {Event_Normal, false, false}, {Event_Extra, true, false},
    };
    for (const auto& c : cases) {
        // The id 99 has no master row, so both answers can come from the record only.
        const Ref<QuestDetail> quest = Quest(99, EQuestSTT::Orderable, static_cast<int>(c.category));
        EXPECT_EQ(quest->IsRetryOK(), c.retry) << EnumName(c.category);
        EXPECT_EQ(quest->IsNormal(), c.normal) << EnumName(c.category);
    }

    // The two records differ in state, step and clear time. After the update the older clear time
    // has to remain, which shows that LC is not carried over.
    const Ref<QuestDetail> kept = Quest(1, EQuestSTT::Orderable);
    kept->LC = "2024-04-01 10:00:00";
    const Ref<QuestDetail> newer = Quest(1, EQuestSTT::Ordering);
    newer->STP = static_cast<int>(EQuestSTP::OnAcheive);
    newer->LC = "2024-04-02 10:00:00";
    kept->Update(*newer);
    EXPECT_EQ(std::tuple(kept->STT, kept->STP, std::string(kept->LC)),
              std::tuple(static_cast<int>(EQuestSTT::Ordering), static_cast<int>(EQuestSTP::OnAcheive),
                         std::string("2024-04-01 10:00:00")));
}

// Group order comes from the master row's GROUP and not its CATEG: quest 8 is Sub_Normal but
// belongs to Ticket, so it goes before the normal quests 3 and 5. Within a group the lower id is
// first, as with 2, 6, 9.
TEST_F(QuestRules, ListsGoByGroupThenIdAndPresentationsByStateFirst) {
    // Event, main, side, character, ticket, then normal quests.
    List<Ref<QuestDetail>> quests{
        Quest(5, EQuestSTT::Orderable), Quest(8, EQuestSTT::Orderable), Quest(7, EQuestSTT::Orderable),
        Quest(6, EQuestSTT::Orderable), Quest(3, EQuestSTT::Orderable), Quest(4, EQuestSTT::Orderable),
        Quest(2, EQuestSTT::Orderable), Quest(1, EQuestSTT::Acheive),   Quest(9, EQuestSTT::Orderable)};
    // Compare gives a three-way number, and the sort wants a strict "comes before", hence the test
    // against zero. Equal records must yield false for the ordering to be valid.
    quests.Sort([](const auto& a, const auto& b) { return QuestDetail::Compare(*a, *b) < 0; });
    EXPECT_THAT(DFs(quests), ElementsAre(4, 1, 2, 6, 9, 7, 8, 3, 5));
    // Quest 1 is the only achieved one, so it drops from second place to last while the others
    // keep their group and id order.
    quests.Sort([](const auto& a, const auto& b) { return QuestDetail::CompareAchieve(*a, *b) < 0; });
    EXPECT_THAT(DFs(quests), ElementsAre(4, 2, 6, 9, 7, 8, 3, 5, 1));
}

// ElementsAre compares the sequence as well as the content, so these expectations fix the order in
// which the keys are produced. A flag without keys of its own, such as eWEALTH, gives an empty
// list.
TEST_F(QuestRules, FilterFlagsBecomeKeys) {
    EXPECT_THAT(EQuestTypeKindExtension::CreateQuestTypeKeyList(EQuestTypeFilterKind::eFREE_QUEST_ALL),
                ElementsAre(5007, 5009, 5001));
    EXPECT_THAT(EQuestConditionKindExtension::CreateQuestCategoryKey(EQuestConditionKind::eDAILY), ElementsAre(4));
    EXPECT_THAT(EQuestConditionKindExtension::CreateQuestCategoryKey(EQuestConditionKind::eFREE_QUEST_ALL),
                ElementsAre(3, 4));
    EXPECT_THAT(ERewardTypeKindExtension::CreateItemCategoryKey(ERewardTypeKind::eWEALTH), IsEmpty());
    // Materials, all the equipment, food, then the other items.
    EXPECT_THAT(ERewardTypeKindExtension::CreateItemCategoryKey(ERewardTypeKind::eFREE_QUEST_ALL),
                ElementsAre(11, 51, 52, 53, 54, 55, 20, 21, 31, 32, 40, 16, 13, 12, 14, 15, 50));
}

TEST_F(QuestRules, TheBadgeWaitsForAKeySideQuestWhileNoStoryQuestRuns) {
    const int side = static_cast<int>(EQuestCategory::Side), main = static_cast<int>(EQuestCategory::Main);
    // Each call works the badge out afresh from the list it is given and overwrites the stored
    // answer. The badge set here has to be gone after the next call, and the last call in the test
    // has to bring it back.
    QuestListWindow::SetUpdateQuestBadge({Quest(2, EQuestSTT::Orderable, side)});
    EXPECT_EQ(Preferences::GetString(QuestListWindow::kBadgeKey), "side");
    QuestListWindow::SetUpdateQuestBadge({Quest(2, EQuestSTT::Orderable, side), Quest(6, EQuestSTT::Ordering, side)});
    EXPECT_FALSE(QuestListWindow::IsNeedKeyBadge());
    // Quest 6 is a side quest that waits, but its row has no KEY_QUEST, so it raises no badge.
    QuestListWindow::SetUpdateQuestBadge({Quest(6, EQuestSTT::Orderable, side), Quest(1, EQuestSTT::Orderable, main)});
    EXPECT_FALSE(QuestListWindow::IsNeedKeyBadge());
    // A main quest under way keeps the badge away too, and another kind of quest under way does not.
    QuestListWindow::SetUpdateQuestBadge({Quest(2, EQuestSTT::Orderable, side), Quest(1, EQuestSTT::Ordering, main)});
    EXPECT_FALSE(QuestListWindow::IsNeedKeyBadge());
    QuestListWindow::SetUpdateQuestBadge({Quest(2, EQuestSTT::Orderable, side), Quest(4, EQuestSTT::Ordering, 3)});
    EXPECT_TRUE(QuestListWindow::IsNeedKeyBadge());
}

TEST_F(QuestRules, EachTabListsItsOwnGroup) {
    const std::pair<ETabKind, EQuestGroup> tabs[] = {
        {ETabKind::eMAIN, EQuestGroup::Main},         {ETabKind::eSIDE, EQuestGroup::Side},
        {ETabKind::eCHARA, EQuestGroup::Chara},       {ETabKind::eFREE, EQuestGroup::Normal},
        {ETabKind::eEVENT, EQuestGroup::Event},       {ETabKind::eTICKET, EQuestGroup::Ticket},
        {ETabKind::eEVENT_SELECT, EQuestGroup::None}, {ETabKind::eAUTO, EQuestGroup::None}};
    // The tab is printed as a number on failure because a scoped enum does not stream by itself.
    for (const auto& [tab, group] : tabs) EXPECT_EQ(QuestListWindow::GroupOf(tab), group) << static_cast<int>(tab);
}

TEST_F(QuestRules, TheBoardOpensOnTheTabOfWhatIsUnderWay) {
    const int side = static_cast<int>(EQuestCategory::Side);
    // A waiting key quest outranks an ordinary one under way: 2 is only orderable, 5 is ordered,
    // and the side tab opens. Without a key quest, main goes before free whatever the list order,
    // and an event quest under way or an empty list leads to the free tab.
    EXPECT_EQ(QuestListWindow::ChooseTab({Quest(2, EQuestSTT::Orderable, side), Quest(5, EQuestSTT::Ordering)}),
              ETabKind::eSIDE);
    EXPECT_EQ(QuestListWindow::ChooseTab({Quest(5, EQuestSTT::Ordering), Quest(1, EQuestSTT::Ordering)}),
              ETabKind::eMAIN);
    EXPECT_EQ(QuestListWindow::ChooseTab({Quest(4, EQuestSTT::Ordering)}), ETabKind::eFREE);
    EXPECT_EQ(QuestListWindow::ChooseTab({}), ETabKind::eFREE);
    // The constructor's table has its only key quest in the side group. Row 10 adds one in the
    // normal group, so that two key quests can compete.
    SetTable(MasterData::Quest, R"([
        {DF: 2, GROUP: Side, CATEG: Side, TYPE: Subjugation, KEY_QUEST: 1},
        {DF: 7, GROUP: Chara, CATEG: Chara, TYPE: Talk},
        {DF: 8, GROUP: Ticket, CATEG: Sub_Normal, TYPE: Delivery},
        {DF: 10, GROUP: Normal, CATEG: Sub_Normal, TYPE: Delivery, KEY_QUEST: 1}])");
    const std::pair<List<Ref<QuestDetail>>, ETabKind> cases[] = {
        // A key quest under way wins over one that only waits: its own tab opens.
        {{Quest(2, EQuestSTT::Orderable, side), Quest(10, EQuestSTT::Ordering)}, ETabKind::eFREE},
        {{Quest(7, EQuestSTT::Ordering)}, ETabKind::eCHARA},
        {{Quest(8, EQuestSTT::Ordering)}, ETabKind::eTICKET}};
    // The failure message reads the first quest of the list, so each case here needs at least one.
    for (const auto& [quests, tab] : cases) EXPECT_EQ(QuestListWindow::ChooseTab(quests), tab) << quests.front()->DF;
}

// The first call for quest 1 is a report and is queued; its repeat and the later 4, 0 record are
// both dropped. Quest 2 has no report in the queue, so its two identical records both stay, which
// makes the result 1, 2, 2.
TEST_F(QuestRules, AReportIsQueuedOnceAndBlocksLaterRecordsOfItsQuest) {
    QuestAcheiveManager::Regist(1, 3, 3);
    QuestAcheiveManager::Regist(1, 3, 3);
    QuestAcheiveManager::Regist(1, 4, 0);
    QuestAcheiveManager::Regist(2, 4, 0);
    QuestAcheiveManager::Regist(2, 4, 0);
    EXPECT_THAT(DFs(QuestAcheiveManager::Queue()), ElementsAre(1, 2, 2));
}

TEST_F(QuestRules, FreeQuestsGoByEtherEitherWayWithThoseUnderWayFirst) {
    // The ether rewards are 500, 100, none and 900 for quests 11 to 14. A quest without the reward
    // sorts as the smallest amount, so 13 leads the waiting quests going up and ends them going
    // down.
    SetTable(MasterData::Quest, R"([
        {DF: 11, GROUP: Normal, CATEG: Sub_Normal, TYPE: Delivery, KANA: あ, RWD_WTH: [{DF: 2, CNT: 500}]},
        {DF: 12, GROUP: Normal, CATEG: Sub_Normal, TYPE: Item, KANA: い, RWD_WTH: [{DF: 2, CNT: 100}]},
        {DF: 13, GROUP: Normal, CATEG: Sub_Extra, TYPE: Subjugation, KANA: う},
        {DF: 14, GROUP: Normal, CATEG: Sub_Normal, TYPE: Delivery, KANA: え, RWD_WTH: [{DF: 2, CNT: 900}]}])");
    // Quest 14 is the one under way and has the largest reward. It stays first in ascending order
    // too, where its amount alone would put it last.
    List<Ref<QuestDetail>> quests{Quest(11, EQuestSTT::Orderable), Quest(12, EQuestSTT::Orderable),
                                  Quest(13, EQuestSTT::Orderable), Quest(14, EQuestSTT::Ordering)};
    for (const auto& [order, expected] : {std::pair{EOrder::eASC, std::vector{14, 13, 12, 11}},
                                          std::pair{EOrder::eDESC, std::vector{14, 11, 12, 13}}}) {
        // FreeListLess already answers "comes before" as a bool, so unlike the Compare functions
        // it needs no test against zero. The direction is handled inside it and must not be
        // reversed again here.
        quests.Sort([order](const auto& a, const auto& b) {
            return QuestListView::FreeListLess(*a, *b, EFreeQuestSort::eRWD_ETHER, order);
        });
        EXPECT_THAT(DFs(quests), testing::ElementsAreArray(expected));
    }

    // A quest has to pass all three filters. The reward filter is held at its widest value, which
    // lets through even quest 13 with no reward in its row, so only type and condition vary. The
    // results keep the order of the last sort, descending, hence 14 before 11.
    const auto kept = [&](EQuestTypeFilterKind type, EQuestConditionKind condition) {
        return DFs(quests.FindAll([&](const auto& quest) {
            return QuestListView::PassesFilters(*MasterData::Quest->Find(quest->DF), ERewardTypeKind::eFREE_QUEST_ALL,
                                                type, condition);
        }));
    };
    EXPECT_THAT(kept(EQuestTypeFilterKind::eDELIVERY, EQuestConditionKind::eFREE_QUEST_ALL), ElementsAre(14, 11));
    EXPECT_THAT(kept(EQuestTypeFilterKind::eFREE_QUEST_ALL, EQuestConditionKind::eDAILY), ElementsAre(13));
    // No type selected means nothing passes; it is not treated as no filter.
    EXPECT_THAT(kept(EQuestTypeFilterKind::eNONE, EQuestConditionKind::eFREE_QUEST_ALL), IsEmpty());
}

// The wording follows the same rounding as the retry lock. At 21:30 there are 2.5 hours left and
// the text says 3 hours, 30 seconds are shown exactly, and at midnight itself a full 24 hours
// remain, which reads as 2 days.
TEST_F(QuestRules, TheMissionsResetAtTheServersMidnight) {
    for (const auto& [now, text] :
         {std::pair{"2024-04-02 21:30:00", "あと3時間"}, std::pair{"2024-04-02 23:59:30", "あと30秒"},
          std::pair{"2024-04-02 00:00:00", "あと2日"}}) {
        GameStateManager::Instance()->SetServerTime(now);
        EXPECT_EQ(MissionManager::RestTimeText(), text) << now;
    }
}

TEST_F(QuestRules, TheTitleFilterKeepsItsKindOrWhetherItIsEarned) {
    // Earned means that NOW has reached NXT, so an earned title stands at 1 of 1 and an unearned
    // one at 0 of 1.
    const auto title = [](int df, int type, bool earned) {
        return MakeRef(DegreeMissionInfo{.DF = df, .NOW = earned ? 1 : 0, .NXT = 1, .TYP = type});
    };
    // Only title 1 is earned, and the three types differ, so each filter picks a distinct set. A
    // filter that matches no title's kind, or is not about missions at all such as eMACE, gives an
    // empty list and not the whole one.
    const List<Ref<DegreeMissionInfo>> titles{title(1, 1, true), title(2, 2, false), title(3, 5, false)};
    const auto kept = [&](EFilterKind filter) { return DFs(MissionManager::MakeDegreeDispList(titles, filter)); };
    EXPECT_THAT(kept(EFilterKind::eALL), ElementsAre(1, 2, 3));
    EXPECT_THAT(kept(EFilterKind::eMISSION_ACHIEVE), ElementsAre(1));
    EXPECT_THAT(kept(EFilterKind::eMISSION_NOTACHIEVE), ElementsAre(2, 3));
    EXPECT_THAT(kept(EFilterKind::eMISSION_ALTER), ElementsAre(2));
    EXPECT_THAT(kept(EFilterKind::eMISSION_OTHER), ElementsAre(3));
    EXPECT_THAT(kept(EFilterKind::eMISSION_EXPLORE), IsEmpty());
    EXPECT_THAT(kept(EFilterKind::eMACE), IsEmpty());
}

}  // namespace

namespace {

// The rows carry no more than the group, which together with the orders' states is what the limit
// depends on. Normal, main and side have six quests each: five to be under way and a sixth to be
// shown.
class QuestOrderLimit : public GameTest {
protected:
    QuestOrderLimit() {
        SetTable(MasterData::Quest, R"([
            {DF: 10, GROUP: Normal}, {DF: 11, GROUP: Normal}, {DF: 12, GROUP: Normal}, {DF: 13, GROUP: Normal},
            {DF: 14, GROUP: Normal}, {DF: 15, GROUP: Normal},
            {DF: 20, GROUP: Main}, {DF: 21, GROUP: Main}, {DF: 22, GROUP: Main}, {DF: 23, GROUP: Main},
            {DF: 24, GROUP: Main}, {DF: 25, GROUP: Main},
            {DF: 30, GROUP: Side}, {DF: 31, GROUP: Side}, {DF: 32, GROUP: Side}, {DF: 33, GROUP: Side},
            {DF: 34, GROUP: Side}, {DF: 35, GROUP: Side},
            {DF: 40, GROUP: Event}, {DF: 41, GROUP: Event}, {DF: 42, GROUP: Event}, {DF: 43, GROUP: Event},
            {DF: 44, GROUP: Event}])");
    }
    // All the orders get the same state, so a case can turn a full list into one that does not
    // count just by passing Orderable.
    static List<Ref<QuestDetail>> Orders(std::initializer_list<int> ids, EQuestSTT state = EQuestSTT::Ordering) {
        List<Ref<QuestDetail>> list;
        for (const int id : ids) {
            const auto quest = MakeRef<QuestDetail>();
            quest->DF = id;
            quest->STT = static_cast<int>(state);
            list.Add(quest);
        }
        return list;
    }
};

TEST_F(QuestOrderLimit, AFifthQuestUnderWayInItsGroupBlocksASixth) {
    // The quest shown is not among the orders. With four normal quests under way there is room for
    // one more; with five the limit is reached. In the last case there are five orders, but 99 has
    // no row and so no group, which leaves four that count.
    const struct {
        List<Ref<QuestDetail>> orders;
        int shown;
        bool max;
    } cases[] = {
        {Orders({10, 11, 12, 13}), 15, false},
        {Orders({10, 11, 12, 13, 14}), 15, true},
        {Orders({20, 21, 22, 23, 24}), 25, true},                         // the story counts as well
        {Orders({10, 11, 12, 13, 14}, EQuestSTT::Orderable), 15, false},  // only quests under way count
        {Orders({40, 41, 42, 43, 44}), 15, false},                        // another group's quests
        {Orders({30, 31, 32, 33, 34}), 35, false},                        // side quests have a limit of their own
        {Orders({10, 11, 12, 13, 99}), 15, false},                        // a quest without its row
    };
    for (const auto& c : cases) {
        const Ref<MasterQuestInfo> shown = MasterData::Quest->Find(c.shown);
        // The row is dereferenced below, so a missing one has to end the test here instead of
        // merely being recorded.
        ASSERT_TRUE(shown);
        EXPECT_EQ(QuestDetailWindow::IsOrdersMax(c.orders, *shown), c.max)
            << c.shown << " with " << c.orders.Count() << " orders";
    }
}

}  // namespace

namespace {

class QuestActionArea : public GameTest {};

// What the detail's action area offers, by the quest's state, kind and cost, and the items held for its delivery.
TEST_F(QuestActionArea, FollowsTheQuestsStateKindAndCost) {
    // Quests 21 and 22 differ only in group and category, to separate what can be cancelled from
    // what cannot. Quest 23 has nothing to deliver, and 24 adds a cost to order.
    SetTable(MasterData::Quest, R"([
        {DF: 21, GROUP: Side, CATEG: Side, TYPE: Delivery, DLV: [{DF: 5, QTY: 30, BDR: 2}]},
        {DF: 22, GROUP: Main, CATEG: Main, TYPE: Delivery, DLV: [{DF: 5, QTY: 30, BDR: 2}]},
        {DF: 23, GROUP: Side, CATEG: Side, TYPE: Subjugation},
        {DF: 24, GROUP: Side, CATEG: Side, TYPE: Delivery, DLV: [{DF: 5, BDR: 2}], COST: {WTH: {DF: 3, CNT: 1}}}])");
    // kNone is not a state stored on a record: it makes the loop pass a null record, the case of a
    // quest the player has no entry for.
    constexpr int kNone = 0, kOrderable = 2, kOrdering = 3, kAcheive = 4;
    const struct {
        // The count held is given directly and compared with BDR: 2 items allow a delivery of
        // quest 21 and 1 does not. Reaching the order limit replaces the order button but leaves
        // the delivery, and read-only turns everything off. For quest 24 the cost is shown only
        // beside the order button, and delivery has to wait until the quest is ordered, even with
        // enough items held.
        int df, stt, held;
        bool ordersMax, readOnly;
        // ignoreCancel, noNeedReport, deliver, cancel, order, ordersMax, cost
        std::array<bool, 7> look;
    } cases[] = {
        {21, kNone, 2, false, false, {false, false, true, false, false, false, false}},
        {21, kOrderable, 2, false, false, {false, false, true, false, true, false, false}},
        {21, kOrderable, 1, false, false, {false, false, false, false, true, false, false}},
        {21, kOrderable, 2, true, false, {false, false, true, false, false, true, false}},
        {21, kOrdering, 2, false, false, {false, false, true, true, false, false, false}},
        {21, kOrdering, 2, false, true, {false, false, false, false, false, false, false}},
        {21, kAcheive, 2, true, false, {false, false, false, false, false, true, false}},
        {22, kOrdering, 2, false, false, {true, false, true, false, false, false, false}},
        {23, kOrdering, 0, false, false, {false, true, false, true, false, false, false}},
        {24, kOrderable, 2, false, false, {false, false, false, false, true, false, true}},
        {24, kOrderable, 2, true, false, {false, false, false, false, false, true, false}},
        {24, kOrdering, 2, false, false, {false, false, true, true, false, false, false}},
    };
    for (const auto& c : cases) {
        QuestDetail quest;
        quest.DF = c.df;
        quest.STT = c.stt;
        // The record carries the cost too, as the master row of quest 24 does. The other quests
        // leave CST unset.
        if (c.df == 24) quest.CST = MakeRef(CostInfo{.WTH = MakeRef(DfCntInfo{.DF = 3, .CNT = 1})});
        const QuestDetailWindow::ActionLook look = QuestDetailWindow::ActionsOf(
            *MasterData::Quest->Find(c.df), c.stt == kNone ? nullptr : &quest, c.held, c.ordersMax, c.readOnly);
        // The fields must be listed in the same order as in the table's comment, since the array
        // has no names. The outer parentheses keep the macro from splitting its arguments at the
        // commas inside.
        EXPECT_EQ((std::array<bool, 7>{look.ignoreCancel, look.noNeedReport, look.deliver, look.cancel, look.order,
                                       look.ordersMax, look.cost}),
                  c.look)
            << "quest " << c.df << " in state " << c.stt << " with " << c.held;
    }

    const auto item = [](int df, int quality) { return MakeRef(InventoryInfo{.DF = df, .QTY = quality}); };
    // Of these only the second and third match: 29 is just below the quality asked for, 30 meets
    // it exactly, 6 is another kind, and the empty slot has to be skipped.
    const InventoryList::Items held{item(5, 29), item(5, 30), item(5, 40), item(6, 50), nullptr};
    EXPECT_EQ(QuestDetailWindow::CountMatching(held, 5, 30), 2);
}

}  // namespace

namespace {

class QuestOtherTargets : public GameTest {};

// The items of a delivery's targets after the first: for each its count of the unworn items of its kind and at least
// its quality, unlocked ones first and the least good first; nothing when one of them has too few.
TEST_F(QuestOtherTargets, AreTheLeastGoodUnlockedItemsOfEachOrNothing) {
    // Quest 31 has two further targets, 32 has none, and 33 asks for an item of kind 8, which is
    // not held.
    SetTable(MasterData::Quest, R"([
        {DF: 31, TYPE: Delivery, DLV: [{DF: 5, BDR: 1}, {DF: 6, QTY: 30, BDR: 2}, {DF: 7, BDR: 1}]},
        {DF: 32, TYPE: Delivery, DLV: [{DF: 5, BDR: 1}]},
        {DF: 33, TYPE: Delivery, DLV: [{DF: 5, BDR: 1}, {DF: 8, BDR: 1}]}])");
    const auto item = [](int64_t id, int df, int quality, int locked = 0, int worn = 0) {
        return MakeRef(InventoryInfo{.ID = id, .DF = df, .QTY = quality, .HLD = locked, .EC = worn});
    };
    // For kind 6 at quality 30, item 2 is too poor, item 6 is worn and item 3 is locked. Items 4
    // and 5 are enough for the two needed, so the locked one is not touched.
    const InventoryList::Items held{item(1, 5, 10), item(2, 6, 29),       item(3, 6, 60, 1), item(4, 6, 50),
                                    item(5, 6, 30), item(6, 6, 35, 0, 2), item(7, 7, 90),    nullptr};
    // Reduces the result to ids in the order returned, and keeps "no selection possible" apart
    // from an empty selection.
    const auto ids = [&](int quest) -> std::optional<std::vector<int64_t>> {
        const auto items = QuestDeliveryManager::OtherTargetsItems(*MasterData::Quest->Find(quest), held);
        if (!items) return std::nullopt;
        std::vector<int64_t> found;
        for (const Ref<InventoryInfo>& each : *items) found.push_back(each->ID);
        return found;
    };
    // Item 5 with quality 30 goes before item 4 with 50, then item 7 serves the last target. Item
    // 1 is absent because it fits the first target, which is not filled here.
    EXPECT_EQ(ids(31), (std::vector<int64_t>{5, 4, 7}));
    // With no further targets there is nothing to find, so the answer is an empty list, a success.
    // Quest 33 below gives no list at all because one target cannot be met.
    EXPECT_EQ(ids(32), std::vector<int64_t>{});
    EXPECT_EQ(ids(33), std::nullopt);
}

}  // namespace
