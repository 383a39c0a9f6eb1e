// The components that move, turn and pin the battle stage's objects for the cinemas, frame by frame.
#include <gtest/gtest.h>

#include "engine/base/math.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "game/scripts/cinema/cinema_object_motion.h"
#include "support/engine_fixture.h"

namespace {

using Target = CinemaMotionTarget;

class CinemaMotion : public EngineTest {
protected:
    CinemaMotion() { Step(); }

    // Ten frames long.
    static constexpr float kTime = 10 * Frame::kDefaultLength;

    static float Yaw(const Handle<SceneObject>& object) {
        const Vec3 ahead = object->Rotation() * Vec3(0, 0, 1);
        return glm::degrees(std::atan2(ahead.x, ahead.z));
    }

    Handle<SceneObject> m_mover = SceneObject::Create("Mover");
    Handle<SceneObject> m_other = SceneObject::Create("Other");
};

// A move takes its first step in the call, goes straight at its share of the time each frame, and ends on its goal,
// taking itself away; none of time, or a new motion, ends it at once.
TEST_F(CinemaMotion, AMoveStepsAtOnceGoesStraightAndEndsOnItsGoal) {
    CinemaObjectPosition::Begin(m_mover)->MoveTo(Target::Point({3, 0, 0}), kTime);
    EXPECT_NEAR(m_mover->Position().x, 0.3f, 1e-3f) << "the first step comes with the call";
    Step(4);
    EXPECT_NEAR(m_mover->Position().x, 1.5f, 1e-3f);
    Step(7);
    EXPECT_EQ(m_mover->Position(), Vec3(3, 0, 0));
    EXPECT_FALSE(m_mover->Get<CinemaObjectPosition>());

    CinemaObjectPosition::Begin(m_mover)->MoveTo(Target::Point({0, 0, 5}), 0);
    EXPECT_EQ(m_mover->Position(), Vec3(0, 0, 5));
    Step();
    EXPECT_FALSE(m_mover->Get<CinemaObjectPosition>());

    // A second motion replaces the first, which moves the object no more.
    CinemaObjectPosition::Begin(m_mover)->MoveTo(Target::Point({3, 0, 5}), kTime);
    Step(2);
    CinemaObjectPosition::Begin(m_mover)->MoveTo(Target::Point({0, 4, 5}), kTime);
    Step(12);
    EXPECT_EQ(m_mover->Position(), Vec3(0, 4, 5));
    EXPECT_FALSE(m_mover->Get<CinemaObjectPosition>());
}

// Pinned to an object for no set time, the object follows it until replaced, and for a time until its end; pinned to a
// point for none, it is placed and free at once.
TEST_F(CinemaMotion, APinOnAnObjectFollowsItUntilItsEnd) {
    m_other->SetPosition({1, 0, 0});
    CinemaObjectPosition::Begin(m_mover)->PositionLock(Target::Of(m_other), -1);
    EXPECT_EQ(m_mover->Position(), Vec3(1, 0, 0));
    for (int i = 2; i < 40; ++i) {
        m_other->SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(m_mover->Position(), Vec3(39, 0, 0));
    EXPECT_TRUE(m_mover->Get<CinemaObjectPosition>());

    // A timed pin follows its object to its end and stays where the object stood then.
    CinemaObjectPosition::Begin(m_mover)->PositionLock(Target::Of(m_other), kTime);
    for (int i = 0; i < 20 && m_mover->Get<CinemaObjectPosition>(); ++i) {
        m_other->SetPosition({0, static_cast<float>(i), 0});
        Step();
    }
    EXPECT_FALSE(m_mover->Get<CinemaObjectPosition>());
    EXPECT_EQ(m_mover->Position(), m_other->Position());

    CinemaObjectPosition::Begin(m_mover)->PositionLock(Target::Point({0, 2, 0}), -1);
    EXPECT_EQ(m_mover->Position(), Vec3(0, 2, 0));
    Step();
    EXPECT_FALSE(m_mover->Get<CinemaObjectPosition>());
}

// Turns: a timed turn goes the short way by its share; a look of negative time holds the start for good; a look lock
// without end keeps facing its object as it moves.
TEST_F(CinemaMotion, TurnsGoByTheirShareAndLooksHoldOrFollow) {
    CinemaObjectRotation::Begin(m_mover)->RotationTo(Target::Point({0, 90, 0}), kTime);
    Step(4);
    EXPECT_NEAR(Yaw(m_mover), 45, 0.5f) << "half the time, half the turn";
    Step(7);
    EXPECT_NEAR(Yaw(m_mover), 90, 0.01f);
    EXPECT_FALSE(m_mover->Get<CinemaObjectRotation>());

    m_other->SetPosition({0, 0, 10});
    CinemaObjectRotation::Begin(m_mover)->LookAt(Target::Of(m_other), -1);
    Step(30);
    EXPECT_NEAR(Yaw(m_mover), 90, 0.01f) << "a look without end holds where it started";
    EXPECT_TRUE(m_mover->Get<CinemaObjectRotation>());

    CinemaObjectRotation::Begin(m_mover)->LookAtLock(Target::Of(m_other), -1);
    Step();
    EXPECT_NEAR(Yaw(m_mover), 0, 0.01f);
    m_other->SetPosition({-10, 0, 0});
    Step(20);
    EXPECT_NEAR(Yaw(m_mover), -90, 0.01f);
    EXPECT_TRUE(m_mover->Get<CinemaObjectRotation>());

    CinemaObjectRotation::Begin(m_mover)->RotationToLock(m_other, false);
    m_other->SetPosition({10, 0, 0});
    Step(2);
    EXPECT_NEAR(Yaw(m_mover), 90, 0.01f);
}

// A turn about any one axis is halfway round at half its time, the same way round as its goal.
TEST_F(CinemaMotion, ATurnAboutAnyAxisGoesByItsShare) {
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        m_mover->SetRotation(Quat(1, 0, 0, 0));
        Vec3 euler(0);
        euler[axis] = 90;
        CinemaObjectRotation::Begin(m_mover)->RotationTo(Target::Point(euler), kTime);
        Step(4);
        const Quat turned = m_mover->Rotation();
        EXPECT_NEAR(glm::degrees(2 * std::atan2(turned[axis], turned.w)), 45, 0.5f);
        Step(7);
        EXPECT_NEAR(glm::degrees(2 * std::atan2(m_mover->Rotation()[axis], m_mover->Rotation().w)), 90, 0.01f);
    }
}

// A camera lock stands where its source stands and looks at its target while the source is unturned, turns as the
// source does once it turns, and after its second phase looks at the target again.
TEST_F(CinemaMotion, ACameraLockFollowsItsSourceAndLooksAtItsTarget) {
    const Handle<SceneObject> from = SceneObject::Create("From");
    from->SetPosition({0, 0, -5});
    from->SetLocalEuler({0, 40, 0});
    m_other->SetPosition({5, 0, -5});
    const Handle<CinemaObjectPosition> lock = CinemaObjectPosition::Begin(m_mover);
    lock->CameraLock(from, m_other);
    EXPECT_EQ(from->LocalEuler(), Vec3(0)) << "the lock unturns its source";
    Step();
    EXPECT_EQ(m_mover->Position(), Vec3(0, 0, -5));
    EXPECT_NEAR(Yaw(m_mover), 90, 0.01f);

    from->SetLocalEuler({0, -30, 0});
    Step();
    EXPECT_NEAR(Yaw(m_mover), -30, 0.01f);
    lock->CameraLockLatter();
    Step();
    EXPECT_NEAR(Yaw(m_mover), 90, 0.01f);
}

}  // namespace
