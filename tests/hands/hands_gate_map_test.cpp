// The gate map at home as a person zooms it out to the whole world: the banner of a place worth a visit goes with the
// map into its smaller frame, rather than stand where it stood close up, half over the backdrop beside the frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

// The academy's front gate in the gate list, which opens under the map the first time.
const Hands::Sight kFrontGate{"front_gate", {-380, -143}, Side::Bottom};
const Hands::Sight kDownload{"download", {135, -171}};
const Hands::Sight kDownloaded{"ok", {0, -152}};
// The zoom button between the mode and the gate list's button.
constexpr Vec2 kZoom{-10, 276};
// Beside the left edge of the whole world's frame, where close up the banner's left end lies.
constexpr Vec2 kBesideTheFrame{-213, 15};
constexpr Vec2 kSpot{50, 30};
constexpr double kStillSeconds = 10;

// The banner's plate is dark; the parchment of the map and of the backdrop is light, its drawn lines too.
bool ShowsTheBanner(const Hands& hands, const Bitmap& shot) {
    const Hands::Box box = hands.At(kBesideTheFrame, kSpot);
    int dark = 0;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, shot.height); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, shot.width); ++x)
            dark += shot.At(x, y).r < 110 ? 1 : 0;
    return dark > box.width * box.height / 5;
}

}  // namespace

TEST(HandsGateMapTest, ZoomedOutTheBannerStaysInsideTheMapsFrame) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds)) << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kFrontGate, {kDownload, kDownloaded, kHomeGate}, kToFieldSeconds)) << hands.Log();
    const Hands::Box map = hands.At({0, 24}, {820, 440});
    ASSERT_TRUE(Hands::WaitFor([&] { return ShowsTheBanner(hands, hands.Shot()); }, kStillSeconds))
        << "close up, the banner does not show at the map's lower left\n"
        << hands.Log();

    hands.Tap(hands.At(kZoom, Side::Top));
    Hands::WaitFor([] { return false; }, 2);
    ASSERT_TRUE(hands.WaitForStill(map, kStillSeconds)) << hands.Log();
    const Bitmap whole = hands.Shot();
    hands.Keep(whole, "whole_map");
    EXPECT_FALSE(ShowsTheBanner(hands, whole)) << "the banner stands beside the whole map's frame\n" << hands.Log();
}
