// A tap on a character who stands in the field walks the avatar up to the character, to its near side, as walking up
// with the pad does: the ground behind the character, which the tap's line of sight meets, is not where the walk ends.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/camera.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/player/game_chara_ma_player.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

namespace {

float Ground(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class TapOnCharacter : public RoadTest {};

TEST_F(TapOnCharacter, ATapOnTheGuideWalksTheAvatarUpToHisNearSide) {
    Do("preference CONTROLER 3");
    EnterLakeside();
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    const Handle<Camera> camera = Camera::Main();
    ASSERT_TRUE(player && camera);
    // The character nearest the avatar, who stands in its sight.
    Handle<Game_Chara_MA_NPC> guide;
    float nearest = std::numeric_limits<float>::max();
    for (const Handle<Game_Chara_MA_NPC>& npc : SceneObject::FindAll<Game_Chara_MA_NPC>()) {
        const float away = Ground(npc->Object()->Position(), player->Object()->Position());
        if (away < nearest) nearest = away, guide = npc;
    }
    ASSERT_TRUE(guide);
    ASSERT_GT(nearest, 2.0f) << "the guide stands too near to walk up to";
    const Vec3 at = guide->Object()->Position();

    // On the middle of his body.
    const Vec3 body = camera->WorldToScreen(at + Vec3(0, 0.9f, 0));
    UiDriver::TapPixels(Vec2(body));
    Game().Step();
    ASSERT_TRUE(player->IsAutoMove()) << "the tap walks the avatar";
    Game().WaitUntil([&] { return !player->IsAutoMove(); }, "the walk's end", 15);

    const Vec3 stand = player->Object()->Position();
    const Vec3 eye = camera->Object()->Position();
    const Vec2 toAvatar(stand.x - at.x, stand.z - at.z), toCamera(eye.x - at.x, eye.z - at.z);
    EXPECT_GT(glm::dot(toAvatar, toCamera), 0) << "the avatar stands on his far side";
    EXPECT_NEAR(Ground(stand, at), 1.2f, 0.3f) << "not at talking distance from him";
}

}  // namespace
