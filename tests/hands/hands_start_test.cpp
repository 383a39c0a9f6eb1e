// Starting the game for a test of real input.
#include <gmock/gmock.h>

#include <chrono>

#include "support/hands.h"

// A game that ends before its window opens, here ./run that refuses its options, fails the start at once and with what
// it said, rather than after the minutes that a first build may take.
TEST(HandsStartTest, AGameThatEndsBeforeItsWindowOpensFailsTheStartAtOnce) {
    HANDS_OR_SKIP();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THAT([] { Hands hands({.run = {"--no-such-option"}}); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::AllOf(testing::HasSubstr("did not open on :"), testing::HasSubstr("and the game ended"),
                                   testing::HasSubstr("unknown option --no-such-option"))));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}
