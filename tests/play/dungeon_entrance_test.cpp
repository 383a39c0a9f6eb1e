// The lakeside grotto's mouth, as a player meets it: the question whether to go in, which "No" leaves the player on the
// shore and "Yes" answers with the grotto's first floor.
#include <gtest/gtest.h>

#include "game/field/dungeon/dungeon_floor_move_dialog.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/ui/loading_manager.h"
#include "play/player.h"

namespace {

constexpr int kGrotto = 10001;

bool Walkable() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    return field && field->IsMoveOK() && LoadingManager::IsEnd() && avatar &&
           avatar->GetMainStep() != Game_Chara_MA_Player::eMainStep::Action;
}

TEST(DungeonEntrance, NoLeavesThePlayerOnTheShoreAndYesEntersTheFirstFloor) {
    Player player;
    // Walking by taps, as the lakeside's paths are played.
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 walkable 60)");
    const int area = Game_Manager::AreaID();
    player.Do(R"(walkto IntoGrotto 60
                 wait "湖畔の岩屋\nに入りますか？" 10
                 tap いいえ)");
    player.WaitUntil([] { return !DungeonFloorMoveDialog::Instance()->IsOpen() && Walkable(); }, "the shore again", 10);
    player.StepSeconds(2);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    ASSERT_TRUE(own);
    EXPECT_FALSE(PhotonView_MultiPlay::IsDungeon());
    EXPECT_EQ(own->DungeonID(), 0);
    EXPECT_FALSE(KEL::DungeonManager::SharedInstance()->DungeonRoot()) << "a floor was built";
    EXPECT_EQ(Game_Manager::AreaID(), area);

    // Back from the mouth, and in again.
    player.Do(R"(tap 0,-250
                 seconds 2
                 walkto IntoGrotto 60
                 wait "湖畔の岩屋\nに入りますか？" 10
                 tap はい)");
    player.WaitUntil(
        [] {
            const Handle<KEL::DungeonManager> floor = KEL::DungeonManager::SharedInstance();
            return PhotonView_MultiPlay::IsDungeon() && floor->DungeonRoot() && !floor->IsGenerate() && Walkable();
        },
        "the grotto's floor");
    EXPECT_EQ(own->DungeonID(), kGrotto);
    EXPECT_EQ(own->FloorID(), 1);
}

}  // namespace
