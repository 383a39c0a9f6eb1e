// The lakeside grotto's mouth, as a player meets it: the question whether to go in, which "No" leaves the player on the
// shore and "Yes" answers with the grotto's first floor, where the rain over the lake is not seen and the dark of the
// rock, not the sky, lies past the floor's walls.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/field/dungeon/dungeon_floor_move_dialog.h"
#include "game/field/dungeon/dungeon_manager.h"
#include "game/field/game_manager.h"
#include "game/field/game_sunlight.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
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
    // A long rain begins over the lake.
    const auto sky = [] { return Game_MA_CameraManager::GetInst()->m_cameraMain.At(0)->background; };
    const auto rainShown = [] {
        const Handle<SceneObject> rain = Game_Sunlight_FilterManager::GetInst()->RainEffect();
        return rain && rain->IsActiveInHierarchy();
    };
    Game_Sunlight_FilterManager::SetRainTime(600);
    player.StepSeconds(3);
    EXPECT_TRUE(rainShown()) << "no rain on the shore";
    EXPECT_NE(sky(), Game_MA_CameraManager::kUndergroundColor);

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
    player.StepSeconds(3);
    EXPECT_TRUE(Game_Sunlight_FilterManager::GetInst()->IsRain()) << "the rain over the lake goes on";
    EXPECT_FALSE(rainShown()) << "it rains inside the grotto";
    EXPECT_EQ(sky(), Game_MA_CameraManager::kUndergroundColor) << "the sky shows past the grotto's walls";
}

}  // namespace
