// The field camera in the running field: the map area's rig follows the avatar, is the one camera the field looks
// through, narrows its view for a pick-up and frames a talk between the avatar and the one it talks to.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/core/system/system_camera_resizer.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_ma_camera_manager.h"
#include "play/player.h"

namespace {

constexpr std::array<std::pair<int, int>, 3> kScreens{{{1024, 768}, {1280, 640}, {1136, 640}}};

Handle<Game_MA_CameraManager> Rig() {
    return Game_MA_CameraManager::GetInst();
}

Vec3 AvatarAt() {
    return Game_Chara_MA_Player::GetInst()->Object()->Position();
}

// Where the rig stands against where the avatar's head is, on the ground plane.
float RigMiss() {
    const Vec3 goal = AvatarAt() + Rig()->m_cameraOffset;
    const Vec3 rig = Rig()->Object()->Position();
    return glm::length(Vec2(goal.x - rig.x, goal.z - rig.z));
}

void WaitForRest(Player& player) {
    player.WaitUntil([] { return !Rig()->IsUpdate(); }, "the field camera at rest", 5);
}

TEST(FieldCameraRig, FollowsTheAvatarNarrowsForAPickUpAndFramesATalk) {
    Player player;
    player.Do(R"(preference MapMulti 0
                 preference CONTROLER 3
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 seconds 4)");

    ASSERT_TRUE(Rig()) << "the map area has no camera rig";
    const Handle<Camera> eye = Rig()->m_cameraMain.At(0);
    ASSERT_TRUE(eye);
    EXPECT_EQ(System_CameraResizer_3D::GetCamera(), eye) << "the field looks through another camera";
    EXPECT_EQ(Camera::Main(), eye);
    EXPECT_TRUE(Game_Chara_MA_Player::GetInst()->Object()->GetAllInChildren<Camera>().empty())
        << "the avatar brings a camera of its own";
    EXPECT_LT(RigMiss(), 0.1f);
    const float normal = Rig()->m_cameraFov_Normal;
    EXPECT_NEAR(eye->fieldOfView, normal, 0.01f);
    // The avatar stands in the middle of the screen.
    const Vec3 onScreen = eye->WorldToViewport(AvatarAt());
    EXPECT_NEAR(onScreen.x, 0.5f, 0.02f);
    EXPECT_NEAR(onScreen.y, 0.5f, 0.1f);
    player.Do("shot field_camera_start.png");

    // Walking, the rig eases after the avatar and comes to rest over it.
    player.Do(R"(walk -2.5 -10
                 shot field_camera_walked.png)");
    WaitForRest(player);
    EXPECT_LT(RigMiss(), 0.4f) << "at rest while still far from the avatar";
    player.Do("seconds 1");
    EXPECT_LT(RigMiss(), 0.05f);

    // The grass by the pier: a timed close-up, then the normal view again.
    player.Do(R"(tap "採取"
                 seconds 1.2)");
    const float halfway = (normal + Rig()->m_cameraFov_PickUp) / 2;
    EXPECT_LT(eye->fieldOfView, halfway) << "the pick-up does not close in";
    EXPECT_EQ(eye->fieldOfView, Rig()->FieldOfView());
    player.Do(R"(shot field_camera_pickup.png
                 seconds 6)");
    EXPECT_NEAR(eye->fieldOfView, normal, 0.2f) << "the view stays close after the pick-up";

    // Screens of other shapes see the same: the avatar in the middle.
    for (const auto& [width, height] : kScreens) {
        player.Do(fmt::format("screen {} {}", width, height));
        WaitForRest(player);
        const Vec3 centre = eye->WorldToViewport(AvatarAt());
        EXPECT_NEAR(centre.x, 0.5f, 0.02f) << width << "x" << height;
        EXPECT_NEAR(centre.y, 0.5f, 0.1f) << width << "x" << height;
        player.Do(fmt::format("shot field_camera_{}x{}.png", width, height));
    }

    // The teacher by the eastern bank: the talk's view closes in on the two of them.
    player.Do(R"(walk 0 -16
                 walk 8.5 -13
                 seconds 1
                 tap "会話"
                 wait "やあ、*"
                 seconds 2)");
    EXPECT_TRUE(Rig()->IsExistTalkTarget());
    EXPECT_NEAR(eye->fieldOfView, Rig()->m_cameraFov_Talk, 0.5f) << "the talk does not close in";
    for (const auto& [width, height] : kScreens) {
        player.Do(fmt::format("screen {} {}", width, height));
        player.Do(fmt::format("shot field_camera_talk_{}x{}.png", width, height));
    }
}

}  // namespace
