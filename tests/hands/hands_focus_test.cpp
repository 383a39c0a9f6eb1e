// The keyboard after the window was hidden, as a minimise does, and shown again, on a display with no window manager:
// the game's window has the keys back, and the back key closes what it closed before.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "first_day.h"
#include "support/hands.h"

namespace {

using namespace first_day;

// 利用規約を読む on the terms, and the heading of the text it opens.
const Hands::Sight kReadTerms{"read_terms", {0, -18}};
const Hands::Sight kTermsHeading{"terms_heading", {-398, 200}};

constexpr double kOpenSeconds = 10;
// Long past the moment the window lost the keys as it went.
constexpr auto kHidden = std::chrono::seconds(5);

void OpenTheTerms(Hands& hands) {
    ASSERT_TRUE(hands.TapUntil(kTermsHeading, {kReadTerms}, kOpenSeconds)) << hands.Log();
}

bool ClosedByTheBackKey(Hands& hands) {
    hands.Key("Escape");
    return Hands::WaitFor([&] { return !hands.Sees(kTermsHeading) && hands.Sees(kAgree); }, kOpenSeconds);
}

}  // namespace

TEST(HandsFocusTest, AWindowShownAgainHasTheKeyboard) {
    HANDS_OR_SKIP();
    Hands hands;
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    ASSERT_NO_FATAL_FAILURE(OpenTheTerms(hands));
    ASSERT_TRUE(ClosedByTheBackKey(hands)) << "the back key closed nothing before the window was hidden\n"
                                           << hands.Log();

    ASSERT_NO_FATAL_FAILURE(OpenTheTerms(hands));
    hands.Hide(true);
    std::this_thread::sleep_for(kHidden);
    hands.Hide(false);
    ASSERT_TRUE(hands.WaitToSee(kTermsHeading, kOpenSeconds)) << hands.Log();
    const bool closed = ClosedByTheBackKey(hands);
    hands.Keep(hands.Shot(), "after_back_key");
    EXPECT_TRUE(closed) << "the window shown again does not have the keys\n" << hands.Log();
}
