// The practice wood as a new student first sees it, standing at the academy's gate: the clearing's ground runs on to
// the bottom of the screen without an edge, on every shape of screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/screenshot.h"
#include "play/player.h"
#include "play/playground.h"

namespace {

int Brightness(const Pixel& p) {
    return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
}

TEST(PracticeWood, TheGroundAtTheGateRunsOnToTheBottomOfTheScreen) {
    Playground::Options options;
    options.tutorials = "none";
    Playground playground(options);
    Player player(playground);
    player.Do(R"(include steps/to_title.steps
                 tap "TAP TO START"
                 tap "はじめる"
                 tap "はい"
                 scene Academy
                 wait "次へ"
                 tap "次へ"
                 wait "ここは錬金術を学ぶ学院です。分からないことは、わたしが教えますね。"
                 tap NextPage
                 tap TutorialOK
                 scene Field 30
                 wait "画面をなぞると、その向きに歩きます。オプションの操作方法で、タップした場所へ歩くこともできます。"
                 tap TutorialOK
                 seconds 2)");
    for (const auto& [width, height] : {std::pair{1136, 640}, {1024, 768}, {1280, 640}}) {
        player.Do("screen " + std::to_string(width) + " " + std::to_string(height) + "\nseconds 1");
        const Bitmap shot = Screenshot::Take();
        // Up a column of grass to the left of the path and the gate's post, from the bottom of the screen: the ground
        // brightens and darkens only gradually, with no step where one surface ends and another begins.
        const int x = shot.width * 3 / 10;
        int steepest = 0, at = 0;
        for (int y = shot.height - 2; y >= shot.height * 3 / 4; --y) {
            const int step = std::abs(Brightness(shot.At(x, y)) - Brightness(shot.At(x, y + 1)));
            if (step > steepest) steepest = step, at = y;
        }
        EXPECT_LT(steepest, 8) << width << "x" << height << ": a step in the ground's colour at row " << at;
    }
}

}  // namespace
