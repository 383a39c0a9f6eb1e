// A game left alone in its window: what stands still is not drawn again, and the process sleeps between frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "first_day.h"
#include "support/hands.h"

namespace {

using first_day::kAgree;
using first_day::kAutoGathering;
using first_day::kCloseMissions;
using first_day::kCloseNews;
using first_day::kMenu;
using first_day::kSkip;
using first_day::kStartSeconds;
using first_day::kToFieldSeconds;
using first_day::kToHomeSeconds;
using first_day::kToTheField;
using first_day::kYes;

const Hands::Sight kOptions{"options", {213, -97}};
const Hands::Sight kLowResolution{"resolution_low", {-75, -181}};
const Hands::Sight kLowResolutionChosen{"resolution_low_chosen", {-75, -181}};

// What is measured once a screen has settled.
constexpr double kSettleSeconds = 3;
constexpr double kIdleSeconds = 10;
// Of one core, for the whole process. The aim is a quarter. The share depends on the machine's load, as the busier it
// is the less the game gets: this bound fails a game that spins or, on a machine that is not busy, draws the whole
// lakeside each frame.
constexpr double kMostShare = 120;
// A lowered screen draws less than a full one. It was drawn whole each frame: 72-82% of a core against about 16%.
constexpr double kMostLowToMiddle = 2;
constexpr double kLowAllowance = 10;

double LoadAverage() {
    double load = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = 0;
        std::fclose(file);
    }
    return load;
}

// The share of one core that the game's process used while nothing was touched.
double IdleShare(Hands& hands, const std::string& where) {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const double before = hands.GameProcessorSeconds();
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double share = 100 * (hands.GameProcessorSeconds() - before) / elapsed;
    std::printf("left alone %s: %.1f%% of a core over %.0f s, at a load of %.1f\n", where.c_str(), share, elapsed,
                LoadAverage());
    hands.Note("left alone " + where + ": " + std::to_string(share) + "% of a core");
    hands.Keep(hands.Shot(), "idle_" + where);
    return share;
}

}  // namespace

// A new player leaves the game alone on the terms, at the academy once the first day's windows are closed, and on the
// lakeside, there again at the options' lowest resolution.
TEST(HandsIdleTest, AGameLeftAloneSleeps) {
    HANDS_OR_SKIP();
    Hands hands({.sandboxArguments = {"--tutorials", "all"}});
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    EXPECT_LE(IdleShare(hands, "terms"), kMostShare);
    ASSERT_NO_FATAL_FAILURE(first_day::AgreeAndEnrol(hands));
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds)) << hands.Log();
    EXPECT_LE(IdleShare(hands, "academy"), kMostShare);
    hands.Tap(kToTheField);
    ASSERT_TRUE(hands.WaitToSee(kAutoGathering, kToFieldSeconds)) << hands.Log();
    const double middle = IdleShare(hands, "lakeside");
    EXPECT_LE(middle, kMostShare);

    // The options' lowest resolution, and the lakeside left alone again.
    ASSERT_TRUE(hands.TapUntil(kOptions, {kMenu}, kToFieldSeconds)) << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kLowResolution, {kOptions}, kToFieldSeconds)) << hands.Log();
    ASSERT_TRUE(hands.TapUntil(kLowResolutionChosen, {kLowResolution}, kToFieldSeconds)) << hands.Log();
    hands.Key("Escape");
    hands.Key("Escape");
    ASSERT_TRUE(hands.WaitToSee(kAutoGathering, kToFieldSeconds)) << hands.Log();
    EXPECT_LE(IdleShare(hands, "lakeside_low"), middle * kMostLowToMiddle + kLowAllowance);
    ASSERT_TRUE(hands.IsRunning()) << hands.Log();
}
