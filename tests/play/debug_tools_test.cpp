#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/debug/debug_base.h"
#include "play/player.h"

// A player's run never has the developer tools; the setting brings the overlays under the system root.
TEST(DebugToolsRun, OverlaysOnlyWithTheSetting) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do(R"(wait "利用規約"
                 wait "00.000"
                 shot debug_overlays.png)");
    EXPECT_TRUE(SceneObject::FindFirst<Debug_FpsCounter>());
    EXPECT_TRUE(SceneObject::FindFirst<Debug_FpsWaver>());
}

TEST(DebugToolsRun, NoneInThePlayersRun) {
    Player player;
    player.Do(R"(wait "利用規約"
                 frames 30)");
    EXPECT_FALSE(SceneObject::FindFirst<Debug_Manager>());
    EXPECT_FALSE(SceneObject::FindFirst<Debug_FpsCounter>());
}
