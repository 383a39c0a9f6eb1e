// The whole map area that the radar's magnifier opens: its picture fills the view wherever the player stands, the
// player's spot stays in sight, and the player's arrow points the way the avatar faces.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/picture.h"
#include "game/field/maps/game_rader_map_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"
#include "support/road_fixture.h"

namespace {

class WholeMapRoad : public RoadTest {};

float YawOf(Vec3 forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

float AngleBetween(float a, float b) {
    const float turn = std::fmod(std::abs(a - b), 360.0f);
    return std::min(turn, 360 - turn);
}

TEST_F(WholeMapRoad, FillsItsViewAroundThePlayerWhoseArrowPointsTheWayTheAvatarFaces) {
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Handle<Game_RaderMap_Manager> radar = Game_RaderMap_Manager::GetInst();
    ASSERT_TRUE(player && hud && radar);
    hud->OnRaderMap();
    Game().Step(2);
    ASSERT_TRUE(Game_RaderMap_Manager::IsAllMap());
    const Handle<SceneObject> map = radar->m_mapTex;
    const Handle<Panel> view = map->Parent()->Get<Panel>();
    ASSERT_TRUE(view && map->Get<Picture>());
    const Vec3 centre = radar->WholeCenter(), size = radar->WholeSize();
    ASSERT_GT(size.x, 0);

    struct Case {
        const char* where;
        Vec3 at;
        Vec3 facing;
    };
    // The middle of the ground, and near its four edges, which the ground's mesh pulls the avatar back onto.
    for (const Case& c :
         {Case{"middle", centre, {1, 0, 0}}, Case{"north", centre + Vec3(0, 0, size.z * 0.45f), {0, 0, 1}},
          Case{"south", centre - Vec3(0, 0, size.z * 0.45f), {-1, 0, 0}},
          Case{"east", centre + Vec3(size.x * 0.45f, 0, 0), {0, 0, -1}},
          Case{"west", centre - Vec3(size.x * 0.45f, 0, 0), {1, 0, 1}}}) {
        SCOPED_TRACE(c.where);
        player->SetWarp_Pos(c.at);
        Game().StepSeconds(0.5f);
        player->SetRotationY(player->Object()->Position() + c.facing, true);
        Game().StepSeconds(0.5f);
        const Vec3 at = player->Object()->Position();

        // What the view shows of the picture, in the view's space.
        const Rect seen = view->ViewRect();
        const Vec2 half = map->Get<Picture>()->size / 2.0f;
        const Vec2 middle = Vec2(map->LocalPosition());
        EXPECT_LE(middle.x - half.x, seen.x + 0.5f);
        EXPECT_LE(middle.y - half.y, seen.y + 0.5f);
        EXPECT_GE(middle.x + half.x, seen.Max().x - 0.5f);
        EXPECT_GE(middle.y + half.y, seen.Max().y - 0.5f);

        // The player's spot on the picture lies in the view, in its middle unless the picture would then end inside it.
        const Vec2 spot = middle + (Vec2(radar->RaderCamera()->WorldToViewport(at)) - 0.5f) * half * 2.0f;
        EXPECT_TRUE(seen.Contains(spot)) << spot.x << ", " << spot.y;
        const Vec2 room = half - seen.Size() / 2.0f;
        for (int axis = 0; axis < 2; ++axis)
            if (std::abs(middle[axis] - seen.Center()[axis]) < room[axis] - 0.5f)
                EXPECT_NEAR(spot[axis], seen.Center()[axis], 0.5f) << axis;

        const Handle<SceneObject> arrow = player->Object()->FindChild("RaderMarker");
        ASSERT_TRUE(arrow);
        EXPECT_LT(AngleBetween(YawOf(arrow->Forward()), YawOf(c.facing)), 1.0f) << YawOf(arrow->Forward());
    }

    // Back on the round map the picture is small again and in its ring.
    hud->CloseRaderMap();
    Game().Step(2);
    EXPECT_EQ(map->Get<Picture>()->size, Vec2(Game_RaderMap_Manager::sc_iRaderTexture));
    EXPECT_EQ(map->LocalPosition(), Vec3(0));
}

}  // namespace
