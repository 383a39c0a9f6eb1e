// The lakeside's trees turn see-through while they stand between the field camera and an avatar.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/field/map/field_prop_fader.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "support/road_fixture.h"

namespace {

using FieldPropFaderRoad = RoadTest;

// The tree of the lakeside's first grove that stands nearest that point.
Handle<MeshRenderer> TreeNear(const Handle<FieldPropFader>& fader, Vec3 point) {
    Handle<MeshRenderer> nearest;
    for (const Handle<MeshRenderer>& tree : fader->Object()->GetAllInChildren<MeshRenderer>())
        if (!nearest || glm::distance(tree->WorldBounds().Center() * Vec3(1, 0, 1), point) <
                            glm::distance(nearest->WorldBounds().Center() * Vec3(1, 0, 1), point))
            nearest = tree;
    return nearest;
}

// Just north of a tree the camera, which looks north from behind the avatar, sees the avatar through the tree's crown:
// that tree fades to see-through and no other does; once the avatar has walked clear, it stands whole again.
TEST_F(FieldPropFaderRoad, ATreeBetweenTheCameraAndTheAvatarFadesAndComesBackOnceTheAvatarIsClear) {
    const Vec3 kTree{8, 0, -10};
    EnterLakeside();
    const Handle<FieldPropFader> fader = SceneObject::FindFirst<FieldPropFader>();
    ASSERT_TRUE(fader) << "the lakeside's trees do not fade";
    const Handle<MeshRenderer> tree = TreeNear(fader, kTree);
    ASSERT_TRUE(tree);
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();

    player->SetWarp_Pos(kTree + Vec3(0, 0, 1.5f));
    Game().StepSeconds(2);
    EXPECT_TRUE(fader->IsFaded(tree));
    EXPECT_LE(tree->OwnMaterial()->GetColor("_Color").a, SightFader::kSeeThroughAlpha + 0.01f);
    for (const Handle<MeshRenderer>& other : fader->Object()->GetAllInChildren<MeshRenderer>())
        if (other != tree) EXPECT_FALSE(fader->IsFaded(other)) << "a tree that hides nobody";

    player->SetWarp_Pos(kTree + Vec3(0, 0, -4));
    Game().StepSeconds(2);
    EXPECT_FALSE(fader->IsFaded(tree));
    EXPECT_FLOAT_EQ(tree->OwnMaterial()->GetColor("_Color").a, 1);
}

}  // namespace
