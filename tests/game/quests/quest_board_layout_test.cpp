// Where the board's buttons lie: none of them over the quest's details, however wide the window.
#include <gtest/gtest.h>

#include <map>

#include "engine/device/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_quest.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/reward.h"
#include "game/quests/board/quest_list_view.h"
#include "game/quests/board/quest_main_list_view.h"
#include "game/quests/quest_list_window.h"
#include "game/quests/quest_window.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

using QuestBoardLayout = GameUiTest;

// The row under the list holds the order count and the order list's and the missions' buttons; the event page's
// button, shown while an event runs, once lay at the row's end and over the details' lower left corner, so that a
// person saw it drawn on the quest's own buttons.
TEST_F(QuestBoardLayout, NoButtonOfTheBoardLiesOverTheQuestsDetails) {
    for (const int width : {1136, 1300}) {
        SCOPED_TRACE(testing::Message() << width << "x640");
        Screen::SetDisplaySize(width, 640);
        const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Quest/UI_QuestBoard_Root");
        const Handle<SceneObject> board = root->FindDescendant("Board");
        ASSERT_TRUE(board);
        const Handle<SceneObject> detail = board->FindDescendant("Detail");
        ASSERT_TRUE(detail);
        detail->SetActive(true);
        const char* const buttons[] = {"Orders", "Running", "Missions", "EventButton"};
        for (const char* name : buttons) {
            const Handle<SceneObject> button = board->FindDescendant(name);
            ASSERT_TRUE(button) << name;
            button->SetActive(true);
        }
        Step(2);
        const Box details = BoxOf(*detail->Get<UiRect>());
        for (const char* name : buttons) {
            const Box box = BoxOf(*board->FindDescendant(name)->Get<UiRect>());
            EXPECT_FALSE(box.Overlaps(details)) << name << " lies over the details";
        }
        DestroyImmediate(root);
    }
}

// A finished quest's stamp leaves its name, state and the parts beside them readable, where it lay over the time left
// of an event's quest (あと1460日).
TEST_F(QuestBoardLayout, AFinishedQuestsStampCoversNoneOfItsTexts) {
    const Handle<SceneObject> bar = Resources::Instantiate("UI/UI_Quest/QuestBar");
    const Handle<SceneObject> stamp = bar->FindChild("Cleared");
    ASSERT_TRUE(stamp);
    stamp->SetActive(true);
    std::vector<Handle<SceneObject>> texts{bar->FindChild("Name"), bar->FindChild("State")};
    for (const Handle<SceneObject>& part : bar->FindChild("Parts")->Children()) {
        part->SetActive(true);
        texts.push_back(part);
    }
    for (const Handle<SceneObject>& mark : bar->FindDescendant("Marks")->Children()) mark->SetActive(true);
    Step(2);
    const Box stamped = BoxOf(*stamp->Get<UiRect>());
    for (const Handle<SceneObject>& text : texts)
        for (const Handle<UiRect>& widget : text->GetAllInChildren<UiRect>())
            if (widget->Object()->IsActiveInHierarchy() && widget->Size() != Vec2(0))
                EXPECT_FALSE(stamped.Overlaps(BoxOf(*widget))) << "the stamp lies over " << widget->Object()->Path();
    DestroyImmediate(bar);
}

// The missions' tabs stand side by side with a few units between them: a badge at a tab's corner that stood out over
// that gap lay across the next tab too, and read as that tab's.
TEST_F(QuestBoardLayout, EachBadgeOfTheMissionsTabsLiesOnItsOwnTab) {
    const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Quest/UI_QuestMission_Wid");
    const Handle<SceneObject> content = root->FindDescendant("Content");
    ASSERT_TRUE(content);
    content->SetActive(true);
    const char* const tabs[] = {"Daily", "Degree", "Event"};
    int badges = 0;
    for (const char* name : tabs) {
        const Handle<SceneObject> badge = content->FindChild(name)->FindChild("Badge");
        if (!badge) continue;
        ++badges;
        badge->SetActive(true);
    }
    Step(2);
    EXPECT_EQ(badges, 2) << "the daily and the event tab";
    for (const char* name : tabs) {
        const Handle<SceneObject> badge = content->FindChild(name)->FindChild("Badge");
        if (!badge) continue;
        const Box box = BoxOf(*badge->Get<UiRect>());
        for (const char* other : tabs) {
            const Box tab = BoxOf(*content->FindChild(other)->Get<UiRect>());
            if (other == name)
                EXPECT_TRUE(tab.min.x <= box.min.x && box.max.x <= tab.max.x)
                    << name << "'s badge stands beside its tab";
            else
                EXPECT_FALSE(tab.Overlaps(box)) << name << "'s badge lies on " << other;
        }
    }
    DestroyImmediate(root);
}

// The missions' title tab shows its filter button at the right of the tabs' row, beside the time left of the daily
// missions, which stays where it is; the longest time, in hours, once lay under the button's ALL.
TEST_F(QuestBoardLayout, TheMissionsFilterButtonLeavesTheDailyTimeLeftWhole) {
    const Handle<SceneObject> root = Resources::Instantiate("UI/UI_Quest/UI_QuestMission_Wid");
    const Handle<SceneObject> content = root->FindDescendant("Content");
    ASSERT_TRUE(content);
    content->FindChild("Filter")->SetActive(true);
    content->FindChild("Filter/Button/Caption")->Get<Label>()->text = "ALL";
    const Handle<Label> left = content->FindChild("Reset/Value")->Get<Label>();
    left->text = "あと23時間";
    Step(2);
    const Box time = BoxOf(*left);
    EXPECT_FALSE(time.Overlaps(BoxOf(*content->FindChild("Filter/Button")->Get<UiRect>())))
        << "the filter button lies over the time left";
    for (const char* tab : {"Daily", "Degree"})
        EXPECT_FALSE(BoxOf(*content->FindChild("Reset")->GetInChildren<Label>())
                         .Overlaps(BoxOf(*content->FindChild(tab)->Get<UiRect>())))
            << "the caption lies over the tab " << tab;
    DestroyImmediate(root);
}

// The home and the town map open the board again on the tab it was left on, the event page too.
TEST_F(QuestBoardLayout, TheBoardRemembersTheTabItWasLeftOn) {
    using ETabKind = QuestListWindow::ETabKind;
    SetTable(MasterData::Quest, "[{DF: 31, NAME: 見本, CATEG: Side, GROUP: Side}]");
    EXPECT_EQ(QuestListWindow::GetLastTabKind(), ETabKind::eMAIN) << "before any board";
    for (const ETabKind tab : {ETabKind::eSIDE, ETabKind::eEVENT_SELECT, ETabKind::eFREE}) {
        const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
        board->Init(nullptr, nullptr, {}, nullptr, tab);
        Step(2);
        board->Object()->SetActive(false);
        EXPECT_EQ(QuestListWindow::GetLastTabKind(), tab);
    }
}

// A tab lists its own visible quests and counts only its own under way, the missions button its open missions; a
// board opened on the event page ends at once when that page is left.
TEST_F(QuestBoardLayout, ATabCountsAndListsOnlyItsOwnQuestsAndAnEventOnlyBoardEndsAtOnce) {
    using ETabKind = QuestListWindow::ETabKind;
    SetTable(MasterData::Quest, R"([
        {DF: 41, NAME: 一, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery},
        {DF: 42, NAME: 二, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery},
        {DF: 43, NAME: 三, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery},
        {DF: 44, NAME: 隠, CATEG: Sub_Normal, GROUP: Normal, TYPE: Delivery, INVISIBLE: true},
        {DF: 45, NAME: 脇, CATEG: Side, GROUP: Side, TYPE: Delivery},
        {DF: 46, NAME: 脇二, CATEG: Side, GROUP: Side, TYPE: Delivery},
        {DF: 47, NAME: 祭, CATEG: Event_Normal, GROUP: Event, TYPE: Delivery, EVENT: 0},
        {DF: 48, NAME: 他の祭, CATEG: Event_Normal, GROUP: Event, TYPE: Delivery, EVENT: 7}])");
    const auto quest = [](int df, EQuestSTT state) {
        const auto detail = MakeRef<QuestDetail>();
        detail->DF = df;
        detail->STT = static_cast<int>(state);
        return detail;
    };
    State().sQuestStatusList = {quest(41, EQuestSTT::Ordering),  quest(42, EQuestSTT::Ordering),
                                quest(43, EQuestSTT::Orderable), quest(44, EQuestSTT::Ordering),
                                quest(45, EQuestSTT::Ordering),  quest(46, EQuestSTT::Ordering),
                                quest(47, EQuestSTT::Orderable), quest(48, EQuestSTT::Orderable)};
    const auto mission = [](int given) { return MakeRef(DailyMissionInfo::Info{.GVN = given}); };
    State().sDailyMission = MakeRef(DailyMissionInfo{.LST = {mission(0), mission(1), mission(0)}});

    const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
    board->Init(nullptr, nullptr, {}, nullptr, ETabKind::eFREE);
    Step(2);
    const Handle<SceneObject> root = board->Object();
    const auto text = [&](std::initializer_list<const char*> path) {
        Handle<SceneObject> at = root;
        for (const char* name : path) at = at->FindDescendant(name);
        return at->Get<Label>()->text;
    };
    EXPECT_EQ(text({"Orders", "Amount"}), "3") << "the hidden quest is under way too";
    EXPECT_EQ(text({"Orders", "Limit"}), "/5");
    EXPECT_EQ(text({"Missions", "Badge", "Caption"}), "2");
    const auto listed = [](const Handle<SceneObject>& board) {
        std::vector<int> dfs;
        for (const Handle<QuestBar>& bar : board->GetAllInChildren<QuestBar>(Inactive::Include))
            if (bar->Info()) dfs.push_back(bar->Info()->DF);
        std::ranges::sort(dfs);
        return dfs;
    };
    EXPECT_EQ(listed(root), (std::vector{41, 42, 43}));
    DestroyImmediate(root);

    // The event tab lists the quests of the event last chosen, none of another's.
    const Handle<QuestWindow> event = QuestWindow::Create(m_systemUi);
    event->Init(nullptr, nullptr, {}, nullptr, ETabKind::eEVENT);
    Step(2);
    EXPECT_EQ(listed(event->Object()), (std::vector{47}));
    DestroyImmediate(event->Object());

    // Opened on the event page, the board reports to its opener as soon as the page is left.
    const Handle<QuestWindow> events = QuestWindow::Create(m_systemUi);
    int exits = 0;
    events->Init(nullptr, nullptr, {}, Unowned([&](bool, int, bool) { ++exits; }), ETabKind::eEVENT_SELECT);
    Step(2);
    events->Object()->GetInChildren<QuestListWindow>(Inactive::Include)->OnClose();
    EXPECT_EQ(exits, 1);
}

// A board opened on the event tab goes back to the event page when left, and ends at once, without its closing
// motion and without a call for the shop, when that page is left.
TEST_F(QuestBoardLayout, AnEventTabGoesBackToItsPageAndABoardOpenedThereEndsWhenThePageIsLeft) {
    using ETabKind = QuestListWindow::ETabKind;
    SetTable(MasterData::Quest, "[{DF: 47, NAME: 祭, CATEG: Event_Normal, GROUP: Event, TYPE: Delivery, EVENT: 0}]");
    const auto quest = MakeRef<QuestDetail>();
    quest->DF = 47;
    quest->STT = static_cast<int>(EQuestSTT::Orderable);
    State().sQuestStatusList = {quest};
    std::vector<bool> exits;
    const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
    board->Init(nullptr, nullptr, {}, Unowned([&](bool, int, bool shop) { exits.push_back(shop); }), ETabKind::eEVENT);
    Step(2);
    const Handle<QuestListWindow> list = board->Object()->GetInChildren<QuestListWindow>(Inactive::Include);
    const auto title = [](const Handle<QuestListWindow>& window) {
        return std::string(window->Object()->FindChild("Bar")->FindChild("Title")->Get<Label>()->text);
    };
    EXPECT_EQ(title(list), "イベント") << "opened for the events, the page is named for them";
    list->OnClose();
    EXPECT_EQ(list->NowTab(), ETabKind::eEVENT_SELECT);
    EXPECT_TRUE(exits.empty()) << "the event page comes first";
    list->OnClose();
    EXPECT_EQ(exits, std::vector<bool>{false});

    const Handle<QuestWindow> quests = QuestWindow::Create(m_systemUi);
    quests->Init(nullptr, nullptr, {}, nullptr, ETabKind::eFREE);
    Step(2);
    EXPECT_EQ(title(quests->Object()->GetInChildren<QuestListWindow>(Inactive::Include)), "クエスト");
}

// The story tab takes the quests whose own record says main, whatever group their rows are filed under: a main
// quest filed with the side quests is still the chapter under way, and a record of another category is not.
TEST_F(QuestBoardLayout, TheStoryTabGoesByEachRecordsOwnCategory) {
    using ETabKind = QuestListWindow::ETabKind;
    SetTable(MasterData::Quest, R"([
        {DF: 61, NAME: 旅立ち, CATEG: Main, GROUP: Side, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 1},
        {DF: 62, NAME: 塔へ, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 1}])");
    const auto quest = [](int df, EQuestCategory categ) {
        const auto detail = MakeRef<QuestDetail>();
        detail->DF = df;
        detail->STT = static_cast<int>(EQuestSTT::Ordering);
        detail->CATEG = static_cast<int>(categ);
        return detail;
    };
    State().sQuestStatusList = {quest(61, EQuestCategory::Main), quest(62, EQuestCategory::Side)};
    const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
    board->Init(nullptr, nullptr, {}, nullptr, ETabKind::eMAIN);
    Step(2);
    std::map<int, EQuestBarStat> stats;
    for (const Handle<QuestMainBar>& bar : board->Object()->GetAllInChildren<QuestMainBar>())
        if (bar->Master()) stats[bar->Master()->CHAPTER] = bar->Stat();
    EXPECT_EQ(stats[1], EQuestBarStat::eACTIVE);
    EXPECT_NE(stats[2], EQuestBarStat::eACTIVE);
}

}  // namespace
