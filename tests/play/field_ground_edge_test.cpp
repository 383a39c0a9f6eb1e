// The outdoor map areas are plates with nothing drawn beyond them, or, in the practice wood, the wood drawn on past
// the clearing. Wherever the avatar can walk up to an edge, a hedge stands there, or a way out that takes the avatar
// elsewhere, so that nobody walks up to the brink of the sky or stops short of nothing. The practice wood's south is
// left open: there the clearing and its path run on to the academy's gate, which the student sees from the gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/field/game_field_manager.h"
#include "game/field/game_ma_gate_manager.h"
#include "game/field/map/game_ma_hit_coll_base.h"
#include "game/field/map/game_map_area_base.h"
#include "play/player.h"
#include "play/playground.h"

namespace {

// The ground of most map areas reaches this far from the map's middle on every side; the practice wood's less far.
constexpr float kGroundEdge = 20;
constexpr float kPracticeWoodEdge = 9;
// A place on the walking mesh this close to the drawn edge stands at the brink.
constexpr float kBrink = 1.5f;
// What stands at the brink is at most this far from where the avatar stops.
constexpr float kReach = 1.0f;

struct Box {
    Vec3 min, max;
    bool Near(Vec3 p, float reach) const {
        return p.x > min.x - reach && p.x < max.x + reach && p.z > min.z - reach && p.z < max.z + reach;
    }
};

// The places at the edge of the map area where the avatar stops with nothing standing there, in one line; empty when
// there are none. `brinks` counts the places at the edge.
// `sides` are the outward directions of the edges looked at.
std::string BareBrinks(int& brinks, float groundEdge = kGroundEdge,
                       const std::vector<Vec3>& sides = {Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0),
                                                         Vec3(-1, 0, 0)}) {
    std::vector<Box> hedges, waysOut;
    for (const Handle<Renderer>& hedge : SceneObject::FindAll<Renderer>())
        if (hedge && hedge->Object()->Name() == "Hedge")
            hedges.push_back({hedge->WorldBounds().min, hedge->WorldBounds().max});
    // The ways to other places, and the pier, whose boards reach out over the water past the meadow.
    for (const Handle<Game_MA_AreaChanger_Warp>& way : SceneObject::FindAll<Game_MA_AreaChanger_Warp>())
        if (const Handle<Collider> box = way ? way->Object()->Get<Collider>() : nullptr)
            waysOut.push_back({box->Bounds().first, box->Bounds().second});
    if (const Handle<SceneObject> pier = SceneObject::Find("PierBoards"))
        if (const Handle<Collider> box = pier->Get<Collider>())
            waysOut.push_back({box->Bounds().first, box->Bounds().second});

    // Round the ground just outside its edge: the nearest place on the walking mesh to each point.
    brinks = 0;
    std::string bare;
    const float outside = groundEdge + 0.5f;
    constexpr float kStep = 0.5f;
    for (float along = -outside; along <= outside; along += kStep)
        for (const Vec3& outward : sides) {
            const Vec3 point = outward * outside + Vec3(outward.z, 0, outward.x) * along;
            const NavMeshHit hit = NavMesh::SamplePosition(point, 2 * kBrink);
            if (!hit.hit) continue;
            // How far the place lies from the edge on that side.
            const Vec3 at = hit.position;
            if (groundEdge - glm::dot(at, outward) > kBrink) continue;
            ++brinks;
            const auto near = [&](const Box& box) { return box.Near(at, kReach); };
            if (std::ranges::any_of(hedges, near) || std::ranges::any_of(waysOut, near)) continue;
            bare += " (" + std::to_string(at.x) + ", " + std::to_string(at.z) + ")";
        }
    return bare;
}

}  // namespace

TEST(FieldGroundEdgeTest, WhereverTheAvatarWalksUpToTheEdgeOfTheLakesideOrItsEastShoreAHedgeOrAWayOutStandsThere) {
    Playground::Options options;
    options.tutorials = "all";
    Playground playground(options);
    Player player(playground);
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 walkable)");
    int brinks = 0;
    EXPECT_EQ(BareBrinks(brinks), "") << "nothing stands at the lakeside's brink there";
    EXPECT_GT(brinks, 100) << "the avatar reaches the edge all round the meadow but for the lake";

    // Up the path from the pier and along the way east, to the shore.
    player.Do(R"(walk 0 -4
                 walk 1 4
                 walk 8 6.5
                 walk 12 8
                 walkto ToEastShore 40
                 seconds 8
                 walkable 30)");
    const Handle<Game_MapArea_Base> area = Game_Field_Manager::GetInst()->GetCurrentMapArea();
    ASSERT_TRUE(area && area->GetStageID() == 2) << "not on the eastern shore";
    EXPECT_EQ(BareBrinks(brinks), "") << "nothing stands at the eastern shore's brink there";
    EXPECT_GT(brinks, 100) << "the avatar reaches the edge all round the shore but for the water";
}

TEST(FieldGroundEdgeTest,
     WhereverTheAvatarWalksUpToTheEdgeOfTheAcademyGroundsTheForestOrThePracticeWoodSomethingStandsThere) {
    Playground::Options options;
    options.tutorials = "all";
    Playground playground(options);
    Player player(playground);
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 walkable)");
    const std::vector<Vec3> allRound{Vec3(0, 0, 1), Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(-1, 0, 0)};
    const std::vector<Vec3> butTheSouth{Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(-1, 0, 0)};
    struct Area {
        const char* name;
        int area, stage;
        float edge;
        const std::vector<Vec3>& sides;
        int brinks;  // the least number of places at the edge that the avatar reaches
    };
    for (const Area& place : {Area{"the academy's grounds", 2, 1, kGroundEdge, allRound, 100},
                              Area{"the forest", 3, 1, kGroundEdge, allRound, 100},
                              Area{"the practice wood", 99, 1, kPracticeWoodEdge, butTheSouth, 40}}) {
        SCOPED_TRACE(place.name);
        Game_MA_GateManager::RequestJump(place.area, place.stage, 0);
        player.WaitUntil(
            [&] {
                const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
                const Handle<Game_MapArea_Base> area = field ? field->GetCurrentMapArea() : nullptr;
                return area && area->GetAreaID() == place.area && area->GetStageID() == place.stage;
            },
            place.name, 60);
        player.Do("walkable 60");
        int brinks = 0;
        EXPECT_EQ(BareBrinks(brinks, place.edge, place.sides), "") << "nothing stands at the brink there";
        EXPECT_GT(brinks, place.brinks) << "the avatar reaches the edge all round";
    }
}
