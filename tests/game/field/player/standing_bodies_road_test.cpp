// Characters who stand in the field have bodies: one who walks into the practice wood's teacher goes round his body,
// and the lakeside's boatman is talked to from whichever side the avatar stands against him. The scenery has bodies
// too.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_boat.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/net/schema/make_chara_data.h"
#include "game/scripts/adv_manager.h"
#include "play/player.h"
#include "play/playground.h"

namespace {

constexpr float kBodies = 0.8f;  // two bodies 0.4 wide from their middles

float Ground(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The places of the walking mesh in that rectangle, a twentieth of a unit apart, where the avatar, walked five steps of
// the pad's length, goes neither way across nor either way along, in one line; empty when there are none.
std::string HeldTwoWays(Player& game, Vec2 from, Vec2 to) {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const auto walked = [&](Vec3 start, Vec3 way) {
        player->SetWarp_Pos(start);
        const Vec3 here = player->Object()->Position();
        for (int step = 0; step < 5; ++step) player->Object()->SetPosition(player->Object()->Position() + way * 0.15f);
        return Ground(player->Object()->Position(), here);
    };
    constexpr float kStep = 0.05f, kHeld = 0.05f;
    std::string held;
    const int across = static_cast<int>((to.x - from.x) / kStep), along = static_cast<int>((to.y - from.y) / kStep);
    for (int i = 0; i <= across; ++i)
        for (int j = 0; j <= along; ++j) {
            const Vec3 at(from.x + i * kStep, 0, from.y + j * kStep);
            const NavMeshHit near = NavMesh::SamplePosition(at, 0.5f);
            if (!near.hit || Ground(near.position, at) > 0.02f) continue;
            const bool sideways = walked(near.position, {1, 0, 0}) < kHeld || walked(near.position, {-1, 0, 0}) < kHeld;
            if (sideways && (walked(near.position, {0, 0, 1}) < kHeld || walked(near.position, {0, 0, -1}) < kHeld))
                held += fmt::format(" ({:.2f}, {:.2f})", at.x, at.z);
        }
    game.Step();
    return held;
}

// A new player in the field, gone on from the lakeside to the first stage of that map area as the gate map sends one,
// once the avatar may walk there.
void TravelTo(Player& game, int area, std::string_view name) {
    game.Do(R"(preference MapMulti 0
               include steps/first_login.steps
               tap "フィールドへ"
               scene Field
               walkable)");
    Game_MA_GateManager::RequestJump(area, 1, 0);
    const std::string ground = fmt::format("SceneRoot/MapArea_{:02}_001/Ground", area);
    game.WaitUntil(
        [&] {
            for (const Handle<NavMeshSurface>& surface : SceneObject::FindAll<NavMeshSurface>())
                if (surface->Object()->Path() == ground) return true;
            return false;
        },
        name, 60);
    game.Do("walkable");
}

class StandingBodies : public testing::Test {
protected:
    void SetUp() override {
        m_options.tutorials = "none";
        m_ground.emplace(m_options);
        m_game.emplace(*m_ground);
        m_game->Do(R"(include steps/to_the_practice_wood.steps
                      drag 0,-150 0 250 3
                      wait "光っている場所に近づくと、素材を拾えます。アクションボタンを押してみましょう。"
                      tap TutorialOK
                      seconds 1)");
        if (!Game_InputManager::GetInst())
            SceneObject::Create("Input", Game_Manager::GetInst()->Object())->Add<Game_InputManager>();
    }

    // The teacher's gimmick, found from beside him.
    Handle<Game_Gimmick_NPCBase> Teacher() {
        const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
        player->SetWarp_Pos(kTeacherSpot + Vec3(1.5f, 0, 0));
        m_game->StepSeconds(0.5);
        const Handle<Game_Gimmick_Base> near = player->GetExecutableGimmick();
        return near ? near.As<Game_Gimmick_NPCBase>() : nullptr;
    }

    static constexpr Vec3 kTeacherSpot{-4, 0, -5};
    Playground::Options m_options;
    std::optional<Playground> m_ground;
    std::optional<Player> m_game;
};

// One who walks straight at him from the south keeps out of his body and goes round it on its right, past his middle,
// where the hole of his body alone held the avatar walking on the spot against him.
TEST_F(StandingBodies, OneWhoWalksIntoTheTeacherKeepsOutOfHisBodyAndGoesRoundIt) {
    const Handle<Game_Gimmick_NPCBase> teacher = Teacher();
    ASSERT_TRUE(teacher && teacher->GetNPC());
    const Vec3 at = teacher->GetNPC()->Object()->Position();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    // From south of him, the pad held up the screen, northwards into him.
    player->SetWarp_Pos(at + Vec3(0, 0, -1.8f));
    m_game->StepSeconds(0.5);
    const Vec2 down = Screen::Size() * Vec2(0.5f, 0.25f), up = down + Vec2(0, Screen::Size().y * 0.15f);
    Input::FeedTouchDown(0, down);
    m_game->Step(2);
    Input::FeedTouchMove(0, up);
    float nearest = 1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        m_game->Step();
        nearest = std::min(nearest, Ground(player->Object()->Position(), at));
    }
    Input::FeedTouchUp(0, up);
    m_game->Step(2);
    EXPECT_GT(nearest, kBodies - 0.05f);
    EXPECT_LT(nearest, 1.5f) << "the walk came up to him";
    EXPECT_GT(player->Object()->Position().z, at.z) << "the walk went round him, past his middle";
}

TEST(LakesideBoatman, TheBoatmanIsTalkedToFromEverySideOfHisBodyOnLand) {
    Playground ground;
    Player game(ground);
    game.Do(R"(preference MapMulti 0
               include steps/first_login.steps
               tap "フィールドへ"
               scene Field
               walkable)");
    const Handle<Game_Gimmick_BoatMan> boat = Game_Gimmick_BoatMan::Instance();
    ASSERT_TRUE(boat && boat->GetNPC());
    const Vec3 at = boat->GetNPC()->Object()->Position();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    int against = 0;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 4;
        player->SetWarp_Pos(at + Vec3(std::sin(angle), 0, std::cos(angle)) * 0.95f);
        game.StepSeconds(0.5);
        const float gap = Ground(player->Object()->Position(), at);
        // On the water's side the avatar lands on the shore, farther off.
        if (gap > kBodies + 0.3f) continue;
        ++against;
        EXPECT_TRUE(player->IsExistExecutableGimmickReq(boat))
            << "standing " << gap << " from him, at " << i * 45 << " degrees round him";
    }
    EXPECT_GE(against, 4) << "most of his sides are on land";
}

// The boatman by the pier wears a look of his own: in ガレン's, he stood as a second ガレン beside the one who speaks
// by the pier, and as him beside any other townsman who shares a look.
TEST(LakesideBoatman, TheBoatmanWearsALookOfHisOwn) {
    Playground ground;
    Player game(ground);
    game.Do(R"(preference MapMulti 0
               include steps/first_login.steps
               tap "フィールドへ"
               scene Field
               walkable)");
    const Handle<Game_Gimmick_BoatMan> boat = Game_Gimmick_BoatMan::Instance();
    ASSERT_TRUE(boat && boat->GetNPC());
    const Ref<MakeCharaData> his = boat->GetNPC()->GetMakeCharaData();
    ASSERT_TRUE(his);
    Bounds drawn;
    for (const Handle<Renderer>& part : boat->GetNPC()->Object()->GetAllInChildren<Renderer>())
        drawn.Encapsulate(part->WorldBounds());
    EXPECT_GT(drawn.Size().y, 1) << "no body of his was built";
    const auto look = [](const MakeCharaData& chara) { return std::tuple(chara.headId, chara.hairId, chara.bodyId); };
    ASSERT_TRUE(MasterData::Chara);
    int others = 0;
    for (const Ref<MasterChara>& row : MasterData::Chara->List()) {
        if (row->DF == his->charaId) continue;
        ++others;
        EXPECT_NE(look(*MakeCharaData::MakeDefaultData(row->DF, "")), look(*his)) << "in the look of " << row->NAME;
    }
    EXPECT_GT(others, 0);
    for (const Handle<Game_Gimmick_NPCBase>& townsman : SceneObject::FindAll<Game_Gimmick_NPCBase>())
        if (townsman->GetNPC() && townsman->GetNPC()->GetMakeCharaData())
            EXPECT_NE(look(*townsman->GetNPC()->GetMakeCharaData()), look(*his)) << townsman->Object()->Name();
}

// The lakeside's trees, pines, rocks, posts and props stand in the way: an avatar set down on one stands clear of its
// body, an avatar's half width from it and more. Those that stand in a trigger's way are left out, as the village's
// picture or the shore's map opens at once over an avatar set down beside them.
TEST(LakesideScenery, AnAvatarSetDownOnATreeRockOrPostStandsClearOfIt) {
    Playground ground;
    Player game(ground);
    game.Do(R"(preference MapMulti 0
               include steps/first_login.steps
               tap "フィールドへ"
               scene Field
               walkable)");
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    struct Thing {
        const char* name;
        Vec3 at;
        float halfWidth;  // the least, across or along
    };
    for (const Thing& thing : {Thing{"a tree of the grove by the pier", {11, 0, -7.8f}, 0.3f},
                               Thing{"a pine by the way into the forest", {14.6f, 0, 16}, 1.0f},
                               Thing{"a rock in the meadow", {6.2f, 0, -4.6f}, 0.5f},
                               Thing{"the weathervane by the pier", {3.6f, 0, -16.2f}, 0.04f},
                               Thing{"the western lantern at the pier's end", {-1.8f, 0, -16.6f}, 0.13f},
                               Thing{"the eastern lantern at the pier's end", {1.8f, 0, -16.6f}, 0.13f},
                               Thing{"a marker of the way east", {18.5f, 0, 5.9f}, 0.15f}}) {
        player->SetWarp_Pos(thing.at + Vec3(0.05f, 0, 0.05f));
        game.StepSeconds(0.5);
        EXPECT_GT(Ground(player->Object()->Position(), thing.at), thing.halfWidth + 0.3f) << thing.name;
    }
    // The way west along the shore from the pier's head stays open between the western lantern and the guide who
    // stands beside it: two players once stood stuck there, where the lantern's body and his closed it.
    const Vec3 pierHead(0, 0, -15.5f), shore(-6, 0, -15.5f);
    const NavMeshPath west = NavMesh::CalculatePath(pierHead, shore);
    EXPECT_EQ(west.status, NavMeshPathStatus::Complete);
    EXPECT_LT(west.Length(), 1.05f * Ground(pierHead, shore)) << "the way goes round the guide or the lantern";
}

// Walked into the lake's shore anywhere along its curve, or into the tall pines on each side of the way into the
// forest, or into the meadow's field wall and stepping stones, the avatar slides along or walks back, and is never held
// both ways across and along: the shore's steps and a crack between two pines once held one that walked right or down
// into them, and let it go only to the left.
TEST(LakesideScenery, AlongTheLakeShoreAndBesideThePinesTheAvatarIsNeverHeldTwoWays) {
    Playground ground;
    Player game(ground);
    game.Do(R"(preference MapMulti 0
               include steps/first_login.steps
               tap "フィールドへ"
               scene Field
               walkable)");
    ASSERT_TRUE(Game_Chara_MA_Player::GetInst());
    EXPECT_EQ(HeldTwoWays(game, {-19.2f, -12.6f}, {-6.4f, 4.6f}), "") << "held by the lake there";
    // Short of the hedge on the map's northern rim, where the avatar stands against the hedge and a pine at once.
    EXPECT_EQ(HeldTwoWays(game, {7.5f, 14}, {17.5f, 18.7f}), "") << "held by the pines there";
    // Between the meadow's old field wall and the stepping stones below it, where three players stood stuck against
    // the wall and the stones, free to go only up.
    EXPECT_EQ(HeldTwoWays(game, {3.4f, -5.6f}, {11.2f, 4}), "") << "held by the field wall and the stones there";
}

// Nobody walks on the lake or inside the grassy ledge in the south-east: walking from the shore into the water stops
// at the shore, and walking at the ledge's foot into its side stops at its side, whichever side.
TEST(LakesideScenery, TheLakeAndTheLedgeAreWalkedRoundNotIntoOrOver) {
    Playground ground;
    Player game(ground);
    game.Do(R"(preference MapMulti 0
               include steps/first_login.steps
               tap "フィールドへ"
               scene Field
               walkable)");
    // The lake is an ellipse about (-13, -4), 6 across east and west and 8 north and south; the ledge a box 3 high
    // from (11, -18.5) to (17, -13.5).
    const auto inLake = [](Vec3 at) {
        const float x = (at.x + 13) / 6, z = (at.z + 4) / 8;
        return x * x + z * z < 0.9f;
    };
    const auto inLedge = [](Vec3 at) {
        return at.x > 11.2f && at.x < 16.8f && at.z > -18.3f && at.z < -13.7f && at.y < 2.5f;
    };
    struct Walk {
        const char* what;
        Vec3 from, to;
    };
    for (const Walk& walk : {Walk{"from the south-east shore to the lake's middle", {-5, 0, -10}, {-13, 0, -4}},
                             Walk{"from the eastern shore across the lake", {-5, 0, -2}, {-19, 0, -2}},
                             Walk{"from the northern shore", {-13, 0, 6}, {-13, 0, -6}},
                             Walk{"into the ledge from the north", {14, 0, -11}, {14, 0, -16}},
                             Walk{"into the ledge from the west", {8, 0, -16}, {14, 0, -16}},
                             Walk{"into the ledge from the east", {19, 0, -16}, {14, 0, -16}}}) {
        SCOPED_TRACE(walk.what);
        NavMeshHit stop;
        NavMesh::Raycast(walk.from, walk.to, stop);
        const Vec3 end = stop.hit ? stop.position : walk.to;
        EXPECT_FALSE(inLake(end)) << "walked to " << end.x << ", " << end.z;
        EXPECT_FALSE(inLedge(end)) << "walked to " << end.x << ", " << end.y << ", " << end.z;
        const NavMeshPath path = NavMesh::CalculatePath(walk.from, walk.to);
        for (const Vec3& corner : path.corners) {
            EXPECT_FALSE(inLake(corner)) << "a path through " << corner.x << ", " << corner.z;
            EXPECT_FALSE(inLedge(corner)) << "a path through " << corner.x << ", " << corner.y << ", " << corner.z;
        }
    }
    // Set down on the water or inside the ledge, as a step into its side sets the avatar down, it stands on the shore,
    // or at the ledge's foot or on its top.
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    for (const Vec3& at : {Vec3(-12, 0, -5), Vec3(-8.5f, 0, -9), Vec3(14, 0, -16), Vec3(11.6f, 0, -14)}) {
        player->SetWarp_Pos(at);
        game.StepSeconds(0.5);
        const Vec3 stood = player->Object()->Position();
        EXPECT_FALSE(inLake(stood) || inLedge(stood))
            << "set down at " << at.x << ", " << at.z << ", stood at " << stood.x << ", " << stood.y << ", " << stood.z;
    }
}

}  // namespace

namespace {

// Nobody walks on the academy grounds' pond, though its landing stage in the west is stood on: walks into the water
// from its shores stop at the shore, and the boatman's place and where the boat's riders get off are on the walking
// mesh.
TEST(AcademyGroundsScenery, ThePondIsWalkedRoundAndItsLandingStageStoodOn) {
    Playground ground;
    Player game(ground);
    TravelTo(game, 2, "the academy's grounds");
    // The pond is an ellipse about (13, -12.5), 13 across east and west and 7 north and south; the landing stage
    // covers its western end from x 6.2 to 8.4 and z -13 to -10.
    const auto inPond = [](Vec3 at) {
        const float x = (at.x - 13) / 6.5f, z = (at.z + 12.5f) / 3.5f;
        const bool onStage = at.x < 8.4f && at.z > -13 && at.z < -10;
        return x * x + z * z < 0.9f && !onStage;
    };
    struct Walk {
        const char* what;
        Vec3 from, to;
    };
    for (const Walk& walk : {Walk{"from the southern lawn to the pond's middle", {13, 0, -19}, {13, 0, -12.5f}},
                             Walk{"from the east across the pond", {19.5f, 0, -12.5f}, {5, 0, -12.5f}},
                             Walk{"from the landing stage into the water", {7.5f, 0, -11.5f}, {16, 0, -11.5f}},
                             Walk{"between the bushes to the north shore", {10.5f, 0, -6}, {10.5f, 0, -14}}}) {
        SCOPED_TRACE(walk.what);
        NavMeshHit stop;
        NavMesh::Raycast(walk.from, walk.to, stop);
        const Vec3 end = stop.hit ? stop.position : walk.to;
        EXPECT_FALSE(inPond(end)) << "walked to " << end.x << ", " << end.z;
        const NavMeshPath path = NavMesh::CalculatePath(walk.from, walk.to);
        for (const Vec3& corner : path.corners)
            EXPECT_FALSE(inPond(corner)) << "a path through " << corner.x << ", " << corner.z;
    }
    const Handle<Game_Gimmick_BoatMan> boat = Game_Gimmick_BoatMan::Instance();
    ASSERT_TRUE(boat);
    const Vec3 getOff = boat->GetPlayerPos(false);
    const NavMeshHit near = NavMesh::SamplePosition(getOff, 0.3f);
    EXPECT_TRUE(near.hit && Ground(near.position, getOff) < 0.05f) << "off at " << getOff.x << ", " << getOff.z;
    ASSERT_TRUE(boat->GetNPC());
    const Vec3 boatman = boat->GetNPC()->Object()->Position();
    EXPECT_FALSE(inPond(boatman)) << "the boatman at " << boatman.x << ", " << boatman.z;
    // One who gets off stands beside the boatman as the field's camera sees them, rather than in front of him.
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    player->SetWarp_Pos(getOff);
    game.StepSeconds(0.5);
    const Handle<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    const auto across = [&](const SceneObject& body) {
        Vec2 range(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
        for (const Handle<Renderer>& part : body.GetAllInChildren<Renderer>()) {
            const Bounds bounds = part->WorldBounds();
            if (bounds.isEmpty || bounds.Size().y < 0.05f) continue;
            for (const float x : {bounds.min.x, bounds.max.x})
                for (const float z : {bounds.min.z, bounds.max.z}) {
                    const float seen = camera->WorldToScreen({x, bounds.min.y, z}).x;
                    range = {std::min(range.x, seen), std::max(range.y, seen)};
                }
        }
        return range;
    };
    const Vec2 avatar = across(*player->Object()), him = across(*boat->GetNPC()->Object());
    ASSERT_LT(avatar.x, avatar.y);
    EXPECT_LT(std::min(avatar.y, him.y) - std::max(avatar.x, him.x), (avatar.y - avatar.x) / 2)
        << "the avatar stands in front of the boatman";
}

}  // namespace

namespace {

// Walked into the academy grounds' pond anywhere along its shore, the avatar slides along or walks back, and is never
// held both ways across and along, as it was at the shore's steps; the landing stage's outer corner, with water east
// and south of it, holds it as a corner does.
TEST(AcademyGroundsScenery, AlongThePondsShoreTheAvatarIsNeverHeldTwoWays) {
    Playground ground;
    Player game(ground);
    TravelTo(game, 2, "the academy's grounds");
    ASSERT_TRUE(Game_Chara_MA_Player::GetInst());
    EXPECT_EQ(HeldTwoWays(game, {8.1f, -17}, {19, -9.4f}), "") << "held by the pond there";
    EXPECT_EQ(HeldTwoWays(game, {5, -17}, {8.1f, -13.2f}), "") << "held by the pond's western end there";
}

// Walked up to the low hedge on the rim of the lawns, the avatar stops short of it with its feet in the field camera's
// sight, where it stood against the hedge with its legs hidden behind it and seemed to stand inside the ground's edge.
TEST(AcademyGroundsScenery, AtTheLowHedgeOnTheRimTheAvatarsFeetStayInSight) {
    Playground ground;
    Player game(ground);
    TravelTo(game, 2, "the academy's grounds");
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    ASSERT_TRUE(player);
    std::vector<Bounds> hedges;
    for (const Handle<Renderer>& hedge : SceneObject::FindAll<Renderer>())
        if (hedge->Object()->Name() == "Hedge" && hedge->WorldBounds().Size().y < 1)
            hedges.push_back(hedge->WorldBounds());
    ASSERT_GE(hedges.size(), 3u) << "the low hedges";
    // Whether the line from the eye to a point passes through a box.
    const auto through = [](Vec3 eye, Vec3 point, const Bounds& box) {
        float near = 0, far = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const float way = point[axis] - eye[axis];
            if (std::abs(way) < 1e-6f) {
                if (eye[axis] < box.min[axis] || eye[axis] > box.max[axis]) return false;
                continue;
            }
            float t0 = (box.min[axis] - eye[axis]) / way, t1 = (box.max[axis] - eye[axis]) / way;
            if (t0 > t1) std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
        }
        return near <= far;
    };
    struct Walk {
        const char* what;
        Vec3 from, way;
    };
    for (const Walk& walk : {Walk{"to the south-west rim", {-12, 0, -16}, {0, 0, -1}},
                             Walk{"to the southern rim", {2, 0, -16}, {0, 0, -1}}}) {
        SCOPED_TRACE(walk.what);
        player->SetWarp_Pos(walk.from);
        for (int frame = 0; frame < 60; ++frame) {
            player->Object()->SetPosition(player->Object()->Position() + walk.way * 0.15f);
            game.Step();
        }
        game.StepSeconds(1);
        const Vec3 feet = player->Object()->Position() + Vec3(0, 0.05f, 0);
        const Handle<Camera> camera = Camera::Main();
        ASSERT_TRUE(camera);
        const Vec3 eye = camera->Object()->Position();
        for (const Bounds& hedge : hedges)
            EXPECT_FALSE(through(eye, feet, hedge))
                << "the feet at " << feet.x << ", " << feet.z << " behind the hedge";
    }
}

// The old trees in the glade of the forest, in a row from the path's east side to the pines at its eastern edge, stand
// in the way under bodies that follow them: walked into anywhere along the row, the avatar slides along them or
// walks back, and is never held both ways across and along, as it was in a crack beside the third tree.
TEST(ForestScenery, BesideTheOldTreesOfTheGladeTheAvatarIsNeverHeldTwoWays) {
    Playground ground;
    Player game(ground);
    TravelTo(game, 3, "the forest");
    ASSERT_TRUE(Game_Chara_MA_Player::GetInst());
    EXPECT_EQ(HeldTwoWays(game, {2.5f, -3}, {17, 9}), "") << "held there";
}

}  // namespace

// Talking, the two stand far enough apart that neither's hands reach the other's and, seen past the avatar's back, its
// body does not cover his: from inside his body, from a step short of talking distance and from a little beyond it.
TEST_F(StandingBodies, ThoseWhoTalkStandApartAndTheirHandsMeetNothing) {
    const Handle<Game_Gimmick_NPCBase> teacher = Teacher();
    ASSERT_TRUE(teacher && teacher->GetNPC());
    const Handle<Game_Chara_MA_Base> npc = teacher->GetNPC();
    const Vec3 at = npc->Object()->Position();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const auto hands = [](const Handle<Game_Chara_MA_Base>& chara) {
        std::vector<Vec3> found;
        for (const char* side :
             {"B_R_Clavicle/B_R_UpperArm/B_R_Forearm/B_R_Hand", "B_L_Clavicle/B_L_UpperArm/B_L_Forearm/B_L_Hand"}) {
            const Handle<SceneObject> body = chara->GetPartsObject(Game_Chara_Base::eModelKind::eBODY);
            const Handle<SceneObject> hand =
                body ? body->FindChild(fmt::format("{}/B_Neck/{}", Game_Chara_Base::kSpinePath, side)) : nullptr;
            if (hand) found.push_back(hand->Position());
        }
        return found;
    };
    for (const float start : {0.82f, 1.02f, 1.4f}) {
        player->SetWarp_Pos(at + Vec3(0, 0, -start));
        m_game->StepSeconds(0.5);
        m_game->Do("tap ActionButton");
        float nearest = std::numeric_limits<float>::max(), handsApart = std::numeric_limits<float>::max();
        int talking = 0;
        for (int frame = 0; frame < 240; ++frame) {
            m_game->Step();
            const Handle<ADVManager> adv = ADVManager::Instance();
            if (!adv || adv->IsEnd()) continue;
            ++talking;
            nearest = std::min(nearest, Ground(player->Object()->Position(), npc->Object()->Position()));
            const std::vector<Vec3> own = hands(player), his = hands(npc);
            ASSERT_EQ(own.size() + his.size(), 4u);
            for (const Vec3& a : own)
                for (const Vec3& b : his) handsApart = std::min(handsApart, glm::distance(a, b));
        }
        ASSERT_GT(talking, 60) << "the talk began, from " << start;
        EXPECT_GT(nearest, 1.05f) << "from " << start;
        EXPECT_GT(handsApart, 0.65f) << "from " << start;
        m_game->Do(R"(tap "スキップ"
                      tap "はい")");
        m_game->WaitUntil([] { return !ADVManager::Instance() || ADVManager::Instance()->IsEnd(); }, "the talk's end");
        m_game->Do("walkable");
    }
}

// One who walks west along the shore from the pier's head, on any line that meets the guide who stands there, goes
// round his body and on past him, where two avatars were held against him, walking on the spot.
TEST(LakesideGuide, OneWhoWalksAlongTheShoreIntoTheGuideGoesRoundHim) {
    Playground ground;
    Player game(ground);
    game.Do(R"(preference MapMulti 0
               include steps/first_login.steps
               tap "フィールドへ"
               scene Field
               walkable)");
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    Handle<Game_Chara_MA_NPC> guide;
    for (const Handle<Game_Chara_MA_NPC>& npc : SceneObject::FindAll<Game_Chara_MA_NPC>())
        if (!guide ||
            Ground(npc->Object()->Position(), Vec3(0, 0, -15)) < Ground(guide->Object()->Position(), Vec3(0, 0, -15)))
            guide = npc;
    ASSERT_TRUE(player && guide);
    const Vec3 at = guide->Object()->Position();
    for (float across = -0.75f; across <= 0.75f; across += 0.25f) {
        player->SetWarp_Pos(Vec3(at.x + 4, 0, at.z + across));
        game.StepSeconds(0.3);
        // Steps of a walk at the pad's pace, six metres west in all.
        for (int step = 0; step < 40; ++step)
            player->Object()->SetPosition(player->Object()->Position() + Vec3(-0.15f, 0, 0));
        EXPECT_LT(player->Object()->Position().x, at.x - 1) << "from " << across << " north of his middle";
        EXPECT_GT(Ground(player->Object()->Position(), at), kBodies - 0.05f);
    }
}
