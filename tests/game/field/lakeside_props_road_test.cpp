// What stands on the lakeside's ground keeps the avatar out of its place: one who walks into a signboard or a lantern
// walks round it or stops at it, and never stands inside it.
#include <gtest/gtest.h>

#include <string>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "game/field/player/game_chara_ma_player.h"
#include "support/road_fixture.h"

namespace {

class LakesideProps : public RoadTest {};

// The least distance over the ground at which the avatar came to a point while the pad held it walking north.
float NearestWhileWalkingNorth(Player& game, Vec3 from, Vec3 point) {
    const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst();
    player->SetWarp_Pos(from);
    game.StepSeconds(0.5);
    const Vec2 down = Screen::Size() * Vec2(0.5f, 0.25f);
    Input::FeedTouchDown(0, down);
    game.Step(2);
    Input::FeedTouchMove(0, down + Vec2(0, Screen::Size().y * 0.15f));
    float nearest = 1e9f;
    for (int frame = 0; frame < 75; ++frame) {
        game.Step();
        const Vec3 d = player->Object()->Position() - point;
        nearest = std::min(nearest, glm::length(Vec2(d.x, d.z)));
    }
    Input::FeedTouchUp(0, down + Vec2(0, Screen::Size().y * 0.15f));
    game.Step(2);
    return nearest;
}

TEST_F(LakesideProps, TheAvatarWalksIntoNoSignboardOrLantern) {
    EnterLakeside();
    GiveTheFieldInput();
    struct Prop {
        const char* name;
        Vec3 at;
        float halfWidth;  // across the way north
    };
    // The avatar's body is 0.4 wide from its middle.
    constexpr float kBody = 0.4f;
    for (const Prop& prop :
         {Prop{"the signboard", {3, 0, -12}, 0.6f}, Prop{"the west lantern", {-1.8f, 0, -16.6f}, 0.06f},
          Prop{"the east lantern", {1.8f, 0, -16.6f}, 0.06f}}) {
        const float nearest = NearestWhileWalkingNorth(Game(), prop.at + Vec3(0, 0, -1.8f), prop.at);
        EXPECT_GT(nearest, kBody + 0.05f) << prop.name;
        // It came right up to it, so that the test walked into it at all.
        EXPECT_LT(nearest, kBody + prop.halfWidth + 0.6f) << prop.name;
    }
}

}  // namespace
