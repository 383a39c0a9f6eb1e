// The field's alchemy button opens the alchemy window, with the sound of a press, only while the player may move.
#include "game/alchemy/alter_manager.h"
#include "game/field/game_manager.h"
#include "game/hud/game_ui_common.h"
#include "support/road_fixture.h"

namespace {

class AlterButton : public RoadTest {};

TEST_F(AlterButton, OpensTheAlchemyWindowOnlyWhileThePlayerMayMove) {
    Do("preference CONTROLER 3");
    EnterLakeside();

    Game_Manager::GetInst()->SetMoveOKFlag(false);
    Do("tap AlterButton\nseconds 1");
    EXPECT_FALSE(Game_UI_Common::Alter()->IsActive());

    Game_Manager::GetInst()->SetMoveOKFlag(true);
    Do("tap AlterButton\nsound system_000");
    Game().WaitUntil([] { return Game_UI_Common::Alter()->IsActive(); }, "the alchemy window");
    EXPECT_FALSE(Game_Manager::GetInst()->IsMoveOK()) << "the field waits while the window is open";
}

}  // namespace
