#include "first_day.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace first_day {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBetweenTitleTaps = 1;
constexpr double kOpenSeconds = 10;
constexpr double kSteadySeconds = 2;

const Hands::Sight kOptions{"options", {213, -97}};
const Hands::Sight kControlsBoth{"controls_both", {-75, 187}};
const Hands::Sight kControlsBothChosen{"controls_both_chosen", {-75, 187}};
// The gate list, which the gate map opens over itself the first time, held to the bottom of the window.
const Hands::Sight kWoodGate{"wood_gate", {199, -143}, Side::Bottom};

// Where the avatar stands on the screen, and a spot of ground below it where a drag is the pad.
constexpr Vec2 kAvatar{0, -10};
constexpr Vec2 kPad{0, -170};
// A drag of this length runs.
constexpr float kPadDrag = 100;
// The round map is seen from above and the field at a slant: a unit of the map is about this many of the screen.
constexpr Vec2 kScreenPerRadar{6, 2.7f};
// The marks of an enemy and of the player this near on the round map: their bodies touch.
constexpr float kTouching = 14;
constexpr double kMeetSeconds = 60;
constexpr double kBattleSeconds = 180;
// The round map's middle, where the player's mark stands, and the radius inside its rim.
constexpr Vec2 kRadarCentre{475, 108};
constexpr float kRadarRadius = 64;
// An enemy's mark is a red triangle about a dozen pixels wide.
constexpr int kMarkPixels = 12;

// The enemy's red, and not the edge of the player's own orange arrow in the middle, where its fill meets its dark
// outline.
bool IsEnemyRed(const Pixel& pixel) {
    return pixel.r > 170 && pixel.g < 100 && pixel.b < 100;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

void ThroughTheTitle(Hands& hands) {
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    hands.Tap(kAgree);
    const Hands::Point title = hands.At({0, -180});
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kEnrol)) return true;
            hands.Tap(title);
            Hands::WaitFor([] { return false; }, kBetweenTitleTaps);
            return false;
        },
        kStartSeconds))
        << hands.Log();
}

void AgreeAndEnrol(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(ThroughTheTitle(hands));
    hands.Tap(kEnrol);
}

void IntoTheField(Hands& hands) {
    // A quick hand clicks away what the first day brings up.
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds, true))
        << hands.Log();
    hands.Tap(kToTheField);
    ASSERT_TRUE(hands.WaitToSee(kAutoGathering, kToFieldSeconds)) << hands.Log();
}

void WalkByTapsToo(Hands& hands) {
    // One tap, as soon as the button shows: a person does not tap twice to open a menu.
    ASSERT_TRUE(hands.WaitToSee(kMenu, kOpenSeconds)) << hands.Log();
    hands.Tap(kMenu);
    ASSERT_TRUE(hands.WaitToSee(kOptions, kOpenSeconds)) << "the first tap on メニュー opened nothing\n" << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kControlsBothChosen, {kControlsBoth, kOptions}, kOpenSeconds)) << hands.Log();
    hands.Key("Escape");
    hands.Key("Escape");
    ASSERT_TRUE(hands.TapUntil(kGate, {}, kOpenSeconds + kSteadySeconds)) << hands.Log();
}

void IntoThePracticeWood(Hands& hands) {
    ASSERT_TRUE(hands.TapUntil(kWoodGate, {kGate}, kToFieldSeconds)) << hands.Log();
    // Not ゲート again, which would open the map in the wood while its round map is still drawn: a shot taken while the
    // question pops up can still show the gate's bar, whose place is that of はい.
    ASSERT_TRUE(hands.TapUntil(kWoodRadar, {kYes, kWoodGate}, kToFieldSeconds)) << "not in the practice wood\n"
                                                                                << hands.Log();
}

void WalkIntoAnEnemy(Hands& hands, Walk walk, Vec2 search, const std::string& name, double touchToBattleSeconds) {
    const Clock::time_point started = Clock::now();
    std::optional<Clock::time_point> touched;
    float nearest = 1e9f;
    bool gone = false;
    // Between the starts of the shot that first showed the two touching and of the one that showed the HUD gone, so
    // that the time that a shot takes on a busy machine counts once, not twice.
    double touchToBattle = 0;
    Bitmap touching;
    // メニュー is grey until the field takes a walk, and its going is what tells that the battle came.
    ASSERT_TRUE(hands.WaitToSee(kMenu, kOpenSeconds)) << name << ": the field never took a walk\n" << hands.Log();
    while (!gone && Since(started) < kMeetSeconds) {
        const Clock::time_point shotAt = Clock::now();
        const Bitmap shot = hands.Shot();
        if (touched) touchToBattle = std::chrono::duration<double>(shotAt - *touched).count();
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
            touched = shotAt;
            // Kept once the battle came: writing a picture takes a while.
            touching = shot;
        }
        if (touchToBattle > touchToBattleSeconds) {
            hands.Keep(touching, name + "_touching");
            FAIL() << name << ": the avatar touched the enemy " << touchToBattle << " s ago, and no battle started\n"
                   << hands.Log();
        }
        const Vec2 direction = enemy && glm::length(*enemy) > 0 ? glm::normalize(*enemy) : search;
        if (walk == Walk::Pad) {
            // Against an enemy, short pushes, so that the next shot comes soon.
            const Hands::Point from = hands.At(kPad);
            hands.Drag(from, hands.At(kPad + direction * kPadDrag), touched ? 0.1 : 0.2, touched ? 0.1 : 0.4);
        } else {
            const Vec2 away = enemy ? *enemy * kScreenPerRadar : direction * 150.0f;
            hands.Tap(hands.At(kAvatar + away));
        }
    }
    hands.Keep(touching, name + "_touching");
    ASSERT_TRUE(gone) << name << ": no battle in " << kMeetSeconds << " s; the nearest enemy came " << nearest
                      << " away on the map\n"
                      << hands.Log();
    ASSERT_LE(touchToBattle, touchToBattleSeconds) << name << ": the battle came late";
    // What took the field's place is a battle.
    const bool battle = Hands::WaitFor([&] { return SeesFlee(hands, hands.Shot()); }, kOpenSeconds);
    hands.Keep(hands.Shot(), name + "_battle");
    ASSERT_TRUE(battle) << name << ": the field's HUD went, and no battle came\n" << hands.Log();
    std::printf("%s: the battle came %.2f s after a shot first showed the avatar touching the enemy (%s)\n",
                name.c_str(), touchToBattle, touched ? "on the map" : "before a shot showed it touching");
}

bool SeesFlee(const Hands& hands, const Bitmap& shot) {
    return hands.Sees(shot, kFlee) || hands.Sees(shot, kFleeLocked);
}

void FinishTheBattle(Hands& hands, const std::string& name) {
    ASSERT_TRUE(hands.WaitToSee(kEndBattle, kBattleSeconds)) << name << ": the battle did not end\n" << hands.Log();
    hands.Tap(kEndBattle);
    ASSERT_TRUE(hands.TapUntil(kMenu, {}, kBattleSeconds)) << name << ": no field after the battle\n" << hands.Log();
}

std::optional<Vec2> NearestEnemyOnTheRadar(const Hands& hands, const Bitmap& shot) {
    if (shot.IsEmpty()) return std::nullopt;
    const Hands::Box box = hands.At(kRadarCentre, {2 * kRadarRadius, 2 * kRadarRadius}, Side::TopRight);
    const double pixelsPerUnit = double(box.width) / (2 * kRadarRadius);
    const Hands::Point middle = Hands::Middle(box);
    // Red pixels in the rim, gathered into marks.
    struct Mark {
        double x = 0, y = 0;
        int count = 0;
    };
    std::vector<Mark> marks;
    const double reach = kMarkPixels * pixelsPerUnit;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, shot.height); ++y) {
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, shot.width); ++x) {
            if (std::hypot(x - middle.x, y - middle.y) > box.width / 2.0 || !IsEnemyRed(shot.At(x, y))) continue;
            auto mark = std::ranges::find_if(
                marks, [&](const Mark& m) { return std::hypot(m.x / m.count - x, m.y / m.count - y) < reach; });
            if (mark == marks.end()) mark = marks.insert(marks.end(), Mark{});
            mark->x += x, mark->y += y, ++mark->count;
        }
    }
    std::optional<Vec2> nearest;
    for (const Mark& mark : marks) {
        if (mark.count < 4) continue;
        const Vec2 offset(float((mark.x / mark.count - middle.x) / pixelsPerUnit),
                          float((middle.y - mark.y / mark.count) / pixelsPerUnit));
        if (!nearest || glm::length(offset) < glm::length(*nearest)) nearest = offset;
    }
    return nearest;
}

}  // namespace first_day
