// A new player's first hour with real hands: enrolment, the practice wood's lessons and both of its battles, the
// academy's lessons of alchemy, the gacha and quests, the infirmary's errand and the first main quest taken, which
// leads to the lakeside's pier, and then the quest's water herb picked there and handed in at the academy's board.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "first_day.h"
#include "game/net/schema/inventory.h"
#include "sandbox/server/account.h"
#include "sandbox/server/store.h"
#include "support/hands.h"

namespace {

using Side = Hands::Side;
using first_day::kAgree;
using first_day::kEnrol;
using first_day::kGate;
using first_day::kMenu;
using first_day::kSkip;
using first_day::kToTheField;
using first_day::kYes;

const Hands::Sight kPrologueNext{"prologue_next", {417, -262}};
// A lesson's window: its OK, bright on the last page, and the arrow to the next page.
const Hands::Sight kLessonOK{"lesson_ok", {250, -232}};
const Hands::Sight kNextPage{"next_page", {-80, -233}};
// The ribbon with the lesson's title and the text beside its picture, and how much another lesson differs there on
// average: two lessons in a row can share a title, as the gacha's two do.
constexpr Vec2 kLessonTitle{0, 220};
constexpr double kOtherTitle = 6;
constexpr Vec2 kLessonText{190, 30};
constexpr double kOtherText = 4;
// A window at rest looks the same in two shots that far apart.
constexpr double kSettleSeconds = 0.5;
constexpr double kStill = 2;
const Hands::Sight kVictoryEnd{"victory_end", {417, -254}, Side::BottomRight};
// The second victory's drop, its chest open, and the close button of the item's details that a hold on it brings.
constexpr Vec2 kDrop{-11, 36};
const Hands::Sight kDropDetails{"close", {329, 279}};
// The teacher's healing skill, the third row's second slot.
const Hands::Sight kHeal{"heal", {85, -220}};
// The academy's menu, and the screens its lessons lead through.
const Hands::Sight kSynthesis{"synthesis", {-267, -120}};
const Hands::Sight kMaterial{"material", {0, -120}};
const Hands::Sight kSalve{"salve", {-440, -20}, Side::Left};
const Hands::Sight kRun{"run", {428, -250}, Side::BottomRight};
const Hands::Sight kSynthesisDone{"done_ok", {355, -203}};
const Hands::Sight kBack{"back", {-517, 282}, Side::TopLeft};
const Hands::Sight kGachaMenu{"gacha_menu", {246, -95}};
// The alchemy tile, where a lesson's arrow may cover the label.
constexpr Vec2 kAlchemyTile{-247, 93};
const Hands::Sight kFreePull{"free_pull", {340, -82}};
const Hands::Sight kReceive{"receive", {450, -268}, Side::BottomRight};
const Hands::Sight kQuestMenu{"quest_menu", {246, 35}};
// The board's request tab, which opens on the infirmary's errand, and the story tab.
const Hands::Sight kRequestTab{"request_tab", {-180, 201}};
const Hands::Sight kStoryTab{"story_tab", {-492, 201}};
const Hands::Sight kOrder{"order", {445, -262}};
// The first main quest's road: the action button as it offers to pick, the gate list's way home, and the board's
// delivery.
const Hands::Sight kPickAction{"pick_action", {318, -188}, Side::BottomRight};
const Hands::Sight kToAcademy{"to_academy", {437, -128}, Side::Bottom};
const Hands::Sight kDeliver{"deliver", {212, -263}};
const Hands::Sight kDecide{"decide", {0, -227}};
const Hands::Sight kDeliverYes{"deliver_yes", {129, -136}};
const Hands::Sight kQuestClear{"quest_clear", {329, -60}};
constexpr Vec2 kClearOK{329, -177};
constexpr Vec2 kActionButton{318, -150};
// The enrolment's name field, which comes with a proposed name.
constexpr Vec2 kNameField{270, -108};
constexpr const char* kOwnName = "Mina";
// From the pier, where the lesson leaves the student, the ground at the water herb up and to the left of the avatar.
constexpr Vec2 kToTheHerb{-113, 100};
// What the quest asks for: ミズハ草.
constexpr int kHerb = 10710001;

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
// A hand that walked and saw no lesson come walks on after this long.
constexpr double kWalkAgainSeconds = 3;
// A tap on the ground, and the action button coming up where the avatar stops.
constexpr double kReachSeconds = 30;
constexpr double kGatherSeconds = 5;
// The pad: pressed below the avatar and held a moment once the finger has moved.
constexpr Vec2 kPad{0, -150};

void Pause(double seconds) {
    Hands::WaitFor([] { return false; }, seconds);
}

void Walk(Hands& hands, Vec2 by, double holdSeconds) {
    hands.Drag(hands.At(kPad), hands.At(kPad + by), 0.5, holdSeconds);
}

// The way to a lesson in the field: a push on the pad, held that long, and again while the field shows and no lesson
// has come, as a person walks on up a path until something happens.
struct Towards {
    Vec2 by;
    double holdSeconds = 0;
};

// Reads a lesson's window to its last page and closes it; walking towards it first, if it lies somewhere in the field.
void Lesson(Hands& hands, const std::string& name, double seconds = kLessonSeconds,
            std::optional<Towards> towards = std::nullopt) {
    hands.Note("lesson " + name);
    std::optional<std::chrono::steady_clock::time_point> walked;
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            const Bitmap shot = hands.Shot();
            if (hands.Sees(shot, kLessonOK)) return true;
            if (hands.Sees(shot, kNextPage)) {
                hands.Tap(kNextPage);
                Pause(1);
            } else if (towards && hands.Sees(shot, kGate) &&
                       (!walked || std::chrono::steady_clock::now() - *walked >
                                       std::chrono::duration<double>(kWalkAgainSeconds))) {
                Walk(hands, towards->by, towards->holdSeconds);
                walked = std::chrono::steady_clock::now();
            }
            return false;
        },
        seconds))
        << "no lesson " << name << "\n"
        << hands.Log();
    // The window has come in, and the hand reads it once it stands still: its catch phrase pops up over the text a
    // moment after the window, and on a busy machine that can take longer than the window did. The next lesson may
    // take its place at once: its title or its text differs from the page that was read.
    const Hands::Box title = hands.At(kLessonTitle, {360, 40});
    const Hands::Box text = hands.At(kLessonText, {345, 160});
    Bitmap read = hands.Shot();
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            Pause(kSettleSeconds);
            const Bitmap shot = hands.Shot();
            const bool still = Hands::Difference(read, title, shot, title) < kStill &&
                               Hands::Difference(read, text, shot, text) < kStill;
            read = shot;
            return still && hands.Sees(shot, kLessonOK);
        },
        kGoneSeconds))
        << "the lesson " << name << " did not come to rest\n"
        << hands.Log();
    hands.Tap(kLessonOK);
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            const Bitmap shot = hands.Shot();
            return !hands.Sees(shot, kLessonOK) || Hands::Difference(read, title, shot, title) > kOtherTitle ||
                   Hands::Difference(read, text, shot, text) > kOtherText;
        },
        kGoneSeconds))
        << "the lesson " << name << " stayed\n"
        << hands.Log();
    hands.Keep(read, "lesson " + name);
}

void TapWhenSeen(Hands& hands, const Hands::Sight& sight, Vec2 at, double seconds = kScreenSeconds) {
    hands.Note("waits for " + sight.picture);
    ASSERT_TRUE(hands.WaitToSee(sight, seconds)) << sight.picture << " never showed\n" << hands.Log();
    Pause(1);
    hands.Tap(hands.At(at, sight.side));
}

void Enrol(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(first_day::ThroughTheTitle(hands));
    // Ctrl+A selects the proposed name, and the one typed takes its place.
    Pause(1);
    hands.Tap(hands.At(kNameField));
    Pause(kBetweenTaps);
    hands.Key("ctrl+a");
    hands.Type(kOwnName);
    Pause(kBetweenTaps);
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
    sandbox::Store store(hands.SandboxFolder() / "accounts.sqlite");
    const std::vector<int64_t> users = store.UserIds();
    const Ref<sandbox::Account> account = users.size() == 1 ? store.LoadAccount(users[0]) : nullptr;
    ASSERT_TRUE(account) << hands.Log();
    EXPECT_EQ(std::string(account->user.NA), kOwnName) << "the name typed over the selected one";
}

// Up the practice wood's path by the pad, its lessons as they come, and its two battles.
void PracticeWood(Hands& hands) {
    const Towards up{{0, 250}, 2.5};
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "walking", kLessonInBattleSeconds));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "gathering", kLessonSeconds, up));
    // To the glowing point east of the path, and the action button there.
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the action button", kLessonSeconds, Towards{{200, 150}, 1.5}));
    // The lesson points at the button a moment after its window has gone, and takes no touch before: the hand waits
    // for the arrow as a person does.
    Pause(kBetweenTaps);
    hands.Tap(hands.At(kActionButton, Side::BottomRight));
    Pause(kGatherSeconds);
    // Back from where the point first offered its action to the path, and up it, in line with the first jelly.
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "more gathering", kLessonSeconds, Towards{{-150, 250}, 1.5}));
    for (const char* name : {"the rucksack", "enemies", "battles"})
        ASSERT_NO_FATAL_FAILURE(Lesson(hands, name, kLessonSeconds, up));
    // The lesson stops the student a step short of the jelly, and an arrow over it shows the way.
    Pause(kBetweenTaps);
    hands.Keep(hands.Shot(), "the way to the first jelly");
    // Into the jelly, whose battle brings the next lesson.
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "aiming", kLessonInBattleSeconds, up));
    ASSERT_TRUE(hands.WaitToSee(kVictoryEnd, kBattleSeconds)) << "the first battle did not end\n" << hands.Log();
    hands.Tap(kVictoryEnd);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "another jelly"));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "alone", kLessonSeconds, up));
    // The second jelly stands beside the path, up and to the right of where the lesson stops the student.
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the enemy strikes", kLessonInBattleSeconds, Towards{{180, 180}, 2.5}));
    for (const char* name : {"items", "bombs", "the rescue", "healing"})
        ASSERT_NO_FATAL_FAILURE(Lesson(hands, name, kLessonInBattleSeconds));
    // The teacher's skill glows under its arrow.
    TapWhenSeen(hands, kHeal, kHeal.centre);
    for (const char* name : {"a full gauge", "a glowing skill", "the victory"})
        ASSERT_NO_FATAL_FAILURE(Lesson(hands, name, kLessonInBattleSeconds));
    ASSERT_TRUE(hands.WaitToSee(kVictoryEnd, kBattleSeconds)) << "the second battle did not end\n" << hands.Log();
    // The jelly's drop, held as a person asks for an item's details, shows them, and the back key puts them away.
    Pause(kBetweenTaps);
    hands.Hold(hands.At(kDrop), 1);
    ASSERT_TRUE(hands.WaitToSee(kDropDetails, kScreenSeconds)) << "holding the drop showed nothing\n" << hands.Log();
    hands.Keep(hands.Shot(), "the drop's details");
    Pause(kBetweenTaps);
    hands.Key("Escape");
    ASSERT_TRUE(hands.WaitToSee(kVictoryEnd, kScreenSeconds)) << "the details stayed\n" << hands.Log();
    hands.Tap(kVictoryEnd);
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "back to the academy"));
}

// The academy's lessons, each on its own screen under its arrow, up to the first main quest taken.
void AcademyLessons(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "welcome back", kLessonInBattleSeconds));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "alchemy"));
    // Each lesson of the menu has the student open it, and the alchemy lesson its alchemy too.
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kMenu, kMenu.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kGachaMenu, kAlchemyTile));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kSynthesis, {-267, -62}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kMaterial, {0, -80}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kSalve, {-440, 80}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kRun, kRun.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kSynthesisDone, kSynthesisDone.centre));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the made item"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kBack, kBack.centre));
    Pause(kBetweenTaps);
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kBack, kBack.centre));
    // The gacha's window says on its second page where the free pull waits.
    for (const char* name : {"quality", "the gacha and its free pull"}) ASSERT_NO_FATAL_FAILURE(Lesson(hands, name));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kMenu, kMenu.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kGachaMenu, {246, -37}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kFreePull, {216, -82}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kReceive, kReceive.centre, kBattleSeconds));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the pull used up"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kBack, kBack.centre));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "quests"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kMenu, kMenu.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kQuestMenu, {246, 93}));
    // The errand on the request tab, and then the first main quest on the story tab.
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the request tab"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kRequestTab, kRequestTab.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kOrder, kOrder.centre));
    ASSERT_NO_FATAL_FAILURE(Lesson(hands, "the story tab"));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kStoryTab, kStoryTab.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kOrder, kOrder.centre));
}

// How many items of that kind the sandbox's books hold in the player's rucksack.
int InTheRucksack(const Hands& hands, int item) {
    sandbox::Store store(hands.SandboxFolder() / "accounts.sqlite");
    const std::vector<int64_t> users = store.UserIds();
    const Ref<sandbox::Account> account = users.size() == 1 ? store.LoadAccount(users[0]) : nullptr;
    if (!account) return -1;
    return account->inventory.RCK.FindAll([item](const Ref<InventoryInfo>& held) { return held && held->DF == item; })
        .Count();
}

// Taps the ground that far from the avatar, and again now and then, until the action button offers `action` where it
// stopped, and still does a moment later (one that walks past a point sees the button come and go); then presses it,
// and the sandbox books one more `item` in the rucksack.
void GatherAt(Hands& hands, Vec2 ground, const Hands::Sight& action, int item, const std::string& name) {
    hands.Note("walks to gather " + name);
    const int held = InTheRucksack(hands, item);
    ASSERT_GE(held, 0) << "no player in the books\n" << hands.Log();
    std::optional<std::chrono::steady_clock::time_point> tapped;
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(action)) {
                Pause(1);
                if (hands.Sees(action)) return true;
            }
            if (!tapped || std::chrono::steady_clock::now() - *tapped >
                               std::chrono::duration<double>(kWalkAgainSeconds + kGatherSeconds)) {
                hands.Tap(hands.At(ground));
                tapped = std::chrono::steady_clock::now();
            }
            return false;
        },
        kReachSeconds))
        << "no " << action.picture << " at the " << name << "\n"
        << hands.Log();
    hands.Keep(hands.Shot(), "at the " + name);
    hands.Tap(action);
    ASSERT_TRUE(Hands::WaitFor([&] { return InTheRucksack(hands, item) > held; }, kGatherSeconds))
        << "the " << name << " did not reach the rucksack\n"
        << hands.Log();
    Pause(kGatherSeconds);
    ASSERT_FALSE(hands.Sees(action)) << "the " << name << " still offers itself\n" << hands.Log();
}

// The first main quest, 採取実習: the water herb picked by the pier, where the quest lesson has left the student, home
// by the gate map and handed in at the board.
void FirstQuest(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(first_day::WalkByTapsToo(hands));
    ASSERT_NO_FATAL_FAILURE(GatherAt(hands, kToTheHerb, kPickAction, kHerb, "water herb"));
    // No battle has come on the way: the gate takes the player home.
    ASSERT_FALSE(first_day::SeesFlee(hands, hands.Shot())) << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kToAcademy, {kGate}, kScreenSeconds)) << "no way home\n" << hands.Log();
    // The question, and then the day's first return home brings the login bonus's talk, which a skip ends.
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kToAcademy, kSkip, first_day::kCloseMissions, first_day::kCloseNews},
                               kToPrologueSeconds))
        << "not at home\n"
        << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kQuestMenu, {kMenu}, kScreenSeconds)) << hands.Log();
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kQuestMenu, {246, 93}));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kDeliver, kDeliver.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kDecide, kDecide.centre));
    ASSERT_NO_FATAL_FAILURE(TapWhenSeen(hands, kDeliverYes, kDeliverYes.centre));
    ASSERT_TRUE(hands.WaitToSee(kQuestClear, kScreenSeconds)) << "the quest was not cleared\n" << hands.Log();
    hands.Keep(hands.Shot(), "quest clear");
    Pause(1);
    hands.Tap(hands.At(kClearOK));
    ASSERT_TRUE(Hands::WaitFor([&] { return !hands.Sees(kQuestClear); }, kGoneSeconds)) << hands.Log();
}

}  // namespace

TEST(HandsFirstQuestTest, ANewPlayerLearnsTheWoodAndTheAcademyAndHandsInTheFirstRequest) {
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
    ASSERT_NO_FATAL_FAILURE(FirstQuest(hands));
    EXPECT_TRUE(hands.IsRunning()) << hands.Log();
    EXPECT_EQ(hands.Log().find("[fault]"), std::string::npos) << hands.Log();
}
