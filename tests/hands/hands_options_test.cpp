// The options' switches as a person clicks them in the field: one that the window says is not offered answers the
// click and stays off, while its neighbour turns on.
#include <gtest/gtest.h>

#include <algorithm>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

// The right column's switches: コンテナのアイテムを使う, and below it コンテナへ自動収納, which is not offered.
constexpr Vec2 kUseContainerSwitch{433, 3};
constexpr Vec2 kAutoContainerSwitch{433, -89};
constexpr Vec2 kSwitchSize{88, 44};
// The menu's オプション, and the options' 両方, which shows that the window is up.
const Hands::Sight kOptionsTile{"options", {213, -97}};
const Hands::Sight kControls{"controls_both", {-75, 187}};
constexpr double kOpenSeconds = 10;
constexpr double kSettleSeconds = 2;

// A switch that is on is filled with the kit's teal at its left, where the knob of one that is off stands.
bool LooksOn(const Hands& hands, const Bitmap& shot, Vec2 place) {
    const Hands::Box box = hands.At(place, kSwitchSize);
    int teal = 0;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, shot.height); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, shot.width); ++x) {
            const Pixel& pixel = shot.At(x, y);
            teal += pixel.g > pixel.r + 60 && pixel.b > pixel.r + 50 ? 1 : 0;
        }
    return teal > box.width * box.height / 8;
}

}  // namespace

TEST(HandsOptionsTest, TheSwitchOfASettingThatIsNotOfferedStaysOff) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_NO_FATAL_FAILURE(IntoTheField(hands));
    ASSERT_TRUE(hands.TapUntil(kOptionsTile, {kMenu}, kOpenSeconds)) << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kControls, {kOptionsTile}, kOpenSeconds)) << hands.Log();
    ASSERT_TRUE(hands.WaitForStill(hands.At({0, 0}, {1080, 572}), kOpenSeconds)) << hands.Log();
    const Bitmap before = hands.Shot();
    ASSERT_FALSE(LooksOn(hands, before, kUseContainerSwitch) || LooksOn(hands, before, kAutoContainerSwitch));

    hands.Tap(hands.At(kAutoContainerSwitch));
    hands.Tap(hands.At(kUseContainerSwitch));
    EXPECT_TRUE(Hands::WaitFor([&] { return LooksOn(hands, hands.Shot(), kUseContainerSwitch); }, kOpenSeconds))
        << "the neighbour's switch did not turn on\n"
        << hands.Log();
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    const Bitmap after = hands.Shot();
    hands.Keep(after, "switches");
    EXPECT_FALSE(LooksOn(hands, after, kAutoContainerSwitch)) << "the switch that is not offered shows on\n"
                                                              << hands.Log();
}
