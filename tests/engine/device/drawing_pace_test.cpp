#include "engine/device/drawing_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Which of the frames, a thirtieth of a second apart from `start`, draw: 'x' for one that does.
std::string Drawn(DrawingPace& pace, double start, float share, int frames = 8) {
    std::string drawn;
    for (int frame = 0; frame < frames; ++frame) drawn += pace.ShouldDraw(start + frame / 30.0, share) ? 'x' : '.';
    return drawn;
}

}  // namespace

// What moves in a game left alone is drawn every other frame; a touch, or a picture that changes whole, brings back
// every frame at once.
TEST(DrawingPace, AGameLeftAloneDrawsAtHalfTheRate) {
    DrawingPace pace;
    pace.Touched(10);
    EXPECT_EQ(Drawn(pace, 10, 0.1f), "xxxxxxxx") << "just touched";
    EXPECT_EQ(Drawn(pace, 12.5, 0.1f), "xxxxxxxx") << "still within the time of a touch";
    EXPECT_EQ(Drawn(pace, 13.1, 0.1f), ".x.x.x.x");
    EXPECT_EQ(Drawn(pace, 14, DrawingPace::kWholeChangeShare), ".x.x.x.x") << "not yet the whole picture";
    EXPECT_EQ(Drawn(pace, 15, 1), "xxxxxxxx") << "the whole picture changes";
    EXPECT_EQ(Drawn(pace, 16, 0.2f), ".x.x.x.x");
    pace.Touched(16.5);
    EXPECT_EQ(Drawn(pace, 16.5, 0.2f), "xxxxxxxx");
}
