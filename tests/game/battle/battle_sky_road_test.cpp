// The sky of a lakeside battle, as a player sees it round the party: the field's hour goes with the battle.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/bitmap.h"
#include "engine/render/screenshot.h"
#include "engine/scene/scene_object.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/field/game_sunlight.h"
#include "support/road_fixture.h"

namespace {

class BattleSkyRoad : public RoadTest {
protected:
    // The top corners of the screen, where the camera looks past the far end of the ground and the trees behind the
    // party, in a battle met at that time of the field's day, with the HUD put away.
    std::array<Pixel, 2> SkySeenAt(float dayTime) {
        EnterLakeside();
        Game_Sunlight_TimeManager::SetDayTime(dayTime);
        MeetUntilTheTurnBar(SharedEnemy());
        Do("seconds 1");
        const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
        if (hud) hud->Object()->SetActive(false);
        Do("frames 1");
        const Bitmap shot = Screenshot::Take();
        return {shot.At(4, 2), shot.At(shot.width - 5, 2)};
    }
    static int Brightness(const Pixel& pixel) { return (pixel.r + pixel.g + pixel.b) / 3; }
};

// A battle met at night is fought under the night's sky, dark blue above the ground, where it stood in the light of
// day behind the party whatever the hour; one met by day is under a bright sky.
TEST_F(BattleSkyRoad, ABattleMetAtNightIsFoughtUnderTheNightSky) {
    // Ten at night: the last of the day's light kinds.
    for (const Pixel& night : SkySeenAt(330)) {
        SCOPED_TRACE(testing::Message() << "the sky above the ground: " << int(night.r) << "," << int(night.g) << ","
                                        << int(night.b));
        EXPECT_LT(Brightness(night), 120);
        EXPECT_GT(night.b, night.r + 30) << "a blue of the night";
    }
}

TEST_F(BattleSkyRoad, ABattleMetByDayIsFoughtUnderABrightSky) {
    // Ten in the morning.
    for (const Pixel& day : SkySeenAt(150)) {
        SCOPED_TRACE(testing::Message() << "the sky above the ground: " << int(day.r) << "," << int(day.g) << ","
                                        << int(day.b));
        EXPECT_GT(Brightness(day), 170);
        EXPECT_GT(day.b, day.r) << "a blue of the day";
    }
}

}  // namespace
