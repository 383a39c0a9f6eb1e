// The new room chosen after a lost connection, from the village's picture.
#include <gtest/gtest.h>

#include "game/core/boot/system_menu_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/map/game_ma_area_colls.h"
#include "game/multiplayer/room/photon_manager.h"
#include "play/player.h"

namespace {

// Going on alone from the village sends the player out by the village's exit to the field, and tells the field's
// forced walks that the map is changing, so that those waiting for a player who arrives with a new map catch it.
TEST(NewRoomInTheVillage, LeadsOutByTheVillagesExitToTheField) {
    Player player;
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 seconds 4
                 tap 0,250
                 seconds 5
                 tap 0,250
                 seconds 5
                 tap 0,80
                 wait "村を出る")");
    ASSERT_TRUE(System_MenuManager::IsVillage());
    Game_MA_ForceWalkColl::s_bMapChangeNow = false;

    PhotonManager::Instance()->MakeNewRoom(false);
    EXPECT_TRUE(Game_MA_ForceWalkColl::s_bMapChangeNow);
    EXPECT_TRUE(Game_MA_GateManager::IsExistRequest());
    EXPECT_EQ(Game_MA_GateManager::s_iLatestAreaId, 1);
    EXPECT_EQ(Game_MA_GateManager::s_iLatestStageId, 1);
    EXPECT_EQ(Game_MA_GateManager::s_iLatestSpawnId, 2) << "the spawn point of those who come from the village";
    player.Do(R"(gone "村を出る" 30
                 wait "メニュー" 60)");
    EXPECT_FALSE(System_MenuManager::IsVillage());
}

}  // namespace
