#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/debug/debug_base.h"
#include "game/debug/test_screens.h"
#include "play/player.h"

// The first drawn frame only measures the debug windows, so the second shot is the one to look at.
// A player's run never has the developer tools; the setting brings the overlays under the system root.
TEST(DebugToolsRun, OverlaysOnlyWithTheSetting) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do(R"(wait "利用規約"
                 wait "00.000"
                 shot debug_measure.png
                 shot debug_overlays.png)");
    EXPECT_TRUE(SceneObject::FindFirst<Debug_FpsCounter>());
    EXPECT_TRUE(SceneObject::FindFirst<Debug_FpsWaver>());
    EXPECT_TRUE(SceneObject::FindFirst<MsgPackTest>());
    EXPECT_TRUE(SceneObject::FindFirst<TestQuest>());
}

TEST(DebugToolsRun, NoneInThePlayersRun) {
    Player player;
    player.Do(R"(wait "利用規約"
                 frames 30)");
    EXPECT_FALSE(SceneObject::FindFirst<Debug_Manager>());
    EXPECT_FALSE(SceneObject::FindFirst<Debug_FpsCounter>());
    EXPECT_FALSE(SceneObject::FindFirst<MsgPackTest>());
}

// The member change page, which no menu opens, is shown from the debug tools with the player's party: the four
// characters besides the leader on two pages.
TEST(DebugToolsRun, TheMemberChangePageShowsTheParty) {
    Playground playground({.settings = {"debug_tools_number=1"}});
    Player player(playground);
    player.Do("include steps/first_login.steps");
    const Handle<TestPartyCharaChange> tool = SceneObject::FindFirst<TestPartyCharaChange>();
    ASSERT_TRUE(tool);
    tool->Open();
    player.Do(R"(wait 1/2
                 wait リゼット
                 wait MEMBER
                 seconds 1
                 shot party_chara_change_measure.png
                 shot party_chara_change_debug.png
                 tap List/Next
                 wait 2/2
                 wait オズウェル
                 back
                 gone 2/2)");
}
