// Where the board's buttons lie: none of them over the quest's details, however wide the window.
#include <gtest/gtest.h>

#include "engine/device/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"
#include "game/assets/master/master_quest.h"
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
        DestroyImmediate(board->Object());
    }
}

}  // namespace
