/*
 * Drives an ADVMoveObj frame by frame at thirty frames a second and checks the course of its
 * automatic moves: speeding up, slowing, turning first and landing exactly on the target. Move
 * starts a move whose end callback raises m_ends, so a test can tell an end that is reported once
 * from one that is missed or repeated. StepUntil then advances frames until its condition holds or
 * its frame limit runs out. The last test leaves moving aside and checks which scenario enemy is
 * registered under an id.
 */
#include <gtest/gtest.h>

#include "game/scripts/field_adv_enemy_manager.h"
#include "game/scripts/game_enemy_adv.h"
#include "game/scripts/scenario/adv_move_obj.h"
#include "support/engine_fixture.h"

namespace {

class ADVMoveTest : public EngineTest {
protected:
    Handle<SceneObject> m_actor = SceneObject::Create("Actor");
    // Must stay declared after m_actor: members are initialised in order of declaration, and this
    // one is added to the actor.
    Handle<ADVMoveObj> m_move = m_actor->Add<ADVMoveObj>();
    int m_ends = 0;

    // The walk and dash callbacks stay null here; a test that counts them calls SetAutoMove
    // itself.
    void Move(Vec3 target, float speed, bool endFull = false, ADVMoveObj::eObjKind kind = ADVMoveObj::eObjKind::NPC) {
        m_move->SetAutoMove(target, speed, false, false, endFull, true, kind, nullptr, nullptr,
                            {HandleBase(m_actor.Get()), [this] { ++m_ends; }});
    }
};

TEST_F(ADVMoveTest, AStraightMoveSpeedsUpSlowsDownAndLandsOnTheTarget) {
    Move(Vec3(0, 0, 10), 2);
    float longest = 0;
    Vec3 last = m_actor->Position();
    int frame = 0, firstMoving = -1, firstFull = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            const Vec3 now = m_actor->Position();
            const float step = glm::length(now - last);
            longest = std::max(longest, step);
            if (firstMoving < 0 && step > 0) firstMoving = frame;
            // A full step at speed 2 is 2/30, about 0.0667 units; the small tolerance absorbs
            // float rounding of the positions.
            if (firstFull < 0 && step >= 2.0f / 30 - 1e-4f) firstFull = frame;
            ++frame;
            last = now;
            return m_move->IsAutoMoveEnd();
        },
        30 * 20));
    // Compared exactly, so arriving has to put the actor on the target itself, not merely within a
    // step of it.
    EXPECT_EQ(m_actor->Position(), Vec3(0, 0, 10));
    EXPECT_EQ(m_ends, 1);
    // Never faster than full speed for a frame, and from a standstill half a second, 15 frames, to reach it.
    EXPECT_LE(longest, 2.0f / 30 + 1e-4f);
    EXPECT_NEAR(firstFull - firstMoving, 15, 2);
}

// At full speed 2 the slowing starts a unit before the target (half a second of full speed), and only a walk faster
// than 1.5 counts as a dash.
TEST_F(ADVMoveTest, TheSlowingStartsHalfASecondOfFullSpeedOutAndOnlyAFastWalkDashes) {
    for (const float speed : {2.0f, 1.0f}) {
        SCOPED_TRACE(speed);
        // The first pass leaves the actor on the target; without this the second would have no way
        // to go.
        m_actor->SetPosition(Vec3(0));
        int walks = 0, dashes = 0;
        m_move->SetAutoMove(Vec3(0, 0, 10), speed, false, false, false, true, ADVMoveObj::eObjKind::NPC,
                            {HandleBase(m_actor.Get()), [&walks] { ++walks; }},
                            {HandleBase(m_actor.Get()), [&dashes] { ++dashes; }}, nullptr);
        float before = 0, lastStep = 0, leftAtSlowing = -1;
        for (int frame = 0; frame < 30 * 20 && !m_move->IsAutoMoveEnd(); ++frame) {
            Step();
            const float z = m_actor->Position().z;
            const float step = z - before;
            // The previous step must have been at full speed, so the slower steps of setting off
            // never count as slowing.
            if (leftAtSlowing < 0 && lastStep >= speed / 30 - 1e-4f && step < lastStep - 1e-4f)
                leftAtSlowing = 10 - before;
            lastStep = step;
            before = z;
        }
        // Speed 2 expects 1 unit left and speed 1 half a unit, give or take one full step, since
        // positions are seen only once a frame.
        EXPECT_NEAR(leftAtSlowing, speed * 0.5f, speed / 30 + 1e-3f);
        EXPECT_GE(walks, 1);
        EXPECT_EQ(dashes, speed > 1.5f ? 1 : 0);
    }
}

TEST_F(ADVMoveTest, AMoveOfNoLengthOrAtNoSpeedEndsAtOnce) {
    Move(Vec3(0), 2);
    EXPECT_TRUE(StepUntil([&] { return m_move->IsAutoMoveEnd(); }, 10));
    Move(Vec3(5, 0, 0), 0);
    EXPECT_TRUE(StepUntil([&] { return m_move->IsAutoMoveEnd(); }, 10));
    // Even at speed 0 the actor is put on the target, and both moves report their end.
    EXPECT_EQ(m_actor->Position(), Vec3(5, 0, 0));
    EXPECT_EQ(m_ends, 2);
}

TEST_F(ADVMoveTest, AnActorWithoutATurnOfItsOwnSetsOffWithoutTurning) {
    Move(Vec3(3, 0, 0), 2, false, ADVMoveObj::eObjKind::Other);
    EXPECT_TRUE(StepUntil([&] { return m_move->IsAutoMoveEnd(); }, 30 * 10));
    EXPECT_EQ(m_actor->Position(), Vec3(3, 0, 0));
}

// An actor that turns of itself faces its goal over a fifth of a second, a share each frame, before it sets off.
TEST_F(ADVMoveTest, ATurningActorTurnsOverAFifthOfASecondBeforeItSetsOff) {
    // Zero along +z and 90 along +x, which is where the goal lies.
    const auto yaw = [&] {
        const Vec3 ahead = m_actor->Rotation() * Vec3(0, 0, 1);
        return glm::degrees(std::atan2(ahead.x, ahead.z));
    };
    Move(Vec3(10, 0, 0), 2, false, ADVMoveObj::eObjKind::Enemy);
    int turning = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Steps of 15 degrees give 15, 30, 45, 60 and 75, which count; the sixth reaches 90
            // and ends the wait.
            if (yaw() > 0.1f && yaw() < 89.9f) ++turning;
            EXPECT_EQ(m_actor->Position(), Vec3(0)) << "it sets off only once it faces its goal";
            return yaw() >= 89.9f;
        },
        30))
        << yaw();
    EXPECT_EQ(turning, 5) << "six frames of a thirtieth: a sixth of the turn each";
    EXPECT_TRUE(StepUntil([&] { return m_move->IsAutoMoveEnd(); }, 30 * 10));
    EXPECT_EQ(m_actor->Position(), Vec3(10, 0, 0));
}

TEST_F(ADVMoveTest, ForcingTheEndLandsOnTheTargetAndReportsOnce) {
    Move(Vec3(0, 0, 20), 1);
    Step(10);
    m_move->ForceEnd();
    EXPECT_EQ(m_actor->Position(), Vec3(0, 0, 20));
    // Further frames give a second report the chance to show up.
    Step(30);
    EXPECT_EQ(m_ends, 1);
}

}  // namespace

namespace {

// Both enemies take id 7 and the later one holds it, so the first one's leaving must not clear an
// entry that is no longer its own.
TEST_F(ADVMoveTest, AReplacedScenarioEnemyLeavingKeepsItsSuccessorRegistered) {
    const Handle<Game_Enemy_ADV> first = SceneObject::Create("First")->Add<Game_Enemy_ADV>();
    first->SetData_F(7, 0, 0, 0, eFEnemyAIType::None, eFakeEnemy::EnumMax, false, 1, eEnemyAuraSize::None, nullptr);
    const Handle<Game_Enemy_ADV> second = SceneObject::Create("Second")->Add<Game_Enemy_ADV>();
    second->SetData_F(7, 0, 0, 0, eFEnemyAIType::None, eFakeEnemy::EnumMax, false, 1, eEnemyAuraSize::None, nullptr);
    EXPECT_EQ(FieldADVEnemyManager::GetEnemy(7), second);
    first->Kill();
    Step();
    EXPECT_EQ(FieldADVEnemyManager::GetEnemy(7), second);
    second->Kill();
    Step();
    EXPECT_FALSE(FieldADVEnemyManager::GetEnemy(7));
}

}  // namespace
