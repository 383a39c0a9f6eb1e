// The field camera: easing towards its goal and field of view, the directions, the shake and the settling log.
#include <algorithm>

#include "engine/render/camera.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "support/game_fixture.h"

namespace {

class FieldCamera : public GameTest {
protected:
    FieldCamera() {
        m_player = Spawn("{name: Player, at: [2, 0, 3], Game_Chara_MA_Player: {}}")->Get<Game_Chara_MA_Player>();
        m_rig = Spawn(R"(
name: Rig
Game_MA_CameraManager: {m_cameraMain: [Eye]}
children: [{name: Eye, Camera: {fieldOfView: 18}}]
)")
                    ->Get<Game_MA_CameraManager>();
        m_eye = m_rig->Object()->FindChild("Eye")->Get<Camera>();
    }

    Handle<Game_Chara_MA_Player> m_player;
    Handle<Game_MA_CameraManager> m_rig;
    Handle<Camera> m_eye;
};

TEST_F(FieldCamera, ACloseUpEasesTheFieldOfViewByTheSpeedWeight) {
    m_rig->SetDirection(1.8f, false);
    Step();
    EXPECT_FLOAT_EQ(m_eye->fieldOfView, 17.875f);  // (14 + 31 × 18) / 32
    const float before = m_rig->FieldOfView();
    m_rig->SetSpeed(10);
    Step();
    EXPECT_FLOAT_EQ(m_rig->FieldOfView(), (14 + 10 * before) / 11);
    EXPECT_TRUE(m_rig->IsDirectionFOV());
    // The close-up ends by itself, and the view returns to the normal field of view.
    StepSeconds(1.8f);
    EXPECT_FALSE(m_rig->IsDirectionFOV());
    StepSeconds(3);
    EXPECT_NEAR(m_rig->FieldOfView(), 18, 0.05f);

    // A released fixed view shows nothing while no close-up runs.
    m_rig->SetFOV(false, 30);
    Step();
    EXPECT_NEAR(m_rig->FieldOfView(), 18, 0.05f);
}

TEST_F(FieldCamera, TheRigJumpsOntoItsGoalFirstAndThenEasesAnEighthAFrame) {
    Step();
    EXPECT_EQ(m_rig->Object()->Position(), Vec3(2, 1, 3));
    m_player->Object()->SetPosition({10, 0, 3});
    Step();
    EXPECT_NEAR(m_rig->Object()->Position().x, (7 * 2 + 10) / 8.0f, 1e-4f);
    EXPECT_TRUE(m_rig->IsUpdate());

    // A talk partner pulls the goal halfway; an explicit target ends the talk.
    const Handle<SceneObject> partner = Spawn("{name: Partner, at: [10, 0, 13]}");
    m_rig->SetDirection(true, partner);
    m_rig->SetForceUpdate();
    Step();
    EXPECT_EQ(m_rig->Object()->Position(), Vec3(10, 1, 8));
    EXPECT_TRUE(m_rig->IsExistTalkTarget());
    const Handle<SceneObject> sign = Spawn("{name: Sign, at: [-4, 2, 0]}");
    m_rig->SetTarget(sign);
    EXPECT_FALSE(m_rig->IsExistTalkTarget());
    m_rig->SetForceUpdate();
    Step();
    EXPECT_EQ(m_rig->Object()->Position(), Vec3(-4, 3, 0));
    // Standing still, the log settles within four frames.
    Step(4);
    EXPECT_FALSE(m_rig->IsUpdate());
}

// A close-up counts as moving for as long as it has time left, also once its field of view has all but settled.
TEST_F(FieldCamera, ACloseUpCountsAsMovingUntilItsTimeIsSpent) {
    Step(10);
    ASSERT_FALSE(m_rig->IsUpdate());
    m_rig->SetDirection(1.8f, false);
    StepSeconds(1.5f);
    EXPECT_LT(std::abs(m_rig->FieldOfView() - 14), 1.0f) << "the view has nearly arrived";
    EXPECT_TRUE(m_rig->IsUpdate());
}

// A shake moves the cameras only towards negative x and y, each frame at most its magnitude times the share of its time
// still to run, so that it dies down, and it ends at rest.
TEST_F(FieldCamera, AShakeMovesTheCamerasOnlyTowardsNegativeXAndYAndEndsAtRest) {
    Step();
    constexpr float kMagnitude = 0.5f, kSeconds = 0.5f;
    m_rig->SetShake({1, 1, 0}, kMagnitude, kSeconds);
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        Step();
        const Vec3 at = m_eye->Object()->LocalPosition();
        EXPECT_LE(at.x, 0);
        EXPECT_LE(at.y, 0);
        EXPECT_EQ(at.z, 0);
        const float left = std::max(kSeconds - static_cast<float>(i) / 30, 0.0f) / kSeconds;
        EXPECT_LE(glm::length(at), kMagnitude * left + 1e-4f) << "frame " << i;
        moved = moved || at != Vec3(0);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(m_eye->Object()->LocalPosition(), Vec3(0));
}

TEST_F(FieldCamera, WithoutAPlayerTheRigHoldsStill) {
    DestroyImmediate(m_player->Object());
    m_rig->SetDirection(1, false);
    Step(3);
    EXPECT_EQ(m_rig->Object()->Position(), Vec3(0));
    EXPECT_EQ(m_eye->fieldOfView, 18);
}

}  // namespace
