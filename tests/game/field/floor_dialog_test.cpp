// The dungeon's floor dialog: one answer for each opening, after it has closed.
#include <gmock/gmock.h>

#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/core/util/ui_define.h"
#include "game/field/dungeon/dungeon_floor_move_dialog.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"

namespace {

using Button = DungeonFloorMoveDialog::eButton;
using FloorDialog = GameUiTest;

struct Answers {
    std::vector<std::pair<Button, int>> got;
    DungeonFloorMoveDialog::Answer Take() {
        return Unowned([this](Button button, int floor) { got.emplace_back(button, floor); });
    }
};

TEST_F(FloorDialog, YesAnswersTheNextFloorOnceItHasClosedAndAReopeningAnswersTheFirstNo) {
    MasterData::LoadFromFolder();
    Answers answers;
    const Handle<DungeonFloorMoveDialog> dialog = DungeonFloorMoveDialog::Instance();
    dialog->SetText("・一度進むと現在のフロアには戻れません\n\n", "先に進みますか？");
    dialog->Init(20001, 2, answers.Take(), false);
    Step(10);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(UiDriver::IsShown("ほかの仲間はいません"));

    // Opened again before an answer: the first caller hears No.
    dialog->Init(20001, 2, answers.Take(), false);
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(answers.got[0], std::pair(Button::No, 0));

    UiDriver::Tap("はい");
    EXPECT_EQ(answers.got.size(), 1u);  // not before the way out has played
    ASSERT_TRUE(StepUntil([&] { return answers.got.size() == 2; }));
    EXPECT_EQ(answers.got[1], std::pair(Button::Yes, 1));
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(FloorDialog, TheEntranceOfAnUnknownDungeonAnswersNoAtOnce) {
    MasterData::LoadFromFolder();
    Answers answers;
    DungeonFloorMoveDialog::Instance()->InitEnter(424242, 0, answers.Take());
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(answers.got[0], std::pair(Button::No, 0));
    EXPECT_FALSE(DungeonFloorMoveDialog::Instance()->IsOpen());
}

// A player's room index comes from a peer: one past the colour table marks the row in the last colour.
TEST_F(FloorDialog, APlayerRowOfAnIndexPastTheColourTableTakesTheLastColour) {
    const Handle<SceneObject> row = SceneObject::Create("Row");
    const Handle<DungeonFloorMoveDialogBar> bar = row->Add<DungeonFloorMoveDialogBar>();
    bar->m_scrPlayerMark = SceneObject::Create("Mark", row)->Add<Sprite>();
    const std::pair<int, Color> cases[] = {{2, UIDefine::asPLAYERMARK_COLOR[2]},
                                           {9, UIDefine::asPLAYERMARK_COLOR.back()},
                                           {-3, UIDefine::asPLAYERMARK_COLOR.front()}};
    for (const auto& [index, colour] : cases) {
        bar->Init({.iFloor = 2, .strFloor = "B2", .strName = "ミルカ", .iLv = 10, .iRoomIndex = index});
        EXPECT_EQ(bar->m_scrPlayerMark->color, colour) << index;
    }
}

}  // namespace
