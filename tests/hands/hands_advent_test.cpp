// A person who takes the flower festival's advent quest, fights its boss by the lakeside and reads the score's rules
// after the battle, turning the wheel over them and dragging them up, and over the penalties under them, which read as
// the same list: the rows below the fifth come into view.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

// The launcher's menu and its events, the event board's ribbon, the festival's quest list, the boss on the chosen
// quest's target, and the quest's order and discard buttons (the second shows once it is taken). The boss's quest is
// the third of the list.
const Hands::Sight kEvents{"events_button", {-246, -38}};
const Hands::Sight kEventBoard{"event_ribbon", {-344, 206}};
const Hands::Sight kAdventQuest{"advent_row", {-294, -74}};
const Hands::Sight kAdventDetail{"advent_detail", {60, -6}};
constexpr Vec2 kAdventRow{-294, -61};
const Hands::Sight kOrder{"advent_order", {414, -267}, Side::BottomRight};
const Hands::Sight kDiscard{"advent_discard", {414, -267}, Side::BottomRight};
// The advent result: its ribbon and its way out.
const Hands::Sight kScore{"advent_score", {-196, 264}};
const Hands::Sight kAdventEnd{"advent_end", {419, -256}, Side::BottomRight};

// The rules' rows scroll in a clip of this size around this place; the bar at its right is left out.
constexpr Vec2 kRules{-216, 10};
constexpr Vec2 kRulesSize{620, 200};
// The last of the penalties, under the rules' clip.
constexpr Vec2 kLastPenalty{-206, -208};
// The boss stands straight up the path from where the field sets the player down, a pink jelly at the top of the view
// once the field has put it there.
constexpr Vec2 kBoss{-56, 298};
constexpr Vec2 kBossSize{90, 40};
constexpr Vec2 kPad{0, -170};
constexpr float kPadDrag = 100;

constexpr double kOpenSeconds = 10;
constexpr double kMeetSeconds = 90;
// The party fights on its own; the boss takes a while.
constexpr double kBattleSeconds = 300;
constexpr double kSettleSeconds = 2;
// Rows that moved change the clip by 10 of 255 and more, as only their text differs; the same rows, still, by none.
constexpr double kMoved = 5;
constexpr double kStill = 2;

void TakeTheAdventQuest(Hands& hands) {
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds, true))
        << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kEvents, {kMenu}, kOpenSeconds)) << "no menu at home\n" << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kEventBoard, {kEvents}, kOpenSeconds)) << "no event board\n" << hands.Log();
    // The board opens on the festival: its plate leads to the festival's quests.
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kAdventQuest)) return true;
            hands.Tap(hands.At({-10, 90}));
            return Hands::WaitFor([&] { return hands.Sees(kAdventQuest); }, 1);
        },
        kOpenSeconds))
        << "no festival quests\n"
        << hands.Log();
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            hands.Tap(hands.At(kAdventRow));
            return Hands::WaitFor([&] { return hands.Sees(kAdventDetail); }, 1);
        },
        kOpenSeconds))
        << "the boss's quest did not open\n"
        << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kDiscard, {kOrder}, kOpenSeconds)) << "the quest was not taken\n" << hands.Log();
    hands.Keep(hands.Shot(), "taken");
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kToTheField)) return true;
            hands.Key("Escape");
            return Hands::WaitFor([&] { return hands.Sees(kToTheField); }, 1.5);
        },
        kOpenSeconds))
        << "not back home\n"
        << hands.Log();
}

void FightTheBoss(Hands& hands) {
    hands.Tap(kToTheField);
    ASSERT_TRUE(hands.WaitToSee(kAutoGathering, kToFieldSeconds)) << hands.Log();
    const Hands::Box boss = hands.At(kBoss, kBossSize);
    const bool shows = Hands::WaitFor(
        [&] {
            const Pixel mean = Hands::Mean(hands.Shot(), boss);
            return mean.b > mean.g && mean.r > mean.g + 20;
        },
        kMeetSeconds);
    hands.Keep(hands.Shot(), "field");
    ASSERT_TRUE(shows) << "no boss up the path\n" << hands.Log();
    // メニュー stays grey while the field is arriving and takes no walk; once it is bright, the pad walks.
    ASSERT_TRUE(hands.WaitToSee(kMenu, kOpenSeconds)) << "the field never took a walk\n" << hands.Log();
    // Up the path with the pad until the field's HUD goes for the battle.
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (!hands.Sees(kMenu)) return true;
            hands.Drag(hands.At(kPad), hands.At(kPad + Vec2(0, kPadDrag)), 0.2, 0.6);
            return false;
        },
        kMeetSeconds))
        << "the boss was not met\n"
        << hands.Log();
    ASSERT_TRUE(hands.WaitToSee(kTactics, kOpenSeconds)) << "no battle\n" << hands.Log();
    hands.Keep(hands.Shot(), "battle");
    ASSERT_TRUE(hands.WaitToSee(kAdventEnd, kBattleSeconds)) << "the battle did not end\n" << hands.Log();
    ASSERT_TRUE(hands.WaitToSee(kScore, kOpenSeconds)) << "no score after the battle\n" << hands.Log();
}

}  // namespace

TEST(HandsAdventTest, TheWheelAndADragBringUpTheScoresRowsBelowTheFifth) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_NO_FATAL_FAILURE(TakeTheAdventQuest(hands));
    ASSERT_NO_FATAL_FAILURE(FightTheBoss(hands));

    const Hands::Box rules = hands.At(kRules, kRulesSize);
    const Hands::Point middle = Hands::Middle(rules);
    ASSERT_TRUE(hands.WaitForStill(rules, kOpenSeconds)) << "the rows kept moving by themselves";
    const Bitmap first = hands.Shot();
    hands.Keep(first, "score_first");

    // Over the penalties first, then back over the rules.
    const Hands::Point penalty = hands.At(kLastPenalty);
    hands.Wheel(penalty, 5);
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    const Bitmap penaltyWheeled = hands.Shot();
    hands.Keep(penaltyWheeled, "score_wheeled_over_penalties");
    const double byPenaltyWheel = Hands::Difference(first, rules, penaltyWheeled, rules);
    hands.Wheel(middle, -5);
    Hands::WaitFor([] { return false; }, kSettleSeconds);

    hands.Wheel(middle, 5);
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    const Bitmap wheeled = hands.Shot();
    hands.Keep(wheeled, "score_wheeled");
    const double byWheel = Hands::Difference(first, rules, wheeled, rules);

    hands.Wheel(middle, -5);
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    const double back = Hands::Difference(first, rules, hands.Shot(), rules);

    // A drag from the lower rows up, held a moment at its end as a reading hand does.
    hands.Drag({middle.x, rules.y + rules.height * 4 / 5}, {middle.x, rules.y + rules.height / 5}, 0.6, 0.5);
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    const Bitmap dragged = hands.Shot();
    hands.Keep(dragged, "score_dragged");
    const double byDrag = Hands::Difference(first, rules, dragged, rules);

    // Back to the top, and a drag from the last penalty up.
    hands.Wheel(middle, -10);
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    hands.Drag(penalty, {penalty.x, penalty.y - rules.height * 3 / 5}, 0.6, 0.5);
    Hands::WaitFor([] { return false; }, kSettleSeconds);
    const Bitmap penaltyDragged = hands.Shot();
    hands.Keep(penaltyDragged, "score_dragged_from_penalties");
    const double byPenaltyDrag = Hands::Difference(first, rules, penaltyDragged, rules);
    hands.Note(
        fmt::format("rows changed by {:.1f} with the wheel, {:.1f} back, {:.1f} with the drag; over the "
                    "penalties by {:.1f} with the wheel, {:.1f} with the drag",
                    byWheel, back, byDrag, byPenaltyWheel, byPenaltyDrag));

    EXPECT_GT(byWheel, kMoved) << "five notches of the wheel did not move the rows";
    EXPECT_LT(back, kStill) << "five notches back did not bring the first rows back";
    EXPECT_GT(byDrag, kMoved) << "a drag up did not move the rows";
    EXPECT_GT(byPenaltyWheel, kMoved) << "five notches over the penalties did not move the rows";
    EXPECT_GT(byPenaltyDrag, kMoved) << "a drag up from the penalties did not move the rows";
    EXPECT_TRUE(hands.IsRunning()) << hands.Log();
}
