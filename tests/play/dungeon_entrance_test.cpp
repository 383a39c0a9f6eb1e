// The lakeside grotto's mouth, as a player meets it: the question whether to go in, which "No" leaves the player on the
// shore and "Yes" answers with the grotto's first floor, where the rain over the lake is not seen and the dark of the
// rock, not the sky, lies past the floor's walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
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
#include "play/ui_driver.h"

namespace {

constexpr int kGrotto = 10001;

// How far south and north the parts of an object's body are drawn, from what its renderers draw.
std::pair<float, float> SouthAndNorthOf(const SceneObject& object) {
    std::pair<float, float> reach{1e9f, -1e9f};
    for (const Handle<Renderer>& renderer : object.GetAllInChildren<Renderer>()) {
        const Bounds bounds = renderer->WorldBounds();
        // Shadows and the radar's marks are flat, and no body.
        if (bounds.isEmpty || bounds.Size().y < 0.05f) continue;
        reach = {std::min(reach.first, bounds.min.z), std::max(reach.second, bounds.max.z)};
    }
    return reach;
}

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
    // Walked on into the mouth, which faces the lake to the south, the avatar stands before the door's frame, drawn
    // whole: it stood inside the frame, its body half in the rock.
    const Handle<SceneObject> grotto = SceneObject::Find("Grotto");
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(grotto && avatar);
    UiDriver::Drag("0,-150", {0, 150}, 2);
    EXPECT_LE(SouthAndNorthOf(*avatar->Object()).second, SouthAndNorthOf(*grotto).first)
        << "the avatar, at " << avatar->Object()->Position().z << ", stands in the door's frame";
    // Still where the question was asked, the avatar is asked again only once it has stepped out and comes back.
    EXPECT_FALSE(DungeonFloorMoveDialog::Instance()->IsOpen());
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
