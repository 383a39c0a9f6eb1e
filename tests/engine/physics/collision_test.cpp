/*
 * Spawns small scenes from text, steps the physics and checks what comes of it. For triggers, a
 * logging component appends each callback to one shared list, which outlives the tests, so each
 * clears it before the step it cares about. Rays and sphere queries are asked directly, with no
 * step before them, and compared by object name or hit point. The last test reads velocities and a
 * position back after a known number of fixed steps.
 */
#include <functional>

#include "engine/base/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/box_collider.h"
#include "engine/scene/component_type.h"
#include "support/engine_fixture.h"

namespace {

List<std::string> g_heard = List<std::string>::Empty();

// The listener's own name comes first, so one overlap heard by both sides gives two lines, such as
// "Gate enter Visitor" and "Visitor enter Gate".
class TriggerLog : public Component {
    void OnTriggerEnter(Handle<Collider> other) override { Hear("enter", other); }
    void OnTriggerStay(Handle<Collider> other) override { Hear("stay", other); }
    void OnTriggerExit(Handle<Collider> other) override { Hear("exit", other); }
    void Hear(const char* what, Handle<Collider> other) {
        g_heard.Add(fmt::format("{} {} {}", Name(), what, other->Name()));
    }
};

}  // namespace

COMPONENT(TriggerLog, Component)

namespace {

using TriggerTest = EngineTest;
using RayTest = EngineTest;
using BodyTest = EngineTest;

using Names = List<std::string>;
const Names kEnter{"Gate enter Visitor", "Visitor enter Gate"};
const Names kStay{"Gate stay Visitor", "Visitor stay Gate"};
const Names kExit{"Gate exit Visitor", "Visitor exit Gate"};

// What the components heard on one physics step after `act`.
struct Turn {
    std::function<void(Handle<SceneObject> visitor)> act;
    Names heard;
};

// The Gate is a trigger sphere of radius 1 at the origin, and a plain box is one unit wide. At z =
// 1.4 the box's near face is at 0.9, hence a stay; at z = 3 it is at 2.5, hence an exit. An
// overlap that ends by disabling the collider or destroying its object gives no exit.
TEST_F(TriggerTest, EnterStayAndExitReachBothObjects) {
    const auto nothing = [](Handle<SceneObject>) {};
    const auto moveTo = [](Vec3 to) { return [to](Handle<SceneObject> visitor) { visitor->SetPosition(to); }; };
    const auto enable = [](bool on) {
        return [on](Handle<SceneObject> visitor) { visitor->Get<Collider>()->SetEnabled(on); };
    };
    // In the two corner cases the box's nearest corner, (0.8, 0.8), is 1.13 from the origin.
    // Moving the Gate by 0.2 on both axes cuts that to 0.85, and a radius of 1.2 covers it as it
    // is. The Visitor carried by a body starts with its face at 1.5, so the step must move bodies
    // before it looks for overlaps.
    const struct {
        const char* name;
        const char* visitor;
        // Turns run in order on the same pair, so the same idle act gives an enter on the first
        // step and a stay on the next.
        std::vector<Turn> turns;
    } cases[] = {
        {"spawned inside", "at: [0.5, 0, 0], BoxCollider: {}", {{nothing, kEnter}, {nothing, kStay}, {nothing, kStay}}},
        {"teleported inside", "at: [5, 0, 0], BoxCollider: {}", {{nothing, {}}, {moveTo({0, 0.5f, 0}), kEnter}}},
        {"walks out",
         "at: [0, 0, 0], BoxCollider: {}",
         {{nothing, kEnter}, {moveTo({0, 0, 1.4f}), kStay}, {moveTo({0, 0, 3}), kExit}}},
        {"enabled inside",
         "at: [0, 0, 0], active: false, BoxCollider: {}",
         {{nothing, {}}, {[](Handle<SceneObject> visitor) { visitor->SetActive(true); }, kEnter}}},
        {"switched off inside and on again",
         "at: [0, 0, 0], BoxCollider: {}",
         {{nothing, kEnter}, {enable(false), {}}, {nothing, {}}, {enable(true), kEnter}}},
        {"destroyed inside",
         "at: [0, 0, 0], BoxCollider: {}",
         {{nothing, kEnter}, {[](Handle<SceneObject> v) { Destroy(v); }, {}}}},
        {"its collider moved in without a body",
         "at: [4, 0, 0], BoxCollider: {}",
         {{nothing, {}}, {[](Handle<SceneObject> v) { v->Get<BoxCollider>()->center = {-4, 0, 0}; }, kEnter}}},
        {"a collider added inside",
         "at: [0, 0, 0]",
         {{nothing, {}}, {[](Handle<SceneObject> v) { v->Add<SphereCollider>(); }, kEnter}}},
        {"carried in by a body",
         "at: [2, 0, 0], RigidBody: {useGravity: false, velocity: [-40, 0, 0]}, BoxCollider: {}",
         {{nothing, kEnter}}},
        // Beside the trigger's corner, where their boxes meet but the sphere does not reach it.
        {"reached by the trigger that moved",
         "at: [1.3, 1.3, 0], BoxCollider: {}",
         {{nothing, {}},
          {[](Handle<SceneObject>) { SceneObject::Find("Gate")->SetPosition({0.2f, 0.2f, 0}); }, kEnter}}},
        {"reached by the trigger that grew",
         "at: [1.3, 1.3, 0], BoxCollider: {}",
         {{nothing, {}},
          {[](Handle<SceneObject>) { SceneObject::Find("Gate")->Get<SphereCollider>()->radius = 1.2f; }, kEnter}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Handle<SceneObject> gate =
            Spawn("{name: Gate, SphereCollider: {radius: 1, isTrigger: true}, TriggerLog: {}}");
        const Handle<SceneObject> visitor = Spawn(fmt::format("{{name: Visitor, TriggerLog: {{}}, {}}}", test.visitor));
        for (const Turn& turn : test.turns) {
            // Cleared before the act, not after it, so a callback fired by the disabling or
            // destroying itself would be noticed too.
            g_heard.clear();
            turn.act(visitor);
            Physics::Step();
            EXPECT_EQ(g_heard, turn.heard);
        }
        // The next case reuses the names and the place, so both objects go at once and a step runs
        // without them before it starts.
        DestroyImmediate(gate);
        DestroyImmediate(visitor);
        Physics::Step();
    }
}

// The collider is on the child and the body on its parent: one overlap is told to the Visitor
// first, then to the Rider. The Gate has no log and adds no line.
TEST_F(TriggerTest, TheBodyAboveAColliderHearsItsTriggersToo) {
    Spawn("{name: Gate, SphereCollider: {radius: 1, isTrigger: true}}");
    Spawn(
        "{name: Rider, at: [5, 0, 0], RigidBody: {useGravity: false}, TriggerLog: {}, children: [{name: Visitor, "
        "SphereCollider: {}, TriggerLog: {}}]}");
    g_heard.clear();
    SceneObject::Find("Rider")->SetPosition({0, 0, 0});
    Physics::Step();
    EXPECT_EQ(g_heard, (Names{"Visitor enter Gate", "Rider enter Gate"}));
}

// The overlap belongs to the collider, not to the body. A body added while the Visitor is already
// inside starts with a stay, and one taken away leaves without an exit.
TEST_F(TriggerTest, ABodyAddedAboveAColliderOrTakenAwayIsHeardFromThen) {
    Spawn("{name: Gate, SphereCollider: {radius: 1, isTrigger: true}}");
    const Handle<SceneObject> rider =
        Spawn("{name: Rider, TriggerLog: {}, children: [{name: Visitor, SphereCollider: {}, TriggerLog: {}}]}");
    g_heard.clear();
    Physics::Step();
    EXPECT_EQ(g_heard, (Names{"Visitor enter Gate"}));
    const Handle<RigidBody> body = rider->Add<RigidBody>();
    body->useGravity = false;
    g_heard.clear();
    Physics::Step();
    EXPECT_EQ(g_heard, (Names{"Visitor stay Gate", "Rider stay Gate"}));
    DestroyImmediate(body);
    g_heard.clear();
    Physics::Step();
    EXPECT_EQ(g_heard, (Names{"Visitor stay Gate"}));
}

// The Gate spans y from -1 to 1, so a ball of radius 0.2 dropped from 5 touches it after 3.8 units
// and is clear after 6.2. Stays are not counted, since their number depends on the number of
// steps.
TEST_F(TriggerTest, FixedStepsOfTheFrameReportTriggers) {
    Spawn("{name: Gate, BoxCollider: {size: [2, 2, 2], isTrigger: true}, TriggerLog: {}}");
    Spawn("{name: Visitor, at: [0, 5, 0], SphereCollider: {radius: 0.2}, RigidBody: {}, TriggerLog: {}}");
    g_heard.clear();
    StepSeconds(1.5f);
    EXPECT_EQ(std::ranges::count(g_heard, std::string("Gate enter Visitor")), 1);
    EXPECT_EQ(std::ranges::count(g_heard, std::string("Gate exit Visitor")), 1);
}

// Mist is spawned last yet expected first, because hits are listed by distance along the ray. The
// Pill is turned so that its length lies along the ray, from z = 8 to 10.
TEST_F(RayTest, RaysFindEveryKindByLayer) {
    Spawn(R"(children:
  - {name: Box, at: [0, 0, 3], layer: 1, BoxCollider: {}}
  - {name: Ball, at: [0, 0, 6], layer: 2, SphereCollider: {radius: 0.5}}
  - {name: Pill, at: [0, 0, 9], layer: 2, rotate: [90, 0, 0], CapsuleCollider: {radius: 0.25, height: 2}}
  - {name: Ground, at: [0, 0, 12], layer: 3, MeshCollider: {}, MeshRenderer: {mesh: {parts: [{shape: Box, size: [4, 4, 2]}]}}}
  - {name: Mist, at: [0, 0, 1], layer: 2, SphereCollider: {radius: 0.5, isTrigger: true}})");
    const auto names = [](const List<RaycastHit>& hits) {
        return hits.Map([](const RaycastHit& hit) { return hit.collider->Name(); });
    };
    const Ray ahead{{0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(names(Physics::RaycastAll(ahead)), (Names{"Mist", "Box", "Ball", "Pill", "Ground"}));
    EXPECT_EQ(names(Physics::RaycastAll(ahead, Physics::kEndless, kAllLayers, QueryTriggers::Ignore)),
              (Names{"Box", "Ball", "Pill", "Ground"}));
    // Mist is entered at 0.5 and the Ball at 5.5. The Box is left out by its layer, the Pill at 8
    // and the Ground at 11 by the distance.
    EXPECT_EQ(names(Physics::RaycastAll(ahead, 7, LayerBit(2) | LayerBit(3))), (Names{"Mist", "Ball"}));

    const struct {
        int layer;
        Vec3 point;
    } nearest[] = {{1, {0, 0, 2.5f}}, {3, {0, 0, 11}}};
    for (const auto& [layer, point] : nearest) {
        const std::optional<RaycastHit> hit = Physics::Raycast(ahead, Physics::kEndless, LayerBit(layer));
        ASSERT_TRUE(hit) << layer;
        EXPECT_LT(glm::distance(hit->point, point), 0.01f) << layer;
        EXPECT_NEAR(hit->distance, point.z, 0.01f) << layer;
        EXPECT_LT(glm::distance(hit->normal, Vec3(0, 0, -1)), 0.01f) << layer;
    }
    // From inside the box it passes out unseen; backwards it meets nothing.
    EXPECT_EQ(names(Physics::RaycastAll({{0, 0, 3}, {0, 0, 1}}, 4)), Names{"Ball"});
    EXPECT_FALSE(Physics::Raycast({{0, 0, -1}, {0, 0, -1}}));
}

// The Box's face is at x = 1, between the radii 0.9 and 1.1. From (0, -2, 0) its nearest edge is
// 1.41 away and the Ground 1, both within 1.5.
TEST_F(RayTest, SpheresOverlapWhatTheyTouch) {
    Spawn(R"(children:
  - {name: Box, at: [2, 0, 0], BoxCollider: {size: [2, 2, 2]}}
  - {name: Ground, at: [0, -3, 0], MeshCollider: {}, MeshRenderer: {mesh: {parts: [{shape: Plane, size: [10, 0, 10]}]}}}
  - {name: Far, at: [9, 0, 0], layer: 4, SphereCollider: {}})");
    const auto names = [](Vec3 center, float radius, int mask) {
        return Physics::OverlapSphere(center, radius, mask).Map([](const Handle<Collider>& c) { return c->Name(); });
    };
    EXPECT_EQ(names({0, 0, 0}, 0.9f, kAllLayers), Names{});
    EXPECT_EQ(names({0, 0, 0}, 1.1f, kAllLayers), Names{"Box"});
    EXPECT_EQ(names({0, -2, 0}, 1.5f, kAllLayers), (Names{"Box", "Ground"}));
    EXPECT_EQ(names({8, 0, 0}, 1, ~LayerBit(4)), Names{});
    EXPECT_EQ(names({8, 0, 0}, 1, LayerBit(4)), Names{"Far"});
}

// No step runs between a change and the next ray, so queries must see it at once. The near face
// goes from 5 - 0.5 to 5 - 2, then to 5 - 1 when the scale halves the depth of 4.
TEST_F(RayTest, ChangedSizesAndScalesCount) {
    const Handle<SceneObject> box = Spawn("{at: [0, 0, 5], BoxCollider: {}}");
    const Ray ahead{{0, 0, 0}, {0, 0, 1}};
    EXPECT_NEAR(Physics::Raycast(ahead)->distance, 4.5f, 0.01f);
    box->Get<BoxCollider>()->size = {1, 1, 4};
    EXPECT_NEAR(Physics::Raycast(ahead)->distance, 3, 0.01f);
    box->SetLocalScale({1, 1, 0.5f});
    EXPECT_NEAR(Physics::Raycast(ahead)->distance, 4, 0.01f);
    box->Get<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ahead));
}

// 100 / 2 is an acceleration of 50. Two steps run but only one step's gain is expected, as a force
// is used up by the step after it. The acceleration field stays and adds up over all ten steps.
TEST_F(BodyTest, ForcesLastAStepAndKinematicBodiesStay) {
    const Handle<RigidBody> pushed = Spawn("RigidBody: {mass: 2, useGravity: false}")->Get<RigidBody>();
    pushed->AddForce({100, 0, 0});
    Physics::Step();
    Physics::Step();
    EXPECT_NEAR(pushed->velocity.x, 50 * Time::kFixedStep, 1e-5f);

    const Handle<RigidBody> driven = Spawn("RigidBody: {useGravity: false, acceleration: [0, 0, 5]}")->Get<RigidBody>();
    for (int i = 0; i < 10; ++i) Physics::Step();
    EXPECT_NEAR(driven->velocity.z, 5 * 10 * Time::kFixedStep, 1e-4f);

    // Neither its own velocity nor a direct change of velocity may move a kinematic body, not even
    // by a rounding error.
    const Handle<RigidBody> held = Spawn("RigidBody: {isKinematic: true, velocity: [1, 0, 0]}")->Get<RigidBody>();
    held->AddForce({0, 10, 0}, ForceMode::VelocityChange);
    Physics::Step();
    EXPECT_EQ(held->Object()->Position(), Vec3(0));
}

}  // namespace
