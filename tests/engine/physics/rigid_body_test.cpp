/*
 * Checks falling and impulses against the formulas of motion, letting whole frames run.
 */
#include "engine/physics/rigid_body.h"

#include "engine/base/time.h"
#include "support/engine_fixture.h"

namespace {

using RigidBodyTest = EngineTest;

TEST_F(RigidBodyTest, FallsInWorldSpaceAndInScaledTime) {
    // The turned and enlarged parent would bend or stretch a fall reckoned in local space.
    const Handle<SceneObject> falling =
        Spawn("{rotate: 90, scale: 3, children: [{name: Stone, RigidBody: {mass: 5}}]}")->Child(0);
    Time::SetScale(0);
    Step(10);
    EXPECT_EQ(falling->Position(), Vec3(0));

    Time::SetScale(2);
    Step(15);
    // Elapsed time is read back from the speed, so the distance below needs no exact step count.
    const float seconds = falling->Get<RigidBody>()->velocity.y / RigidBody::kGravity.y;
    EXPECT_NEAR(seconds, 1, 1.5f * Time::kFixedStep);
    EXPECT_LT(glm::distance(falling->Position(), RigidBody::kGravity * seconds * seconds / 2.0f), 0.001f);
}

TEST_F(RigidBodyTest, AnImpulseMovesAHeavyBodyLess) {
    const Handle<RigidBody> body = Spawn("RigidBody: {mass: 4, useGravity: false}")->Get<RigidBody>();
    // 8 / 4 gives 2 units a second, for one second.
    body->AddImpulse({8, 0, 0});
    Step(30);
    EXPECT_LT(glm::distance(body->Object()->Position(), Vec3(2, 0, 0)), 0.05f);
}

}  // namespace
