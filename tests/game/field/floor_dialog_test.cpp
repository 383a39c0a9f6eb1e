// The dungeon's floor dialog: one answer for each opening, after it has closed.
#include <gmock/gmock.h>

#include "game/assets/master/master_data.h"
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

}  // namespace
