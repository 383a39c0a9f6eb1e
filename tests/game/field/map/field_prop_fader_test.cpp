// The lakeside's trees, the rocks that stand as high as a player's head and the village gate's beam turn see-through
// while they stand between the field camera and an avatar.
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/field/game_ma_gate_manager.h"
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
    Handle<FieldPropFader> fader;
    for (const Handle<FieldPropFader>& each : SceneObject::FindAll<FieldPropFader>())
        if (each->Object()->Name() == "Props") fader = each;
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

// A rock of the ground three units high, as the lakeside's ledge and the eastern shore's outcrop are: an avatar on the
// ground behind it showed only its head over the grass on its top, as though sunk into the ground there. Seen from the
// camera through the rock's body, the avatar has the rock turn see-through; beside it or in front of it the rock stays
// whole; and on its top the avatar stands with its feet on the grass that is drawn there.
struct RockSpot {
    const char* what;
    Vec3 at;
    enum { Behind, Clear, OnTop } where;
};

// The renderer that fades whose box holds `middle`, or none.
Handle<MeshRenderer> FadingProp(Vec3 middle, Handle<FieldPropFader>& fader) {
    for (const Handle<FieldPropFader>& candidate : SceneObject::FindAll<FieldPropFader>())
        for (const Handle<MeshRenderer>& renderer : candidate->Object()->GetAllInChildren<MeshRenderer>())
            if (renderer->WorldBounds().Contains(middle)) {
                fader = candidate;
                return renderer;
            }
    return nullptr;
}

void ExpectTheRockHidesNobody(Player& game, Vec3 middle, std::initializer_list<RockSpot> spots) {
    Handle<FieldPropFader> fader;
    const Handle<MeshRenderer> rock = FadingProp(middle, fader);
    ASSERT_TRUE(rock) << "the rock at " << middle.x << ", " << middle.z << " never turns see-through";
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    for (const RockSpot& spot : spots) {
        SCOPED_TRACE(spot.what);
        player->SetWarp_Pos(spot.at);
        game.StepSeconds(1.5);
        const Vec3 feet = player->Object()->Position();
        const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
        ASSERT_TRUE(rig && !rig->m_cameraMain.empty() && rig->m_cameraMain[0]);
        const Vec3 eye = rig->m_cameraMain[0]->Object()->Position();
        // What the camera meets on its way to the avatar's middle, of the ground and its rocks.
        const Vec3 middleOfAvatar = feet + Vec3(0, 1, 0);
        const auto met = Physics::Raycast({eye, Math::Normalized(middleOfAvatar - eye)},
                                          glm::distance(eye, middleOfAvatar), LayerBit(20), QueryTriggers::Ignore);
        const float alpha = rock->OwnMaterial() ? rock->OwnMaterial()->GetColor("_Color").a : 1;
        switch (spot.where) {
            case RockSpot::Behind:
                ASSERT_TRUE(met && met->collider->Object() == rock->Object())
                    << "the rock does not stand between the camera and " << feet.x << ", " << feet.z;
                EXPECT_TRUE(fader->IsFaded(rock));
                EXPECT_LE(alpha, SightFader::kSeeThroughAlpha + 0.01f);
                break;
            case RockSpot::Clear:
                EXPECT_FALSE(fader->IsFaded(rock));
                EXPECT_FLOAT_EQ(alpha, 1);
                break;
            case RockSpot::OnTop: {
                const auto ground = Physics::Raycast({feet + Vec3(0, 5, 0), -Math::kUp}, 10, LayerBit(20));
                ASSERT_TRUE(ground);
                EXPECT_NEAR(feet.y, ground->point.y, 0.15f) << "stood at " << feet.x << ", " << feet.z;
                EXPECT_NEAR(ground->point.y, 3, 0.01f);
                EXPECT_FALSE(fader->IsFaded(rock));
                break;
            }
        }
    }
}

TEST_F(FieldPropFaderRoad, TheLakesidesLedgeTurnsSeeThroughOverAnAvatarBehindItAndBearsOneOnTop) {
    EnterLakeside();
    // The ledge stands from (11, -18.5) to (17, -13.5), three high; the camera looks north from behind the avatar.
    ExpectTheRockHidesNobody(Game(), {14, 1.5f, -16},
                             {{"just north of the ledge's middle", {14, 0, -13.2f}, RockSpot::Behind},
                              {"north of its western end", {11.6f, 0, -13}, RockSpot::Behind},
                              {"north of its eastern end", {16.4f, 0, -12.8f}, RockSpot::Behind},
                              {"further north", {14, 0, -12.3f}, RockSpot::Behind},
                              {"clear of it in the north", {14, 0, -8}, RockSpot::Clear},
                              {"at its western foot", {9.5f, 0, -16}, RockSpot::Clear},
                              {"on its top, in the middle", {14, 3, -16}, RockSpot::OnTop},
                              {"on its top, at the northern rim", {14, 3, -14}, RockSpot::OnTop},
                              {"on its top, at the south-western corner", {12, 3, -17.4f}, RockSpot::OnTop},
                              {"on its top, at the north-eastern corner", {16.4f, 3, -14}, RockSpot::OnTop}});
}

TEST_F(FieldPropFaderRoad, TheEasternShoresOutcropTurnsSeeThroughOverAnAvatarOnTheRoadBehindIt) {
    EnterLakeside();
    Game_MA_GateManager::RequestJump(1, 2, 0);
    Game().WaitUntil(
        [] {
            for (const Handle<NavMeshSurface>& surface : SceneObject::FindAll<NavMeshSurface>())
                if (surface->Object()->Path() == "SceneRoot/MapArea_01_002/Ground") return true;
            return false;
        },
        "the eastern shore", 60);
    Do("walkable");
    // The outcrop stands from (11, -2.5) to (17, 2.5) south of the merchants' road, which runs from z 2.7 to 5.3.
    ExpectTheRockHidesNobody(Game(), {14, 1.5f, 0},
                             {{"on the road behind the outcrop's middle", {14, 0, 4.2f}, RockSpot::Behind},
                              {"at the road's southern edge", {14, 0, 3.0f}, RockSpot::Behind},
                              {"on the road behind its western end", {11.5f, 0, 4}, RockSpot::Behind},
                              {"on the road behind its eastern end", {16.5f, 0, 4.5f}, RockSpot::Behind},
                              {"on the road west of it", {8, 0, 4}, RockSpot::Clear},
                              {"in the wood north of the road", {14, 0, 8}, RockSpot::Clear},
                              {"at its western foot", {9.5f, 0, 0}, RockSpot::Clear},
                              {"on its top, in the middle", {14, 3, 0}, RockSpot::OnTop},
                              {"on its top, at the northern rim", {14, 3, 2}, RockSpot::OnTop},
                              {"on its top, at the south-eastern corner", {16.4f, 3, -1.8f}, RockSpot::OnTop}});
}

// The top of the avatar's head as it is drawn.
float TopOf(const Handle<Game_Chara_MA_Player>& avatar) {
    float top = avatar->Object()->Position().y;
    const Handle<SceneObject> head = avatar->GetNode_Head();
    EXPECT_TRUE(head);
    for (const Handle<MeshRenderer>& part : (head ? head : avatar->Object())->GetAllInChildren<MeshRenderer>())
        if (const Bounds box = part->WorldBounds(); !box.isEmpty) top = std::max(top, box.max.y);
    return top;
}

// Between the village's gate and the hedge behind it, where the walk ends, the camera sees the top of the avatar's head
// through the gate's beam: a new player saw a body without a head there. The beam and roof turn see-through; in the
// gateway and on the path before it they stay whole.
TEST_F(FieldPropFaderRoad, TheVillageGatesBeamTurnsSeeThroughOverTheHeadOfOneBetweenTheGateAndTheHedge) {
    // The beam under the gate's roof, from post to post.
    const Bounds kBeam{.min = {-2.6f, 3.05f, 17.7f}, .max = {2.6f, 3.55f, 18.3f}, .isEmpty = false};
    EnterLakeside();
    Handle<FieldPropFader> fader;
    const Handle<MeshRenderer> roof = FadingProp({0, 3.5f, 18}, fader);
    ASSERT_TRUE(roof) << "the village gate's beam never turns see-through";
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    const struct {
        const char* what;
        Vec3 at;
        bool hidden;
    } spots[] = {
        {"between the gate and the hedge, where the new player stood", {-0.7f, 0, 19.4f}, true},
        {"between the gate and the hedge, by its eastern post", {1.8f, 0, 19.4f}, true},
        {"in the gateway, under the beam", {0, 0, 18}, false},
        {"on the path before the gate", {0, 0, 14}, false},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.what);
        player->SetWarp_Pos(spot.at);
        Game().StepSeconds(2);
        const Vec3 feet = player->Object()->Position();
        const Handle<Game_MA_CameraManager> rig = Game_MA_CameraManager::GetInst();
        ASSERT_TRUE(rig && !rig->m_cameraMain.empty() && rig->m_cameraMain[0]);
        const Vec3 eye = rig->m_cameraMain[0]->Object()->Position();
        // Whether the beam lies across the line from the camera to the top of the head.
        const Vec3 head{feet.x, TopOf(player), feet.z};
        bool across = false;
        for (int step = 0; step <= 1000 && !across; ++step)
            across = kBeam.Contains(eye + (head - eye) * (static_cast<float>(step) / 1000));
        const float alpha = roof->OwnMaterial()->GetColor("_Color").a;
        if (spot.hidden) {
            ASSERT_TRUE(across) << "the beam does not stand between the camera at " << eye.y << ", " << eye.z
                                << " and the head at " << head.y << ", " << head.z;
            EXPECT_TRUE(fader->IsFaded(roof));
            EXPECT_LE(alpha, SightFader::kSeeThroughAlpha + 0.01f);
        } else {
            EXPECT_FALSE(across);
            EXPECT_FALSE(fader->IsFaded(roof));
            EXPECT_FLOAT_EQ(alpha, 1);
        }
    }
}

}  // namespace
