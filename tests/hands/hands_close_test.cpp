// A person closes the game's window with the close button of its frame: the window manager sends the game a close
// request, and the game ends at once, at the academy and in the field, and in the field after its window was hidden for
// a minute, as the README promises ("Close it to quit"). The sandbox's players have done every lesson, so that no
// lesson stands between the first day and the field.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

// A game that is closed saves its preferences and says goodbye to the room: a few seconds on a busy machine.
constexpr double kEndSeconds = 15;

Hands::Options Taught() {
    Hands::Options options;
    options.sandboxArguments = {"--tutorials", "all"};
    return options;
}

void CloseAndSeeItEnd(Hands& hands) {
    ASSERT_TRUE(hands.AskToClose()) << "the close request could not be sent";
    EXPECT_TRUE(Hands::WaitFor([&] { return !hands.IsRunning(); }, kEndSeconds))
        << "the game went on after its window was asked to close\n"
        << hands.Log();
    EXPECT_EQ(hands.ExitStatus(), 0) << hands.Log();
}

}  // namespace

TEST(HandsCloseTest, AGameAskedToCloseAtTheAcademyEnds) {
    HANDS_OR_SKIP();
    Hands hands(Taught());
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds, true))
        << hands.Log();
    CloseAndSeeItEnd(hands);
}

TEST(HandsCloseTest, AGameAskedToCloseInTheFieldEnds) {
    HANDS_OR_SKIP();
    Hands hands(Taught());
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_NO_FATAL_FAILURE(IntoTheField(hands));
    CloseAndSeeItEnd(hands);
}

// Hidden for a minute, as a minimise does, then shown and taken to the front again: the close that follows ends it.
TEST(HandsCloseTest, AGameHiddenAMinuteInTheFieldEndsWhenAskedToClose) {
    HANDS_OR_SKIP();
    Hands hands(Taught());
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_NO_FATAL_FAILURE(IntoTheField(hands));
    hands.Hide(true);
    std::this_thread::sleep_for(std::chrono::minutes(1));
    hands.Hide(false);
    hands.Focus();
    ASSERT_TRUE(hands.WaitToSee(kAutoGathering, kToFieldSeconds)) << hands.Log();
    CloseAndSeeItEnd(hands);
}
