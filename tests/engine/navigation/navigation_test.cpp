/*
 * Builds navigation meshes from small scenes written as YAML and checks what queries and agents
 * make of them. Ground writes the scene, Build spawns it and builds its mesh, and agents or
 * obstacles are mostly spawned on it afterwards. Walks run frame by frame until the agent has no
 * path left. The expected numbers follow from the boxes: the mesh keeps about half a metre, an
 * agent's radius, away from walls and rims, and the tolerances allow for its coarseness.
 */
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "support/engine_fixture.h"

namespace {

// A 40 m square of ground whose top is at y = 0, and what a test puts on it.
std::string Ground(std::string_view extra = "", std::string_view surface = "{}") {
    // Doubled braces come out of fmt as single ones. `extra` continues the list of children, so
    // its lines must start with the same two spaces and dash as the ground's.
    return fmt::format(R"(NavMeshSurface: {}
children:
  - {{name: Ground, at: [0, -0.5, 0], BoxCollider: {{size: [40, 1, 40]}}}}
{})",
                       surface, extra);
}

// Spawning a surface does not build its mesh here: Build asks for it, and returns the surface's
// object so that a test can hide or destroy it.
class NavigationTest : public EngineTest {
protected:
    Handle<SceneObject> Build(const std::string& yaml) {
        const Handle<SceneObject> floor = Spawn(yaml);
        EXPECT_TRUE(floor->Get<NavMeshSurface>()->BuildNavMesh());
        return floor;
    }
    // Walks the agent until it arrives, and calls `look` on each frame; false when it never does.
    static bool WalkUntilArrived(Handle<NavMeshAgent> agent, const std::function<void(Vec3)>& look = {}) {
        // Arriving means having no path, so an agent that was never given one counts as arrived at
        // once; callers assert SetDestination first. `look` runs before the check and so also sees
        // the final place.
        return StepUntil([&] {
            if (look) look(agent->Object()->Position());
            return !agent->HasPath();
        });
    }
};

TEST_F(NavigationTest, AgentTypesAndAreasGoByNumberAndName) {
    EXPECT_EQ(NavMesh::SettingsCount(), 2);
    EXPECT_EQ(NavMesh::SettingsByIndex(0).name, "Humanoid");
    EXPECT_EQ(NavMesh::SettingsByIndex(1).name, "Carriage");
    EXPECT_EQ(NavMesh::SettingsByIndex(1).agentTypeID, NavMesh::kCarriage);
    // Index 2 is one past the last: it gives the ID -1 and an empty name instead of failing. An
    // unknown area name gives -1 as well.
    EXPECT_EQ(NavMesh::SettingsByIndex(2).agentTypeID, -1);
    EXPECT_EQ(NavMesh::SettingsByIndex(2).name, "");
    EXPECT_EQ(NavMesh::SettingsNameFromID(1), "Carriage");
    EXPECT_EQ(NavMesh::AreaFromName("Water"), NavMesh::kWater);
    EXPECT_EQ(NavMesh::AreaFromName("Not Walkable"), NavMesh::kNotWalkable);
    EXPECT_EQ(NavMesh::AreaFromName("Lava"), -1);
}

TEST_F(NavigationTest, QueriesFindTheGroundPathsAndEdges) {
    // The wall covers x from 4.5 to 5.5 and z from -5 to 5, so lines at z = 10 pass it and lines
    // at z = 0 run into it.
    const Handle<SceneObject> floor = Build(Ground("  - {name: Wall, at: [5, 1, 0], BoxCollider: {size: [1, 2, 10]}}"));

    const NavMeshHit ground = NavMesh::SamplePosition({3, 1.5f, 12}, 2);
    ASSERT_TRUE(ground.hit);
    EXPECT_NEAR(ground.position.y, 0, 0.15f);
    // The hit carries a bit mask, with the area's number as the bit, not the number itself.
    EXPECT_EQ(ground.mask, 1 << NavMesh::kWalkable);
    // The ground ends at x = 20, 130 m from the point and so beyond the reach of 100. The next
    // query fails for another reason: no mesh was built for carriages.
    EXPECT_FALSE(NavMesh::SamplePosition({150, 0, 0}, 100).hit);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1, {.agentTypeID = NavMesh::kCarriage}).hit);

    const NavMeshPath straight = NavMesh::CalculatePath({-10, 0, 10}, {10, 0, 10});
    EXPECT_EQ(straight.status, NavMeshPathStatus::Complete);
    // Two corners are just the start and the end, which is how these tests recognise a straight
    // path.
    EXPECT_EQ(straight.corners.Count(), 2);
    EXPECT_NEAR(straight.Length(), 20, 0.2f);
    const NavMeshPath round = NavMesh::CalculatePath({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(round.status, NavMeshPathStatus::Complete);
    EXPECT_GT(round.corners.Count(), 2);
    // The straight line is 10 m. Going round the wall's end, half a metre off it, takes about 15.
    EXPECT_GT(round.Length(), 12);
    // A start far from any mesh makes the path invalid, while a goal that is merely cut off gives
    // a partial one.
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 100}, {10, 0, 0}).status, NavMeshPathStatus::Invalid);

    NavMeshHit edge;
    EXPECT_FALSE(NavMesh::Raycast({-10, 0, 10}, {10, 0, 10}, edge));
    // True means that an edge stopped the ray. The wall's near face at 4.5 less the agent's radius
    // puts that edge at x = 4, and the normal points back towards the start.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {10, 0, 0}, edge));
    EXPECT_NEAR(edge.position.x, 4, 0.3f);
    EXPECT_NEAR(edge.normal.x, -1, 0.01f);
    std::string error;
    // False is also the answer for a clear line, so the error text is what marks a start off the
    // mesh.
    EXPECT_FALSE(NavMesh::Raycast({0, 0, 100}, {10, 0, 0}, edge, {}, &error));
    EXPECT_FALSE(edge.hit);
    EXPECT_FALSE(error.empty());

    // The mesh serves while its objects are hidden, and goes with them.
    floor->SetActive(false);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 1).hit);
    DestroyImmediate(floor);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1).hit);
}

TEST_F(NavigationTest, AGoalCutOffGivesAPartialPath) {
    // Four overlapping walls close off a pen round the goal, from 5 to 15 in x and from 5.5 to
    // 14.5 in z.
    Build(Ground(R"(  - {name: North, at: [10, 1, 14], BoxCollider: {size: [10, 2, 1]}}
  - {name: South, at: [10, 1, 6], BoxCollider: {size: [10, 2, 1]}}
  - {name: East, at: [14.5, 1, 10], BoxCollider: {size: [1, 2, 9]}}
  - {name: West, at: [5.5, 1, 10], BoxCollider: {size: [1, 2, 9]}})"));
    const NavMeshPath path = NavMesh::CalculatePath({-10, 0, -10}, {10, 0, 10});
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    const Vec3 end = path.corners.back();
    // The path must end outside the pen, as near to the goal as it can. The closest ground is
    // south of it at z = 5, the outer face at 5.5 less the radius, which is 5 m from the goal and
    // within the limit below.
    EXPECT_FALSE(end.x > 5 && end.x < 15 && end.z > 6 && end.z < 14);
    EXPECT_LT(glm::distance(end, Vec3(10, 0, 10)), 6.5f);
}

TEST_F(NavigationTest, AnAgentWalksRoundACarvedObstacleAndStopsThere) {
    Build(Ground());
    // The block reaches 6 m to each side along z, across the agent's straight way.
    const Handle<SceneObject> block = Spawn("{at: [0, 1, 0], NavMeshObstacle: {size: [2, 2, 12], carving: true}}");
    // Spawned 0.3 m above the ground: the agent brings its object down to the mesh without a frame
    // having run.
    const Handle<NavMeshAgent> agent = Spawn("{at: [-8, 0.3, 0], NavMeshAgent: {speed: 6}}")->Get<NavMeshAgent>();
    EXPECT_NEAR(agent->Object()->Position().y, 0, 0.15f);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    EXPECT_TRUE(agent->HasPath());
    // The straight way is 16 m; round the block's end it is about 21. The distance is known at
    // once, before the first step.
    EXPECT_GT(agent->RemainingDistance(), 17);
    float widest = 0;
    ASSERT_TRUE(WalkUntilArrived(agent, [&](Vec3 at) {
        // Measures the detour only beside the block, within 1.5 m of it in x.
        if (std::abs(at.x) < 1.5f) widest = std::max(widest, std::abs(at.z));
    }));
    EXPECT_GT(widest, 6.4f);  // round its end, an agent's radius away
    EXPECT_LT(glm::distance(agent->Object()->Position(), Vec3(8, 0, 0)), 0.2f);
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_EQ(agent->RemainingDistance(), 0);
    EXPECT_EQ(agent->Velocity(), Vec3(0));

    // Moved out of the way, the obstacle mends the mesh behind it.
    block->SetPosition({0, 1, 30});
    Step();
    EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).corners.Count(), 2);
    block->SetPosition({0, 1, 0});
    Step();
    EXPECT_GT(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).corners.Count(), 2);
    Destroy(block);
    Step();
    EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).corners.Count(), 2);
}

// A character with a body and an agent: standing, its body keeps others out; walking, the agent sets off from where it
// stood, not from the edge of its own hole, and takes the body along; standing again, the body is solid where it
// stopped.
TEST_F(NavigationTest, ACharacterWalksOffWithItsBodyAndStandsInItAgain) {
    Build(Ground());
    const Handle<SceneObject> character = Spawn(R"({at: [0, 0, 0],
        NavMeshAgent: {speed: 4, enabled: false},
        NavMeshObstacle: {shape: Capsule, size: [0.8, 2, 0.8], center: [0, 1, 0], carving: true}})");
    const Handle<NavMeshAgent> agent = character->Get<NavMeshAgent>();
    // Blocked means no mesh within 0.3 m. The body's hole reaches about 0.9 m, its radius of 0.4
    // plus the agent's 0.5, so its middle is well out of reach.
    const auto blocked = [](Vec3 at) { return !NavMesh::SamplePosition(at, 0.3f).hit; };
    Step();
    EXPECT_TRUE(blocked({0, 0, 0})) << "the standing body";

    // Enabling the agent has to close the body's hole before the agent looks for its place on the
    // mesh, or it would be set at the hole's rim almost a metre away. No step lies between, so
    // this must happen within the call.
    agent->SetEnabled(true);
    // Measured on the plane alone, since the mesh may lie slightly above or below the ground.
    const auto across = [&](Vec3 to) {
        return glm::distance(Vec2(character->Position().x, character->Position().z), Vec2(to.x, to.z));
    };
    EXPECT_LT(across(Vec3(0)), 0.05f) << "it sets off from its own place";
    EXPECT_FALSE(blocked({0, 0, 0}));
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_NEAR(agent->RemainingDistance(), 6, 0.1f);
    ASSERT_TRUE(WalkUntilArrived(agent));
    EXPECT_LT(across({6, 0, 0}), 0.1f);

    // The body cuts its hole again at once, where the walk ended, and the place it left stays
    // open.
    agent->SetEnabled(false);
    EXPECT_TRUE(blocked({6, 0, 0})) << "standing again";
    EXPECT_FALSE(blocked({0, 0, 0}));
}

TEST_F(NavigationTest, AnEnabledAgentKeepsItsObjectOnTheMesh) {
    Build(Ground("  - {name: Wall, at: [5, 1, 0], BoxCollider: {size: [1, 2, 10]}}"));
    const Handle<NavMeshAgent> agent = Spawn("{at: [3, 0, 0], NavMeshAgent: {}}")->Get<NavMeshAgent>();
    const Handle<SceneObject> body = agent->Object();
    EXPECT_TRUE(agent->IsOnNavMesh());

    // The agent slides along the mesh from x = 3 and is held where the wall's margin begins, at
    // 4.5 - 0.5 = 4.
    body->SetPosition({6, 0, 0});  // past the wall
    EXPECT_NEAR(body->Position().x, 4, 0.3f);
    EXPECT_NEAR(body->Position().z, 0, 0.05f);
    // The height is taken back but the metre along z is kept: a move is corrected to the mesh, not
    // undone.
    body->SetPosition(body->Position() + Vec3(0, 3, 1));  // into the air
    EXPECT_NEAR(body->Position().y, 0, 0.15f);
    EXPECT_NEAR(body->Position().z, 1, 0.05f);
    // The rim is the ground's edge at -20 plus the agent's radius.
    body->SetPosition({-30, 0, 0});  // a jump off the edge of the world lands on its rim
    EXPECT_NEAR(body->Position().x, -19.5f, 0.3f);

    agent->SetEnabled(false);
    // With the agent off, the object goes where it is put, even above the ground and past the
    // wall.
    body->SetPosition({6, 2, 0});
    EXPECT_EQ(body->Position(), Vec3(6, 2, 0));
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(body->Position().y, 0, 0.15f);
    // Enabling takes the nearest mesh at the object's present place. It therefore stays on the far
    // side of the wall, which a move could not cross above.
    EXPECT_NEAR(body->Position().x, 6, 0.3f);
}

TEST_F(NavigationTest, ACarriageKeepsToTheWaterAndWalkersCanBeKeptOut) {
    // Two surfaces over the same ground: this one for agent type 1, the carriage, and the next for
    // walkers. The river runs across the full width in both, from z = -3 to 3, and its area 3 is
    // the water.
    Build(Ground("  - {name: River, NavMeshModifierVolume: {size: [40, 2, 6], area: 3}}", "{agentTypeID: 1}"));
    const Handle<SceneObject> walkers =
        Spawn(Ground("  - {name: River, NavMeshModifierVolume: {size: [40, 2, 6], area: 3}}"));
    ASSERT_TRUE(walkers->Get<NavMeshSurface>()->BuildNavMesh());

    const NavMeshQueryFilter water{.agentTypeID = NavMesh::kCarriage, .areaMask = 1 << NavMesh::kWater};
    const NavMeshPath along = NavMesh::CalculatePath({-15, 0, 0}, {15, 0, 1}, water);
    EXPECT_EQ(along.status, NavMeshPathStatus::Complete);
    // The start lies 7 m from the bank, and with this mask only water counts as mesh.
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -10}, {15, 0, 0}, water).status, NavMeshPathStatus::Invalid);
    EXPECT_EQ(NavMesh::SamplePosition({0, 0, 0}, 1, water).mask, 1 << NavMesh::kWater);

    // Every area but water. The river leaves no way round its ends, so the far bank cannot be
    // reached; without the mask the walker wades through.
    const NavMeshQueryFilter dry{.agentTypeID = NavMesh::kHumanoid, .areaMask = ~(1 << NavMesh::kWater)};
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -10}, {0, 0, 10}, dry).status, NavMeshPathStatus::Partial);
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, -10}, {0, 0, 10}, {.agentTypeID = 0}).status, NavMeshPathStatus::Complete);

    // The mask 8 is 1 << 3, the water's bit.
    const Handle<NavMeshAgent> boat =
        Spawn("{at: [-15, 0, 0], NavMeshAgent: {agentTypeID: 1, areaMask: 8, speed: 8}}")->Get<NavMeshAgent>();
    EXPECT_FALSE(boat->SetDestination({0, 0, 15}));  // ashore, too far from the water
    ASSERT_TRUE(boat->SetDestination({15, 0, 2}));
    float widest = 0;
    ASSERT_TRUE(WalkUntilArrived(boat, [&](Vec3 at) { widest = std::max(widest, std::abs(at.z)); }));
    // The river's bank is at 3, and the rest allows for rounding.
    EXPECT_LE(widest, 3.01f);
    EXPECT_LT(glm::distance(boat->Object()->Position(), Vec3(15, 0, 2)), 0.3f);
}

TEST_F(NavigationTest, ModifiersAndRoundObstaclesShapeTheMesh) {
    // The shallows' top is at 0.05, just above the ground, so theirs is the surface found there.
    // The reef lies on them with no modifier of its own, right where the water is sampled, so the
    // parent's area must reach its children.
    Build(R"(NavMeshSurface: {}
children:
  - {name: Ground, at: [0, -0.5, 0], BoxCollider: {size: [40, 1, 40]}}
  - {name: Shallows, at: [10, -0.5, 10], NavMeshModifier: {overrideArea: true, area: 3}, BoxCollider: {size: [6, 1.1, 6]},
     children: [{name: Reef, at: [0, 0.6, 0], BoxCollider: {size: [1, 0.1, 1]}}]}
  - {name: Tower, at: [-10, 5, -10], NavMeshModifier: {ignoreFromBuild: true}, BoxCollider: {size: [4, 10, 4]}}
  - {name: Mist, at: [10, 0, -10], BoxCollider: {size: [4, 4, 4], isTrigger: true}})");
    EXPECT_EQ(NavMesh::SamplePosition({10, 0, 10}, 0.5f).mask, 1 << NavMesh::kWater);
    EXPECT_EQ(NavMesh::SamplePosition({0, 0, 0}, 0.5f).mask, 1 << NavMesh::kWalkable);
    EXPECT_NEAR(NavMesh::SamplePosition({-10, 0, -10}, 0.5f).position.y, 0, 0.15f);  // no tower stands there
    EXPECT_NEAR(NavMesh::SamplePosition({10, 0, -10}, 0.5f).position.y, 0, 0.15f);   // nor a trigger

    // Spawned after the build, it is in the mesh by the next query, without a step. Its radius of
    // 1.5 plus the agent's 0.5 leaves nothing within 1 m of its middle.
    Spawn("{at: [0, 1, 10], NavMeshObstacle: {shape: Capsule, size: [3, 2, 3], carving: true}}");
    const NavMeshPath path = NavMesh::CalculatePath({-8, 0, 10}, {8, 0, 10});
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GT(path.corners.Count(), 2);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 10}, 1).hit);
}

// What stands before the mesh is built is cut into it whole, as a map area's scenery is: a wall as long as the ground,
// straight or turned, all along its length, and more posts than the mesh takes in at one time.
TEST_F(NavigationTest, LongWallsAndManyPostsAreCutWhole) {
    // Covers z from -19 to 19. The next wall has its length along z as well, and the quarter turn
    // lays it along x from -15 to 15.
    Spawn("{at: [-18, 1, 0], NavMeshObstacle: {size: [1, 2, 38], carving: true}}");
    Spawn("{at: [0, 1, 18], rotate: [0, 90, 0], NavMeshObstacle: {size: [1, 2, 30], carving: true}}");
    std::vector<Vec3> posts;
    for (int x = -8; x <= 8; x += 2)
        for (int z = -9; z <= 5; z += 2) {
            posts.emplace_back(x, 0, z);
            Spawn(fmt::format(
                "{{at: [{}, 1, {}], NavMeshObstacle: {{shape: Capsule, size: [0.4, 2, 0.4], carving: true}}}}", x, z));
        }
    // Nine columns of eight make 72 posts. The check keeps the test meaningful if the loops are
    // changed.
    ASSERT_GT(posts.size(), 64u);
    Build(Ground());
    // Probes the walls' middle lines every metre. The mesh should begin 1 m away, half the wall's
    // width plus the radius, so a reach of 0.8 finds some only where a piece was left uncut.
    for (float along = -17; along <= 17; along += 1) {
        EXPECT_FALSE(NavMesh::SamplePosition({-18, 0, along}, 0.8f).hit) << "the straight wall at z " << along;
        // Stops a metre short of the turned wall's ends at x = -15 and 15, where open mesh comes
        // near.
        if (std::abs(along) < 14)
            EXPECT_FALSE(NavMesh::SamplePosition({along, 0, 18}, 0.8f).hit) << "the turned wall at x " << along;
    }
    for (const Vec3& post : posts)
        EXPECT_FALSE(NavMesh::SamplePosition(post, 0.5f).hit) << "the post at " << post.x << ", " << post.z;
    // The holes must not be too large either: this point is 1 m clear of the wall's margin.
    EXPECT_TRUE(NavMesh::SamplePosition({-16, 0, 15}, 0.3f).hit) << "beside the straight wall";
}

TEST_F(NavigationTest, AgentsCrossLinksByThemselves) {
    // The gap between the islands is 2 m, and the radius widens it to 3 on the mesh, from -1.5 to
    // 1.5. The plank's ends at -1.6 and 1.6 lie just inside the walkable parts.
    const std::string islands = R"(NavMeshSurface: {}
children:
  - {name: West, at: [-6, -0.5, 0], BoxCollider: {size: [10, 1, 10]}}
  - {name: East, at: [6, -0.5, 0], BoxCollider: {size: [10, 1, 10]}}
  - {name: Plank, NavMeshLink: {startPoint: [-1.6, 0, 0], endPoint: [1.6, 0, 0]}})";
    Build(islands);
    const NavMeshPath path = NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0});
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    const Handle<NavMeshAgent> agent = Spawn("{at: [-8, 0, 2], NavMeshAgent: {speed: 5}}")->Get<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({8, 0, -2}));
    bool crossed = false;
    // The agent is on the link only while it crosses, so this is gathered over all the frames.
    ASSERT_TRUE(WalkUntilArrived(agent, [&](Vec3) { crossed |= agent->IsOnOffMeshLink(); }));
    EXPECT_TRUE(crossed);
    EXPECT_LT(glm::distance(agent->Object()->Position(), Vec3(8, 0, -2)), 0.2f);

    // The same islands for agent type 1 and without a plank: the link of the first scene does not
    // carry over to this type's mesh.
    const Handle<SceneObject> apart = Spawn(R"(NavMeshSurface: {agentTypeID: 1}
children:
  - {name: West, at: [-6, -0.5, 0], BoxCollider: {size: [10, 1, 10]}}
  - {name: East, at: [6, -0.5, 0], BoxCollider: {size: [10, 1, 10]}})");
    ASSERT_TRUE(apart->Get<NavMeshSurface>()->BuildNavMesh());
    EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, {.agentTypeID = 1}).status, NavMeshPathStatus::Partial);
}

TEST_F(NavigationTest, AnAgentPausesBrakesAndStopsShort) {
    Build(Ground());
    const Handle<NavMeshAgent> agent =
        Spawn("{at: [-10, 0, 0], NavMeshAgent: {speed: 4, stoppingDistance: 2}}")->Get<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    StepSeconds(1);
    const Vec3 moving = agent->Object()->Position();
    // More than 2 m covered in the first second, which leaves room for speeding up to 4 m/s.
    EXPECT_GT(moving.x, -8);
    EXPECT_GT(glm::length(agent->Velocity()), 3);
    agent->isStopped = true;
    StepSeconds(1);
    // Exactly equal: a stopped agent does not creep or coast on, yet keeps its path so that it can
    // resume.
    EXPECT_EQ(agent->Object()->Position(), moving);
    EXPECT_TRUE(agent->HasPath());
    agent->isStopped = false;
    ASSERT_TRUE(WalkUntilArrived(agent));
    // Arrival comes at the stopping distance, 2 m short of the goal at 10.
    EXPECT_NEAR(agent->Object()->Position().x, 8, 0.1f);

    agent->ResetPath();
    // Without a path, a given velocity still carries the agent, and it brakes to a standstill by
    // itself.
    agent->SetVelocity({0, 0, 4});
    StepSeconds(2);
    EXPECT_GT(agent->Object()->Position().z, 0.5f);
    EXPECT_EQ(agent->Velocity(), Vec3(0));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
}

TEST_F(NavigationTest, AgentsThatMeetHeadOnPassUnlessAvoidanceIsOff) {
    Build(Ground());
    for (const char* avoidance : {"Medium", "None"}) {
        SCOPED_TRACE(avoidance);
        const auto walker = [&](float x) {
            return Spawn(fmt::format("{{at: [{}, 0, 0], NavMeshAgent: {{obstacleAvoidanceType: {}}}}}", x, avoidance))
                ->Get<NavMeshAgent>();
        };
        const Handle<NavMeshAgent> east = walker(-8), west = walker(8);
        ASSERT_TRUE(east->SetDestination({8, 0, 0}));
        ASSERT_TRUE(west->SetDestination({-8, 0, 0}));
        // The closest approach over the whole walk shows how they passed; their final places would
        // not.
        float closest = 100;
        ASSERT_TRUE(StepUntil([&] {
            closest = std::min(closest, glm::distance(east->Object()->Position(), west->Object()->Position()));
            return !east->HasPath() && !west->HasPath();
        }));
        // Compared as a string_view, since == on two char pointers compares addresses. Agents with
        // avoidance keep about two radii, 1 m, between their centres, while those without it walk
        // through each other.
        if (avoidance == std::string_view("None"))
            EXPECT_LT(closest, 0.2f);
        else
            EXPECT_GT(closest, 0.9f);
        EXPECT_LT(glm::distance(east->Object()->Position(), Vec3(8, 0, 0)), 0.2f);
        // Both are gone before the next round, so its pair meets nobody else.
        Destroy(east->Object());
        Destroy(west->Object());
        Step();
    }
}

TEST_F(NavigationTest, AgentsSteerRoundAnObstacleThatCutsNoHole) {
    Build(Ground());
    // Without `carving` the mesh stays whole and the path leads straight through the middle; only
    // avoidance can bend the walk.
    Spawn("{at: [0, 1, 0], NavMeshObstacle: {shape: Capsule, size: [1.5, 2, 1.5]}}");
    for (const char* avoidance : {"Medium", "None"}) {
        SCOPED_TRACE(avoidance);
        const Handle<NavMeshAgent> agent =
            Spawn(fmt::format("{{at: [-8, 0, 0], NavMeshAgent: {{obstacleAvoidanceType: {}}}}}", avoidance))
                ->Get<NavMeshAgent>();
        ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
        float closest = 100;
        // The obstacle stands at the origin, so the length of the position is the distance from
        // it. Its radius of 0.75 plus the agent's 0.5 gives 1.25, and the 1.1 below leaves some
        // slack.
        ASSERT_TRUE(WalkUntilArrived(agent, [&](Vec3 at) { closest = std::min(closest, glm::length(at)); }));
        if (avoidance == std::string_view("None"))
            EXPECT_LT(closest, 0.2f);
        else
            EXPECT_GT(closest, 1.1f);
        Destroy(agent->Object());
        Step();
    }
}

TEST_F(NavigationTest, NothingWalkableIsOneProblem) {
    // A surface without any colliders: the build reports failure and leaves no data behind.
    const Handle<SceneObject> empty = Spawn("NavMeshSurface: {}");
    EXPECT_FALSE(empty->Get<NavMeshSurface>()->BuildNavMesh());
    EXPECT_FALSE(empty->Get<NavMeshSurface>()->HasData());
    const Handle<NavMeshAgent> agent = Spawn("NavMeshAgent: {}")->Get<NavMeshAgent>();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    // An enabled agent holds its object to the mesh only when it is on one; without any, the
    // object goes where it is put.
    agent->Object()->SetPosition({3, 4, 5});
    EXPECT_EQ(agent->Object()->Position(), Vec3(3, 4, 5));
}

}  // namespace
