/*
 * Pins the shared generator's raw output for one seed, and the integers that a separately seeded
 * source yields between given bounds.
 */
#include "engine/base/random.h"

#include <gmock/gmock.h>

#include <climits>
#include <set>

TEST(Random, ASeedFixesTheSequence) {
    Random::Seed(1234567);
    EXPECT_EQ(Random::Source().Bits(), 6457827717110365317u);
    EXPECT_EQ(Random::Source().Bits(), 3203168211198807973u);
}

TEST(Random, IntegersExcludeTheSecondBound) {
    RandomSource source(1);
    const auto drawn = [&](int min, int max) {
        std::set<int> values;
        for (int i = 0; i < 200; ++i) values.insert(source.Range(min, max));
        return values;
    };
    EXPECT_THAT(drawn(-1, 2), testing::ElementsAre(-1, 0, 1));
    // With the bounds reversed, the first is still included and the second left out.
    EXPECT_THAT(drawn(3, 1), testing::ElementsAre(2, 3));
    EXPECT_THAT(drawn(5, 5), testing::ElementsAre(5));
    // INT_MAX - INT_MIN does not fit an int.
    EXPECT_EQ(drawn(INT_MIN, INT_MAX).size(), 200u);
}
