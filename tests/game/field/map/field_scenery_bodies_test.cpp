// The lakeside's scenery keeps the avatar's body out of what is drawn: one who walks straight at the grotto's mound
// stops with its whole body outside the rock.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/field/player/game_chara_ma_player.h"
#include "support/road_fixture.h"

namespace {

using FieldSceneryBodiesRoad = RoadTest;

Handle<MeshRenderer> DrawnObject(const std::string& name) {
    for (const Handle<MeshRenderer>& renderer : SceneObject::FindAll<MeshRenderer>())
        if (renderer->Object()->Name() == name) return renderer;
    return nullptr;
}

// How far the body, a circle of `radius` round the feet seen from above, reaches into the box; 0 when it stays out.
float Overlap(Vec3 feet, float radius, const Bounds& box) {
    const Vec2 nearest(std::clamp(feet.x, box.min.x, box.max.x), std::clamp(feet.z, box.min.z, box.max.z));
    return std::max(0.0f, radius - glm::length(Vec2(feet.x, feet.z) - nearest));
}

struct Approach {
    const char* what;
    const char* object;
    // Where the avatar sets out, and the point inside the object that it walks straight at.
    Vec3 from, towards;
};

TEST_F(FieldSceneryBodiesRoad, AnAvatarThatWalksAtTheLakesidesSceneryStopsWithItsBodyOutsideIt) {
    EnterLakeside();
    Do("walkable");
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    const Handle<CapsuleCollider> body = player->Object()->Get<CapsuleCollider>();
    ASSERT_TRUE(body);
    // The grotto's mound stands round (-6, 7.6), the boulder on its eastern flank reaching x -3.3.
    const Approach approaches[] = {
        {"the grotto's eastern boulder, from the east", "Grotto", {-1, 0, 8.2f}, {-3.6f, 0, 8.2f}},
        {"the grotto's eastern flank, from the south-east", "Grotto", {-2, 0, 5}, {-4.2f, 0, 6.8f}},
        {"the grotto's western flank, from the west", "Grotto", {-11, 0, 7.6f}, {-8, 0, 7.6f}},
        {"the grotto's back, from the north", "Grotto", {-6, 0, 12}, {-6, 0, 9}},
    };
    for (const Approach& approach : approaches) {
        SCOPED_TRACE(approach.what);
        const Handle<MeshRenderer> drawn = DrawnObject(approach.object);
        ASSERT_TRUE(drawn);
        player->SetWarp_Pos(approach.from);
        Game().StepSeconds(0.5);
        ASSERT_TRUE(player->SetAutoMove(approach.towards, 0, false, true));
        Game().StepSeconds(0.2);
        Game().WaitUntil([&] { return !player->IsAutoMove(); }, "the walk's end", 15);
        Game().StepSeconds(0.3);
        const Vec3 feet = player->Object()->Position();
        EXPECT_EQ(Overlap(feet, body->radius, drawn->WorldBounds()), 0)
            << "the body stands inside " << approach.object << " at " << feet.x << ", " << feet.z;
    }
}

}  // namespace
