// A person who walks into a field enemy, by the pad and by a tap on the ground, meets it in a battle at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;
using Clock = std::chrono::steady_clock;

const Hands::Sight kOptions{"options", {283, -97}};
const Hands::Sight kControlsBoth{"controls_both", {-75, 187}};
const Hands::Sight kControlsBothChosen{"controls_both_chosen", {-75, 187}};
const Hands::Sight kWoodPin{"wood_pin", {-232, 69}};
// The gate list, which the gate map opens over itself the first time.
const Hands::Sight kWoodGate{"wood_gate", {199, -143}};

// Where the avatar stands on the screen, and a spot of ground below it where a drag is the pad.
constexpr Vec2 kAvatar{0, -10};
constexpr Vec2 kPad{0, -170};
// A drag of this length runs.
constexpr float kPadDrag = 100;
// The round map is seen from above and the field at a slant: a unit of the map is about this many of the screen.
constexpr Vec2 kScreenPerRadar{6, 2.7f};
// The marks of an enemy and of the player this near on the round map: their bodies touch.
constexpr float kTouching = 14;
constexpr double kTouchToBattleSeconds = 2;
constexpr double kMeetSeconds = 60;
constexpr double kBattleSeconds = 180;
constexpr double kOpenSeconds = 5;
constexpr double kSteadySeconds = 2;

enum class Walk { Pad, Tap };

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Walks towards the nearest enemy on the round map, or `search` while none shows, until the field's HUD goes as the
// battle comes; fails when the avatar touched one and stood against it two seconds without a battle.
void WalkIntoAnEnemy(Hands& hands, Walk walk, Vec2 search, const std::string& name) {
    const Clock::time_point started = Clock::now();
    std::optional<Clock::time_point> touched;
    float nearest = 1e9f;
    bool gone = false;
    while (!gone && Since(started) < kMeetSeconds) {
        const Bitmap shot = hands.Shot();
        if (!hands.Sees(shot, kMenu)) {
            gone = true;
            break;
        }
        const std::optional<Vec2> enemy = NearestEnemyOnTheRadar(hands, shot);
        if (enemy) {
            nearest = std::min(nearest, glm::length(*enemy));
            hands.Note(fmt::format("an enemy {:.1f},{:.1f} away on the map", enemy->x, enemy->y));
        }
        if (enemy && glm::length(*enemy) <= kTouching && !touched) {
            touched = Clock::now();
            hands.Keep(shot, name + "_touching");
        }
        ASSERT_FALSE(touched && Since(*touched) > kTouchToBattleSeconds)
            << name << ": the avatar touched the enemy " << Since(*touched) << " s ago, and no battle started\n"
            << hands.Log();
        const Vec2 direction = enemy && glm::length(*enemy) > 0 ? glm::normalize(*enemy) : search;
        if (walk == Walk::Pad) {
            const Hands::Point from = hands.At(kPad);
            hands.Drag(from, hands.At(kPad + direction * kPadDrag), 0.2, 0.4);
        } else {
            const Vec2 away = enemy ? *enemy * kScreenPerRadar : direction * 150.0f;
            hands.Tap(hands.At(kAvatar + away));
        }
    }
    const double touchToBattle = touched ? Since(*touched) : 0;
    ASSERT_TRUE(gone) << name << ": no battle in " << kMeetSeconds << " s; the nearest enemy came " << nearest
                      << " away on the map\n"
                      << hands.Log();
    ASSERT_LE(touchToBattle, kTouchToBattleSeconds) << name << ": the battle came late";
    // What took the field's place is a battle.
    const bool battle = hands.WaitToSee(kFlee, kOpenSeconds * 2);
    hands.Keep(hands.Shot(), name + "_battle");
    ASSERT_TRUE(battle) << name << ": the field's HUD went, and no battle came\n" << hands.Log();
    std::printf("%s: the battle came %.2f s after a shot first showed the avatar touching the enemy (%s)\n",
                name.c_str(), touchToBattle, touched ? "on the map" : "before a shot showed it touching");
}

// The party fights on its own to the victory, and the result leads back to the field.
void FinishTheBattle(Hands& hands, const std::string& name) {
    ASSERT_TRUE(hands.WaitToSee(kEndBattle, kBattleSeconds)) << name << ": the battle did not end\n" << hands.Log();
    hands.Tap(kEndBattle);
    ASSERT_TRUE(hands.TapUntil(kMenu, {}, kBattleSeconds)) << name << ": no field after the battle\n" << hands.Log();
}

}  // namespace

TEST(HandsEncounterTest, WalkingIntoAnEnemyByThePadOrATapStartsABattle) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_NO_FATAL_FAILURE(IntoTheField(hands));

    // A click on the ground walks there once the options say so; a drag is still the pad.
    // The field takes a touch a moment after it shows.
    ASSERT_TRUE(hands.TapUntil(kOptions, {kMenu}, kOpenSeconds * 2)) << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kControlsBothChosen, {kControlsBoth, kOptions}, kOpenSeconds * 2)) << hands.Log();
    hands.Key("Escape");
    hands.Key("Escape");
    ASSERT_TRUE(hands.TapUntil(kGate, {}, kOpenSeconds + kSteadySeconds)) << hands.Log();

    // The practice wood's two jellies stand still up its path.
    ASSERT_TRUE(hands.TapUntil(kYes, {kWoodGate, kWoodPin, kGate}, kToFieldSeconds)) << hands.Log();
    hands.Tap(kYes);
    // The round buttons, whose pictures do not show the ground through them.
    ASSERT_TRUE(hands.TapUntil(kGate, {}, kToFieldSeconds)) << hands.Log();
    ASSERT_NO_FATAL_FAILURE(WalkIntoAnEnemy(hands, Walk::Pad, {0, 1}, "pad"));
    ASSERT_NO_FATAL_FAILURE(FinishTheBattle(hands, "pad"));
    ASSERT_NO_FATAL_FAILURE(WalkIntoAnEnemy(hands, Walk::Tap, {0, 1}, "tap"));
    ASSERT_NO_FATAL_FAILURE(FinishTheBattle(hands, "tap"));
    EXPECT_TRUE(hands.IsRunning()) << hands.Log();
}
