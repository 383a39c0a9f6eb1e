// The switch for gathering by itself at the lakeside: on, the avatar walks to the gathering points and gathers, the
// label says it runs and the action button stays away; off, the gathering ends.
#include <gmock/gmock.h>

#include "game/field/game_manager.h"
#include "game/field/player/debug_all_pick.h"
#include "game/field/player/game_input_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "support/road_fixture.h"

namespace {

class AutoPickRoad : public RoadTest {};

TEST_F(AutoPickRoad, GathersWhileOnAndStopsWhenSwitchedOff) {
    Do("preference MapMulti 0");
    GoHome();
    Do("tap フィールドへ\nscene Field");
    Game().WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && field->IsMoveOK();
        },
        "control in the field");
    if (!Game_InputManager::GetInst())
        SceneObject::Create("Input", Game_Manager::GetInst()->Object())->Add<Game_InputManager>();

    Do("tap Switch");
    EXPECT_TRUE(Game_UI_MA_Manager::IsAutoPick());
    EXPECT_TRUE(Game_Manager::GetInst()->Object()->Get<DebugAllPick>());
    Do("wait Running");
    Game().WaitUntil([&] { return Requests("spot/Pick") > 0; }, "a gathering by itself", 60);
    if (const char* folder = std::getenv("TEST_SHOTS")) Do(fmt::format("shot {}/auto_pick.png", folder));

    Do("tap Switch\nseconds 1");
    EXPECT_FALSE(Game_UI_MA_Manager::IsAutoPick());
    Do("gone Running");
    const int picks = Requests("spot/Pick");
    Do("seconds 10");
    EXPECT_EQ(Requests("spot/Pick"), picks) << "nothing more is gathered";
}

}  // namespace
