// Where the board's buttons lie: none of them over the quest's details, however wide the window.
#include <gtest/gtest.h>

#include "engine/device/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"
#include "support/boxes.h"
#include "support/game_ui_fixture.h"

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

}  // namespace
