// A person who travels from the academy by the gate map, walks to the village, and goes down the grotto's first floor
// and back.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

// The gate list, which the gate map opens over itself the first time and then whenever it was left open.
const Hands::Sight kFrontGate{"front_gate", {-380, -143}, Side::Bottom};
const Hands::Sight kPierGate{"pier_gate", {-380, -197}, Side::Bottom};
// What the map says of the places that no gate leads to: the grotto's name on the lake's northern shore, and the note
// over the map.
const Hands::Sight kGrottoLabel{"grotto_label", {-32, 110}, Side::Top};
const Hands::Sight kWalkNote{"walk_note", {0, 218}, Side::Top};
// Playing together the first time asks to download what it needs.
const Hands::Sight kDownload{"download", {135, -171}};
const Hands::Sight kDownloaded{"ok", {0, -152}};
// The village's picture.
const Hands::Sight kVillageTitle{"village_title", {0, 274}, Side::Top};
const Hands::Sight kLeaveVillage{"leave_village", {0, -248}, Side::Bottom};
const Hands::Sight kVillageBack{"village_back", {-508, 272}, Side::TopLeft};
// The question before a floor, and the round map where a player stands: the pier, or the grotto's first room.
const Hands::Sight kFloorMove{"floor_move", {0, 272}};
const Hands::Sight kFloorYes{"floor_yes", {130, -218}};
const Hands::Sight kPierRadar{"pier_radar", {475, 108}, Side::TopRight};
const Hands::Sight kGrottoRadar{"grotto_radar", {475, 108}, Side::TopRight};

// Before the village's gate the grotto lies behind the player, to the left: a click at the lower left of the ground
// walks to the east side of its mound, from where its mouth is in sight.
constexpr Vec2 kTowardsTheGrotto{-300, -280};
constexpr Vec2 kGrottoMouth{-168, -290};
constexpr Vec2 kPad{0, -170};
constexpr float kPadDrag = 100;

constexpr double kOpenSeconds = 10;
// Within the time the gate map takes to ask the server and come in; and long enough after for it to have come in.
constexpr double kWhileTheMapComesIn = 0.3;
constexpr double kComeInSeconds = 4;
// The grass and hedge at the lower left of the pier's view, which the map's parchment covers while it is up: the two
// differ there by 100 of 255 and more, the field alone by 27 over ten seconds of dusk.
constexpr Vec2 kGroundUnderTheMap{-250, -180};
constexpr Vec2 kGroundBox{200, 80};
constexpr double kCoveredDifference = 40;
constexpr int kEarlyTries = 3;
constexpr double kWalkSeconds = 40;
constexpr double kArriveSeconds = 6;
// The round map's middle scrolls as the avatar walks or turns.
constexpr double kRadarMoved = 4;
constexpr double kMoveSeconds = 1;

// A click on the ground there, again until the avatar walks (the field does not always take the first), and the time
// that the walk takes.
void WalkTo(Hands& hands, Vec2 to) {
    const Hands::Box radar = hands.Place(kPierRadar);
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            const Bitmap before = hands.Shot();
            hands.Tap(hands.At(to));
            Hands::WaitFor([] { return false; }, kMoveSeconds);
            const Bitmap after = hands.Shot();
            return !before.IsEmpty() && !after.IsEmpty() &&
                   Hands::Difference(before, radar, after, radar) > kRadarMoved;
        },
        kWalkSeconds))
        << "the avatar did not walk\n"
        << hands.Log();
    Hands::WaitFor([] { return false; }, kArriveSeconds);
}

}  // namespace

TEST(HandsTravelTest, TheGateMapLeadsToTheVillageAndTheGrottosFirstFloorAndBack) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds)) << hands.Log();

    // ゲート at home, where the map names the grotto and says how it and the village are reached, and the academy's
    // front gate on the lakeside.
    ASSERT_TRUE(hands.TapUntil(kFrontGate, {kDownload, kDownloaded, kHomeGate}, kToFieldSeconds)) << hands.Log();
    const Bitmap map = hands.Shot();
    hands.Keep(map, "gate_map");
    EXPECT_TRUE(hands.Sees(map, kGrottoLabel)) << "the map does not name the grotto";
    EXPECT_TRUE(hands.Sees(map, kWalkNote)) << "the map does not say how a village or a dungeon is reached";
    ASSERT_TRUE(hands.TapUntil(kAlchemy, {kPierGate, kYes}, kToFieldSeconds)) << hands.Log();
    ASSERT_TRUE(hands.Sees(kPierRadar)) << "the gate map's pier is not the pier";
    ASSERT_NO_FATAL_FAILURE(WalkByTapsToo(hands));

    // The village lies up the path north: walking into its gate opens its picture.
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kLeaveVillage)) return true;
            const Hands::Point from = hands.At(kPad);
            hands.Drag(from, hands.At(kPad + Vec2(0, kPadDrag)), 0.2, 1.5);
            return false;
        },
        kWalkSeconds))
        << "no village up the path\n"
        << hands.Log();
    ASSERT_TRUE(hands.WaitToSee(kVillageTitle, kOpenSeconds)) << hands.Log();
    hands.Keep(hands.Shot(), "village");
    // Its arrow leads straight back to the gate.
    ASSERT_TRUE(hands.TapUntil(kAlchemy, {kVillageBack}, kOpenSeconds * 2)) << hands.Log();

    // Down the grotto on the lake's northern shore.
    ASSERT_NO_FATAL_FAILURE(WalkTo(hands, kTowardsTheGrotto));
    hands.Keep(hands.Shot(), "before_the_grotto");
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kFloorMove)) return true;
            WalkTo(hands, kGrottoMouth);
            return false;
        },
        kWalkSeconds))
        << "the grotto's mouth asked nothing\n"
        << hands.Log();
    hands.Keep(hands.Shot(), "grotto_question");
    ASSERT_TRUE(hands.TapUntil(kGrottoRadar, {kFloorYes}, kToFieldSeconds)) << "no first floor\n" << hands.Log();
    ASSERT_TRUE(hands.WaitToSee(kAlchemy, kOpenSeconds)) << hands.Log();
    hands.Keep(hands.Shot(), "grotto_first_floor");

    // Out again by the gate map, to the pier.
    ASSERT_TRUE(hands.TapUntil(kPierRadar, {kPierGate, kYes, kGate}, kToFieldSeconds)) << "not back at the pier\n"
                                                                                       << hands.Log();
    ASSERT_TRUE(hands.WaitToSee(kAlchemy, kOpenSeconds)) << hands.Log();

    // The back key closes the map, list and all, and leaves the field as it was: ゲート opens the map again.
    ASSERT_TRUE(hands.TapUntil(kFrontGate, {kGate}, kToFieldSeconds)) << "no gate map at the pier\n" << hands.Log();
    hands.Key("Escape");
    const bool closed = Hands::WaitFor(
        [&] {
            const Bitmap shot = hands.Shot();
            return !hands.Sees(shot, kFrontGate) && hands.Sees(shot, kGate) && hands.Sees(shot, kAlchemy);
        },
        kOpenSeconds);
    hands.Keep(hands.Shot(), "gate_map_escaped");
    ASSERT_TRUE(closed) << "the back key left the gate map open\n" << hands.Log();
    ASSERT_TRUE(hands.Sees(kPierRadar)) << "the back key travelled\n" << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kFrontGate, {kGate}, kToFieldSeconds)) << "the gate map did not open again\n"
                                                                      << hands.Log();

    // Pressed a moment after ゲート, while the map still comes in with its list, the back key closes it once it is in.
    hands.Key("Escape");
    ASSERT_TRUE(Hands::WaitFor([&] { return !hands.Sees(kFrontGate) && hands.Sees(kGate); }, kOpenSeconds))
        << hands.Log();
    // The map covers the field for a moment before the key takes it away again: a tap that the field did not take
    // would leave nothing for the key to close, so it is tried again until the map is seen to have come in.
    const Hands::Box ground = hands.At(kGroundUnderTheMap, kGroundBox);
    bool cameIn = false;
    for (int tries = 0; tries < kEarlyTries && !cameIn; ++tries) {
        const Bitmap field = hands.Shot();
        hands.Tap(kGate);
        Hands::WaitFor([] { return false; }, kWhileTheMapComesIn);
        hands.Key("Escape");
        double most = 0;
        Hands::WaitFor(
            [&] {
                const Bitmap shot = hands.Shot();
                if (!field.IsEmpty() && !shot.IsEmpty())
                    most = std::max(most, Hands::Difference(field, ground, shot, ground));
                return false;
            },
            kComeInSeconds);
        hands.Note(fmt::format("the ground under the map differed by {:.0f} at most", most));
        cameIn = most > kCoveredDifference;
    }
    const Bitmap after = hands.Shot();
    hands.Keep(after, "gate_map_escaped_early");
    ASSERT_TRUE(cameIn) << "ゲート did not open the map, " << kEarlyTries << " taps\n" << hands.Log();
    EXPECT_FALSE(hands.Sees(after, kFrontGate)) << "the back key pressed as the map came in was lost\n" << hands.Log();
    EXPECT_TRUE(hands.Sees(after, kGate)) << hands.Log();
    EXPECT_TRUE(hands.IsRunning()) << hands.Log();
}
