// The new room chosen after a lost connection, from the village's picture.
#include <gtest/gtest.h>

#include "game/core/boot/system_menu_manager.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/map/game_ma_area_colls.h"
#include "game/field/map/game_map_area_base.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "play/player.h"

namespace {

// A player in the village, as a rejoin that failed leaves the room's records: kept for the new room.
void EnterTheVillage(Player& player) {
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
    PhotonManager::SetIsTimeOut_Log(true);
}

// Back in the lakeside after the new room, with control.
Handle<Game_Chara_MA_Player> BackInTheField(Player& player) {
    player.Do(R"(gone "村を出る" 30
                 wait "メニュー" 60)");
    player.WaitUntil(
        [] {
            const Handle<Game_Manager> field = Game_Manager::GetInst();
            return field && field->IsMoveOK() && Game_Chara_MA_Player::GetInst();
        },
        "control in the field");
    EXPECT_FALSE(System_MenuManager::IsVillage());
    EXPECT_EQ(std::pair(Game_Manager::AreaID(), Game_Manager::StageID()), std::pair(1, 1));
    return Game_Chara_MA_Player::GetInst();
}

float FromTheVillagesExit(const Handle<Game_Chara_MA_Player>& avatar) {
    const Handle<Game_MapArea_Base> area = Game_Field_Manager::GetInst()->GetCurrentMapArea();
    return avatar && area ? glm::distance(avatar->Object()->Position(), area->GetSpawnPos(2)->Position()) : 1e9f;
}

// Going on alone from the village puts the player at the village's exit into the map area that it lies in, without a
// jump to that area, and tells the field's forced walks that the map is changing, so that those waiting for a player
// who arrives with a new map catch it.
TEST(NewRoomInTheVillage, PutsThePlayerAloneAtTheVillagesExitIntoItsMapArea) {
    Player player;
    EnterTheVillage(player);
    ASSERT_TRUE(System_MenuManager::IsVillage());
    ASSERT_EQ(std::pair(Game_Manager::AreaID(), Game_Manager::StageID()), std::pair(1, 1)) << "the lakeside";
    const Handle<Game_MapArea_Base> area = Game_Field_Manager::GetInst()->GetCurrentMapArea();
    ASSERT_TRUE(area);
    const Vec3 exit = area->GetSpawnPos(2)->Position();
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    ASSERT_GT(glm::distance(own->Position(), exit), 1.0f);
    Game_MA_ForceWalkColl::s_bMapChangeNow = false;

    PhotonManager::Instance()->MakeNewRoom(false);
    EXPECT_TRUE(Game_MA_ForceWalkColl::s_bMapChangeNow);
    EXPECT_FALSE(Game_MA_GateManager::IsExistRequest()) << "the exit leads into this map area";
    EXPECT_LT(glm::distance(own->Position(), exit), 0.01f) << "the spawn point of those who come from the village";
    EXPECT_LT(FromTheVillagesExit(BackInTheField(player)), 0.6f);
}

// A new room with others takes new records, and starts from the same exit.
TEST(NewRoomInTheVillage, PutsThePlayerWithOthersAtTheVillagesExitToo) {
    Player player;
    EnterTheVillage(player);
    ASSERT_TRUE(System_MenuManager::IsVillage());
    PhotonManager::Instance()->MakeNewRoom(true);
    EXPECT_FALSE(Game_MA_GateManager::IsExistRequest());
    EXPECT_LT(FromTheVillagesExit(BackInTheField(player)), 0.6f);
}

}  // namespace
