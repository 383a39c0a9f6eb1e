// A person who resizes the window while playing, in the field and in a battle: the picture follows at once, whole, and
// the game goes on. Closed and started again, the window comes back at the size it had.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

// The picture follows the window at once: a few frames, and the time a shot takes. At a load of 90 on 15 cores that
// took up to 4.5 s, in 20 runs.
constexpr double kFollowSeconds = 8;
constexpr double kOpenSeconds = 5;
// A game that is closed saves its preferences and says goodbye to the room: a few seconds on a busy machine.
constexpr double kEndSeconds = 15;
// How soon a touch starts a battle is the encounter test's to hold.
constexpr double kTouchToBattleSeconds = 10;
// A battle lasts some ten seconds; on a busy machine it can end before the first resize's picture shows, and then the
// player resizes in the next battle.
constexpr int kBattles = 3;

// From a first start to the field, as a new player whose tutorials are done, with three resizes on the terms.
void WalkIntoTheField(Hands& hands) {
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    // A still screen keeps its picture and shows only what changed, until the window's size changes.
    for (const auto [width, height] : {std::pair{1000, 720}, std::pair{900, 560}, std::pair{1136, 640}}) {
        ASSERT_TRUE(hands.Resize(width, height));
        const auto resized = std::chrono::steady_clock::now();
        const bool followed = hands.WaitToSee(kAgree, kFollowSeconds);
        std::printf("the terms followed %d×%d in %.2f s\n", width, height,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - resized).count());
        hands.Keep(hands.Shot(), "terms_" + std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(followed) << width << "×" << height << ": 同意する is not whole where it belongs\n" << hands.Log();
    }
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_NO_FATAL_FAILURE(IntoTheField(hands));
}

// The HUD's corners whole where the kit holds them for the window's new size, and メニュー opening the menu, which the
// back key closes again.
void ExpectTheHudWholeAndWorking(Hands& hands, const std::string& name) {
    const auto whole = [&] {
        const Bitmap shot = hands.Shot();
        return hands.Sees(shot, kMenu) && hands.Sees(shot, kGate) && hands.Sees(shot, kAlchemy);
    };
    const auto resized = std::chrono::steady_clock::now();
    const bool followed = Hands::WaitFor(whole, kFollowSeconds);
    std::printf("the field followed %s in %.2f s\n", name.c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - resized).count());
    hands.Keep(hands.Shot(), name);
    ASSERT_TRUE(followed) << name << ": the HUD's buttons are not whole where they belong\n" << hands.Log();
    hands.Tap(kMenu);
    const bool opened = hands.WaitToSee(kMenuWindow, kOpenSeconds);
    hands.Keep(hands.Shot(), name + "_menu");
    ASSERT_TRUE(opened) << name << ": メニュー opened nothing\n" << hands.Log();
    hands.Key("Escape");
    ASSERT_TRUE(Hands::WaitFor([&] { return !hands.Sees(kMenuWindow) && hands.Sees(kMenu); }, kOpenSeconds))
        << name << ": the back key left the menu open\n"
        << hands.Log();
}

// Three resizes in a battle, which plays on by itself: after each, the battle's buttons whole where they belong for the
// new size, or, once the battle has ended, the result's way out. Counts in `inBattle` the sizes that showed the battle.
void ResizeInTheBattle(Hands& hands, const std::string& battleName, int& inBattle) {
    for (const auto [width, height] : {std::pair{1000, 720}, std::pair{1300, 640}, std::pair{1136, 640}}) {
        const std::string name = battleName + "_" + std::to_string(width) + "x" + std::to_string(height);
        ASSERT_TRUE(hands.Resize(width, height)) << name;
        bool battle = false;
        const auto resized = std::chrono::steady_clock::now();
        const bool followed = Hands::WaitFor(
            [&] {
                const Bitmap shot = hands.Shot();
                battle = first_day::SeesFlee(hands, shot) && hands.Sees(shot, kTactics);
                return battle || hands.Sees(shot, kEndBattle);
            },
            kFollowSeconds);
        std::printf("the %s followed %s in %.2f s\n", battle ? "battle" : "result", name.c_str(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - resized).count());
        hands.Keep(hands.Shot(), name);
        ASSERT_TRUE(followed) << name << ": neither the battle's buttons nor its result whole where they belong\n"
                              << hands.Log();
        ASSERT_TRUE(hands.IsRunning()) << hands.Log();
        inBattle += battle;
    }
}

}  // namespace

TEST(HandsResizeTest, TheFieldAndABattleFollowThreeResizesEachAndPlayOn) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheField(hands));
    // Wider, taller, and smaller than the design, where the whole interface scales down.
    for (const auto [width, height] : {std::pair{1300, 640}, std::pair{1136, 760}, std::pair{960, 600}}) {
        const std::string name = "field_" + std::to_string(width) + "x" + std::to_string(height);
        ASSERT_TRUE(hands.Resize(width, height)) << name;
        ASSERT_NO_FATAL_FAILURE(ExpectTheHudWholeAndWorking(hands, name));
        ASSERT_TRUE(hands.IsRunning()) << hands.Log();
    }
    ASSERT_NO_FATAL_FAILURE(IntoThePracticeWood(hands));
    int inBattle = 0;
    for (int battle = 1; battle <= kBattles && inBattle == 0; ++battle) {
        const std::string name = "battle" + std::to_string(battle);
        ASSERT_NO_FATAL_FAILURE(WalkIntoAnEnemy(hands, Walk::Pad, {0, 1}, name, kTouchToBattleSeconds));
        ASSERT_NO_FATAL_FAILURE(ResizeInTheBattle(hands, name, inBattle));
        ASSERT_NO_FATAL_FAILURE(FinishTheBattle(hands, name));
        if (inBattle == 0) std::printf("%s had ended before a resize showed it\n", name.c_str());
    }
    ASSERT_GE(inBattle, 1) << "each of " << kBattles << " battles had ended before a resize showed it";
    ASSERT_NO_FATAL_FAILURE(ExpectTheHudWholeAndWorking(hands, "field_after_the_battle"));
    EXPECT_EQ(hands.Log().find("X Error"), std::string::npos) << hands.Log();
}

// Made larger on the terms and closed there, the game opens again at that size, not at the design's.
TEST(HandsResizeTest, TheWindowComesBackAtTheSizeItWasClosedAt) {
    HANDS_OR_SKIP();
    Hands hands;
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    ASSERT_TRUE(hands.Resize(1280, 720));
    ASSERT_TRUE(hands.WaitToSee(kAgree, kFollowSeconds)) << hands.Log();
    ASSERT_TRUE(hands.AskToClose());
    ASSERT_TRUE(Hands::WaitFor([&] { return !hands.IsRunning(); }, kEndSeconds)) << hands.Log();
    ASSERT_EQ(hands.ExitStatus(), 0) << hands.Log();

    hands.StartAgain();
    EXPECT_EQ(hands.WindowSize().x, 1280);
    EXPECT_EQ(hands.WindowSize().y, 720);
    EXPECT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << "the terms are not whole at the size kept\n" << hands.Log();
}
