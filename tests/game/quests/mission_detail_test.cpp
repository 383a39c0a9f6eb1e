// A title that a locked quest asks for: its mission in a window of its own, and from there the side quests of the
// chapter that leads towards it.
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_quest.h"
#include "game/messages/social/degree_mission_info.h"
#include "game/net/schema/quest.h"
#include "game/quests/mission_detail_window.h"
#include "game/quests/quest_list_window.h"
#include "game/quests/quest_window.h"
#include "support/game_ui_fixture.h"
#include "support/records.h"

namespace {

using ETabKind = QuestListWindow::ETabKind;

class MissionDetail : public GameUiTest {
protected:
    MissionDetail() {
        // Title 7 leads through chapter 2 of the side quests at its first step and through none at its second; title 9
        // through the first chapter.
        MasterData::Degree = ::Record<MasterDegree>(R"({List: [
            {DF: 7, STP: 1, TYP: 2, NAME: 釜の番人, DESC: 調合を2回行った。, KEY_SIDE_QUEST: 2},
            {DF: 7, STP: 2, TYP: 2, NAME: 調合の名手, DESC: 調合を20回行った。},
            {DF: 8, STP: 1, TYP: 1, NAME: 見回り番, DESC: 魔物を10体倒した。},
            {DF: 9, STP: 1, TYP: 2, NAME: 森の友, DESC: 依頼を3回こなした。, KEY_SIDE_QUEST: 1}]})");
    }
    static Ref<DegreeMissionInfo> Mission(int df, int now, int next, int count, int border) {
        return MakeRef(DegreeMissionInfo{.DF = df,
                                         .NOW = now,
                                         .NXT = next,
                                         .BDR = border,
                                         .CNT = count,
                                         .NAME = "自前の名前",
                                         .DESC = "自前の説明"});
    }
    static std::string Text(const Handle<SceneObject>& root, std::string_view path) {
        return root->FindChild(path)->Get<Label>()->text;
    }
    // Where an object of the window lies, in the window's own space.
    static Rect Box(const Handle<MissionDetailWindow>& window, std::string_view name) {
        const Handle<UiRect> rect = window->Object()->FindDescendant(name)->Get<UiRect>();
        return BoxAround(rect->LocalRect(), window->Object()->WorldToLocal() * rect->Object()->LocalToWorld());
    }
};

// The button shows only where the title row of the mission's next step names a chapter, and the window ends under what
// it shows: under the button, or as far under the bar when there is none.
TEST_F(MissionDetail, TheBarShowsTheNextStepAndTheButtonOnlyWhereItLeadsToAChapter) {
    struct Case {
        const char* what;
        Ref<DegreeMissionInfo> mission;
        bool button;
        const char* title;
        const char* progress;
        float gauge;
    };
    const Case cases[] = {
        {"first step, tied to chapter 2", Mission(7, 0, 1, 1, 2), true, "釜の番人", "1/2", 0.5f},
        {"tied to the first chapter", Mission(9, 0, 1, 1, 3), true, "森の友", "1/3", 1 / 3.0f},
        {"second step, tied to none", Mission(7, 1, 2, 5, 20), false, "調合の名手", "5/20", 0.25f},
        {"a title whose step has no chapter", Mission(8, 0, 1, 3, 10), false, "見回り番", "3/10", 0.3f},
        {"a title without a row", Mission(99, 0, 1, 0, 4), false, "自前の名前", "0/4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Handle<MissionDetailWindow> window =
            Resources::Instantiate<MissionDetailWindow>("UI/UI_Quest/UI_QuestMissionDetail_Wid", m_systemUi);
        window->Init(c.mission, nullptr);
        Step(10);
        const Handle<SceneObject> bar = window->Object()->FindDescendant("Bar");
        EXPECT_TRUE(window->Object()->IsActive());
        EXPECT_EQ(window->Object()->FindDescendant("GotoQuest")->IsActive(), c.button);
        EXPECT_EQ(Text(bar, "Title"), c.title);
        EXPECT_EQ(Text(bar, "Progress"), c.progress);
        EXPECT_FLOAT_EQ(bar->FindChild("Gauge")->Get<ProgressBar>()->Value(), c.gauge);
        EXPECT_EQ(UiDriver::IsShown("サイドクエストへ"), c.button);
        const Rect frame = Box(window, "Frame");
        const Rect shown = Box(window, "Bar");
        const Rect button = Box(window, "GotoQuest");
        EXPECT_NEAR(frame.Max().y - shown.Max().y, 146 - 58, 1) << "the bar keeps under the title";
        if (c.button) {
            EXPECT_GT(shown.y, button.Max().y);
            EXPECT_NEAR(button.y - frame.y, 64 - 34, 1);
        } else {
            EXPECT_NEAR(shown.y - frame.y, 64 - 34, 1) << "no empty band under the bar";
        }
        DestroyImmediate(window->Object());
    }

    // Given a mission with a chapter after one without, the window has its button's room again.
    const Handle<MissionDetailWindow> window =
        Resources::Instantiate<MissionDetailWindow>("UI/UI_Quest/UI_QuestMissionDetail_Wid", m_systemUi);
    window->Init(Mission(8, 0, 1, 3, 10), nullptr);
    Step(10);
    const float without = Box(window, "Frame").height;
    window->Init(Mission(7, 0, 1, 1, 2), nullptr);
    Step(10);
    EXPECT_FLOAT_EQ(Box(window, "Frame").height, 340);
    EXPECT_LT(without, 340 - 100);
}

TEST_F(MissionDetail, TheButtonHandsOverTheChapterAndClosesTheWindow) {
    const Handle<MissionDetailWindow> window =
        Resources::Instantiate<MissionDetailWindow>("UI/UI_Quest/UI_QuestMissionDetail_Wid", m_systemUi);
    std::vector<int> jumps;
    window->Init(Mission(7, 0, 1, 1, 2), Unowned([&](int chapter) { jumps.push_back(chapter); }));
    UiDriver::Tap("サイドクエストへ");
    EXPECT_EQ(jumps, std::vector{2});
    UiDriver::Gone("UI_QuestMissionDetail_Wid");

    // Without a jump it only closes; opened again, it shows the mission it is given.
    window->Init(Mission(7, 0, 1, 1, 2), nullptr);
    UiDriver::Tap("サイドクエストへ");
    UiDriver::Gone("UI_QuestMissionDetail_Wid");
    EXPECT_EQ(jumps, std::vector{2});
}

// From the board: a locked main quest asks for title 7; its row opens the mission, and the mission's button the side
// tab on chapter 2's key quest with the lowest number, though a quest of chapter 1 is under way and would be chosen
// otherwise. The chapter holds for that one build of the tab.
TEST_F(MissionDetail, TheBoardJumpsToTheKeyQuestOfTheTitlesChapterOnce) {
    SetTable(MasterData::Quest, R"([
        {DF: 11, NAME: はじまり, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 1},
        {DF: 21, NAME: 星見の塔, CATEG: Main, GROUP: Main, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 1,
         UNLOCK: [{DF: 7, STP: 1}, {DF: 8, STP: 1}]},
        {DF: 51, NAME: 一章の鍵, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 1, QUEST_SUB_NO: 1,
         KEY_QUEST: 1},
        {DF: 52, NAME: 一章の寄り道, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 1, QUEST_NO: 2,
         QUEST_SUB_NO: 1},
        {DF: 61, NAME: 二章の十番, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 10, QUEST_SUB_NO: 1,
         KEY_QUEST: 1},
        {DF: 62, NAME: 二章の二番, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 2, QUEST_SUB_NO: 1,
         KEY_QUEST: 1},
        {DF: 63, NAME: 二章の三番, CATEG: Side, GROUP: Side, TYPE: Delivery, CHAPTER: 2, QUEST_NO: 3, QUEST_SUB_NO: 1}])");
    const auto quest = [](int df, EQuestSTT state, const char* number) {
        const auto detail = MakeRef<QuestDetail>();
        detail->DF = df;
        detail->STT = static_cast<int>(state);
        detail->QUEST_NO = number;
        return detail;
    };
    State().sQuestStatusList = {quest(11, EQuestSTT::Acheive, "1"),   quest(51, EQuestSTT::Orderable, "1"),
                                quest(52, EQuestSTT::Ordering, "2"),  quest(61, EQuestSTT::Orderable, "10"),
                                quest(62, EQuestSTT::Orderable, "2"), quest(63, EQuestSTT::Ordering, "3")};
    // Title 8 has no mission among the player's, so its row has nothing to open.
    const Handle<QuestWindow> board = QuestWindow::Create(m_systemUi);
    board->Init(nullptr, nullptr, {Mission(7, 0, 1, 1, 2)}, nullptr, ETabKind::eMAIN);
    UiDriver::Wait("解放条件");
    UiDriver::Tap("Unlock/Rows/001/DetailButton");
    Step(10);
    EXPECT_FALSE(UiDriver::IsShown("UI_QuestMissionDetail_Wid"));

    UiDriver::Tap("Unlock/Rows/000/DetailButton");
    UiDriver::Wait("UI_QuestMissionDetail_Wid");
    UiDriver::Wait("調合を2回行った。");
    UiDriver::Tap("サイドクエストへ");
    UiDriver::Gone("UI_QuestMissionDetail_Wid");
    const Handle<QuestListWindow> list = board->Object()->GetInChildren<QuestListWindow>(Inactive::Include);
    EXPECT_EQ(list->NowTab(), ETabKind::eSIDE);
    for (const Handle<QuestListTab>& tab : board->Object()->GetAllInChildren<QuestListTab>())
        EXPECT_EQ(tab->Toggle()->Value(), tab->Kind() == ETabKind::eSIDE) << tab->Object()->Name();
    EXPECT_TRUE(UiDriver::Reads("Detail/Name", "二章の二番"));

    // The next build of the side tab chooses as it always does: the quest under way first. (Without a server the
    // pane's request for the quest's progress ends in a dialog over the tabs, so they are switched here directly.)
    list->OnChangeTab(ETabKind::eMAIN);
    list->OnChangeTab(ETabKind::eSIDE);
    UiDriver::WaitReads("Detail/Name", "一章の寄り道");
}

}  // namespace
