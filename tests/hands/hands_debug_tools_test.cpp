// A developer at the debug tools' windows, with a quick hand: each click's press and release come within one frame.
#include <gtest/gtest.h>

#include "support/hands.h"

namespace {

using Side = Hands::Side;

// The debug tools' windows stand in pixels from the top left, whatever the window's size.
const Hands::Sight kCharaViewer{"debug_chara_viewer", {-502, -167.5f}, Side::TopLeft};
const Hands::Sight kBattlePose{"debug_battle_pose", {-502, -271.5f}, Side::TopLeft};
const Hands::Sight kMotion{"debug_motion", {-512, -295}, Side::TopLeft};

constexpr double kStartSeconds = 60;
constexpr double kSceneSeconds = 20;
// Where the sword's blade stands in the battle pose, held forward in the character's right hand, and the character
// itself.
constexpr Hands::Box kSword{468, 260, 3, 32};
constexpr Hands::Box kCharacter{540, 110, 200, 230};

}  // namespace

// From the title, the viewer's button opens the character viewer, whose battle pose puts the sword in the character's
// hand and brings up the list of its clips; a drag across the view turns the character.
TEST(HandsDebugToolsTest, QuickClicksOpenTheCharacterViewersBattlePose) {
    HANDS_OR_SKIP();
    Hands hands({.settings = {"debug_tools_number=1"}});
    ASSERT_TRUE(hands.WaitToSee(kCharaViewer, kStartSeconds)) << hands.Log();
    hands.Click(Hands::Middle(hands.Place(kCharaViewer)));
    ASSERT_TRUE(hands.WaitToSee(kBattlePose, kSceneSeconds)) << "the click did not open the viewer\n" << hands.Log();
    // The character stands in the map area's look, with nothing in its hand.
    ASSERT_TRUE(hands.WaitForStill(kCharacter, kSceneSeconds));
    EXPECT_LT(Hands::Mean(hands.Shot(), kSword).r, 80);

    hands.Click(Hands::Middle(hands.Place(kBattlePose)));
    ASSERT_TRUE(hands.WaitToSee(kMotion, kSceneSeconds)) << "the click did not bring up the battle pose\n"
                                                         << hands.Log();
    EXPECT_TRUE(Hands::WaitFor([&] { return Hands::Mean(hands.Shot(), kSword).r > 90; }, kSceneSeconds))
        << "the sword is in the character's hand";
    const Bitmap facing = hands.Shot();
    hands.Keep(facing, "battle_pose");

    hands.Drag(hands.At({232, 70}), hands.At({-68, 70}), 0.5);
    const bool turned = Hands::WaitFor(
        [&] { return Hands::Difference(facing, kCharacter, hands.Shot(), kCharacter) > 12; }, kSceneSeconds);
    hands.Keep(hands.Shot(), "turned");
    EXPECT_TRUE(turned) << "the drag turns the character";
    EXPECT_TRUE(hands.IsRunning()) << hands.Log();
}
