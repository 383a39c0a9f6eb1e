// A person who walks into a field enemy, by the pad and by a tap on the ground, meets it in a battle at once.
#include <gtest/gtest.h>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

constexpr double kTouchToBattleSeconds = 2;

}  // namespace

TEST(HandsEncounterTest, WalkingIntoAnEnemyByThePadOrATapStartsABattle) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_NO_FATAL_FAILURE(IntoTheField(hands));
    ASSERT_NO_FATAL_FAILURE(WalkByTapsToo(hands));
    ASSERT_NO_FATAL_FAILURE(IntoThePracticeWood(hands));
    ASSERT_NO_FATAL_FAILURE(WalkIntoAnEnemy(hands, Walk::Pad, {0, 1}, "pad", kTouchToBattleSeconds));
    ASSERT_NO_FATAL_FAILURE(FinishTheBattle(hands, "pad"));
    ASSERT_NO_FATAL_FAILURE(WalkIntoAnEnemy(hands, Walk::Tap, {0, 1}, "tap", kTouchToBattleSeconds));
    ASSERT_NO_FATAL_FAILURE(FinishTheBattle(hands, "tap"));
    EXPECT_TRUE(hands.IsRunning()) << hands.Log();
}
