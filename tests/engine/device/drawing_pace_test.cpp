#include "engine/device/drawing_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kFrame = 1 / 30.0;

// Which of the frames, a thirtieth of a second apart from `start`, draw: 'x' for one that does. Each frame costs the
// process `logic` seconds of processor, and each that draws `drawing` more.
std::string Drawn(DrawingPace& pace, double start, float share, int frames = 8, double drawing = 0, double logic = 0) {
    static double processor = 0;
    std::string drawn;
    for (int frame = 0; frame < frames; ++frame) {
        const bool draws = pace.ShouldDraw(start + frame * kFrame, share, processor);
        processor += logic + (draws ? drawing : 0);
        drawn += draws ? 'x' : '.';
    }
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

// Left alone, a picture that costs more to draw than a fifth of a core allows at half the rate is drawn less often,
// down to one frame in four; a touch brings back every frame whatever it costs.
TEST(DrawingPace, ACostlyPictureLeftAloneKeepsWithinItsShareOfACore) {
    const double fifth = DrawingPace::kAloneCoreShare;
    // Drawing every other frame takes exactly the share: 2 frames of logic and one drawing in two frames' time.
    const double logic = 0.02 * kFrame;
    const double atTheShare = 2 * kFrame * fifth - 2 * logic;
    struct Case {
        const char* what;
        double drawing;
        const char* drawn;
    };
    for (const Case& test :
         {Case{"cheap", 0.1 * atTheShare, ".x.x.x.x.x.x"}, Case{"just within", 0.99 * atTheShare, ".x.x.x.x.x.x"},
          Case{"two fifths dearer", 1.4 * atTheShare, ".x..x..x..x."},
          Case{"dearer than any rate allows", 10 * atTheShare, "...x...x...x"}}) {
        DrawingPace pace;
        pace.Touched(20);
        Drawn(pace, 20, 0.1f, 90, test.drawing, logic);
        EXPECT_EQ(Drawn(pace, 23 + kFrame, 0.1f, 12, test.drawing, logic), test.drawn) << test.what;
        pace.Touched(24);
        EXPECT_EQ(Drawn(pace, 24, 0.1f, 4, test.drawing, logic), "xxxx") << test.what << ", touched";
    }
}
