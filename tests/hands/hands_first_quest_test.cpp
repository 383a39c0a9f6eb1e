// A new player's first hour with real hands: enrolment, the practice wood's lessons and both of its battles, the
// academy's lessons of alchemy, the gacha and quests, and the first main quest taken, which leads to the lakeside.
#include <gtest/gtest.h>

#include <string>

#include "first_day.h"
#include "support/hands.h"

namespace {

using Side = Hands::Side;
using first_day::kAgree;
using first_day::kEnrol;
using first_day::kMenu;
using first_day::kYes;

const Hands::Sight kPrologueNext{"prologue_next", {417, -262}};
// A lesson's window: its OK, bright on the last page, and the arrow to the next page.
const Hands::Sight kLessonOK{"lesson_ok", {250, -202}};
const Hands::Sight kNextPage{"next_page", {-80, -203}};
// The ribbon with the lesson's title, and how much another title differs there on average.
constexpr Vec2 kLessonTitle{0, 250};
constexpr double kOtherTitle = 6;
const Hands::Sight kVictoryEnd{"victory_end", {417, -254}, Side::BottomRight};
// The teacher's healing skill, the third row's second slot.
const Hands::Sight kHeal{"heal", {85, -220}};
// The academy's menu, and the screens its lessons lead through.
const Hands::Sight kSynthesis{"synthesis", {-267, -120}};
const Hands::Sight kMaterial{"material", {0, -120}};
const Hands::Sight kSalve{"salve", {-440, -20}, Side::Left};
const Hands::Sight kRun{"run", {428, -250}, Side::BottomRight};
const Hands::Sight kSynthesisDone{"done_ok", {355, -238}};
const Hands::Sight kBack{"back", {-517, 282}, Side::TopLeft};
const Hands::Sight kGachaMenu{"gacha_menu", {246, -95}};
const Hands::Sight kFreePull{"free_pull", {340, -74}};
const Hands::Sight kReceive{"receive", {450, -268}, Side::BottomRight};
const Hands::Sight kQuestMenu{"quest_menu", {246, 35}};
const Hands::Sight kOrder{"order", {445, -262}};

constexpr double kStartSeconds = 60;
// Enrolment downloads what the first day needs.
constexpr double kToPrologueSeconds = 180;
constexpr double kLessonSeconds = 60;
// A lesson that comes with a battle's turns, or after a scene change.
constexpr double kLessonInBattleSeconds = 240;
constexpr double kBattleSeconds = 240;
constexpr double kScreenSeconds = 30;
constexpr double kGoneSeconds = 10;
constexpr double kBetweenTaps = 2;
// The pad: pressed below the avatar and held a moment once the finger has moved.
constexpr Vec2 kPad{0, -150};

void Pause(double seconds) {
    Hands::WaitFor([] { return false; }, seconds);
}

// Reads a lesson's window to its last page and closes it.
void Lesson(Hands& hands, const std::string& name, double seconds = kLessonSeconds) {
    hands.Note("lesson " + name);
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            const Bitmap shot = hands.Shot();
            if (hands.Sees(shot, kLessonOK)) return true;
            if (hands.Sees(shot, kNextPage)) {
                hands.Tap(kNextPage);
                Pause(1);
            }
            return false;
        },
        seconds))
        << "no lesson " << name << "\n"
        << hands.Log();
    // The window has come in, and the hand reads it. The next lesson may take its place at once: its title differs.
    Pause(1);
    const Hands::Box title = hands.At(kLessonTitle, {360, 40});
    const Bitmap read = hands.Shot();
    hands.Tap(kLessonOK);
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            const Bitmap shot = hands.Shot();
            return !hands.Sees(shot, kLessonOK) || Hands::Difference(read, title, shot, title) > kOtherTitle;
        },
        kGoneSeconds))
        << "the lesson " << name << " stayed\n"
        << hands.Log();
}

void Walk(Hands& hands, Vec2 by, double holdSeconds) {
    hands.Drag(hands.At(kPad), hands.At(kPad + by), 0.5, holdSeconds);
}

void TapWhenSeen(Hands& hands, const Hands::Sight& sight, Vec2 at, double seconds = kScreenSeconds) {
    hands.Note("waits for " + sight.picture);
    ASSERT_TRUE(hands.WaitToSee(sight, seconds)) << sight.picture << " never showed\n" << hands.Log();
    Pause(1);
    hands.Tap(hands.At(at, sight.side));
}

void Enrol(Hands& hands) {
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    hands.Tap(kAgree);
    const Hands::Point title = hands.At({0, -180});
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kEnrol)) return true;
            hands.Tap(title);
            Pause(1);
            return false;
        },
        kStartSeconds))
        << hands.Log();
    hands.Tap(kEnrol);
    ASSERT_TRUE(hands.WaitToSee(kYes, kScreenSeconds)) << hands.Log();
    hands.Tap(kYes);
    // The prologue's 次へ answers once its story has rolled.
    ASSERT_TRUE(hands.WaitToSee(kPrologueNext, kToPrologueSeconds)) << hands.Log();
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kNextPage)) return true;
            if (hands.Sees(kPrologueNext)) hands.Tap(kPrologueNext);
            Pause(kBetweenTaps);
            return false;
        },
        kStartSeconds))
        << "the prologue did not give way to the welcome\n"
        << hands.Log();
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "welcome"));
}

// Up the practice wood's path by the pad, its lessons as they come, and its two battles.
void PracticeWood(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "walking", kLessonInBattleSeconds));
    Walk(hands, {0, 250}, 2.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "gathering"));
    // To the glowing point east of the path, and the action button there.
    Walk(hands, {200, 150}, 1.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the action button"));
    hands.Tap(hands.At({318, -150}, Side::BottomRight));
    Pause(5);
    Walk(hands, {-200, 250}, 1.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "more gathering"));
    Walk(hands, {0, 250}, 2.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the rucksack"));
    Walk(hands, {0, 250}, 2.5);
    Walk(hands, {0, 250}, 2.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "enemies"));
    Walk(hands, {0, 250}, 2.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "battles"));
    Walk(hands, {0, 250}, 2.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "aiming", kLessonInBattleSeconds));
    ASSERT_TRUE(hands.WaitToSee(kVictoryEnd, kBattleSeconds)) << "the first battle did not end\n" << hands.Log();
    hands.Tap(kVictoryEnd);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "another jelly"));
    Walk(hands, {0, 250}, 2.5);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "alone"));
    Walk(hands, {0, 250}, 2.5);
    for (const char* name : {"the enemy strikes", "items", "bombs", "the rescue", "healing"})
        ASSERT_NO_FATAL_FAILURE(Lesson(hands, name, kLessonInBattleSeconds));
    // The teacher's skill glows under its arrow.
    TapWhenSeen(hands, kHeal, kHeal.centre);
    for (const char* name : {"a full gauge", "a glowing skill", "the victory"})
        ASSERT_NO_FATAL_FAILURE(Lesson(hands, name, kLessonInBattleSeconds));
    ASSERT_TRUE(hands.WaitToSee(kVictoryEnd, kBattleSeconds)) << "the second battle did not end\n" << hands.Log();
    hands.Tap(kVictoryEnd);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "back to the academy"));
}

// The academy's lessons, each on its own screen under its arrow, up to the first request taken.
void AcademyLessons(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "welcome back", kLessonInBattleSeconds));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "alchemy"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kSynthesis, {-267, -62}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kMaterial, {0, -80}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kSalve, {-440, 80}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kRun, kRun.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kSynthesisDone, kSynthesisDone.centre));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the made item"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kBack, kBack.centre));
    Pause(kBetweenTaps);
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kBack, kBack.centre));
    for (const char* name : {"quality", "the gacha", "a free pull"}) ASSERT_NO_FATAL_FAILURE(Lesson(hands, name));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kGachaMenu, {246, -37}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kFreePull, {216, -74}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kReceive, kReceive.centre, kBattleSeconds));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kBack, kBack.centre));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "quests"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kQuestMenu, {246, 93}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kOrder, kOrder.centre));
}

}  // namespace

TEST(HandsFirstQuestTest, ANewPlayerLearnsTheWoodAndTheAcademyAndTakesTheFirstRequest) {
    HANDS_OR_SKIP();
    Hands hands;
    ASSERT_NO_FATAL_FAILURE(Enrol(hands));
    ASSERT_NO_FATAL_FAILURE(PracticeWood(hands));
    ASSERT_NO_FATAL_FAILURE(AcademyLessons(hands));
    // The request leads to the lakeside, where the report, the battle items and healing are explained, and then the
    // field is the player's.
    for (const char* name : {"reports", "battle items", "healing in the field"})
        ASSERT_NO_FATAL_FAILURE(Lesson(hands, name, kLessonInBattleSeconds));
    ASSERT_TRUE(hands.WaitToSee(kMenu, kScreenSeconds)) << hands.Log();
    hands.Keep(hands.Shot(), "lakeside");
    EXPECT_TRUE(hands.IsRunning()) << hands.Log();
    EXPECT_EQ(hands.Log().find("[fault]"), std::string::npos) << hands.Log();
}
