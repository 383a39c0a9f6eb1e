#include "first_day.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace first_day {

namespace {

constexpr double kBetweenTitleTaps = 1;
// The round map's middle, where the player's mark stands, and the radius inside its rim.
constexpr Vec2 kRadarCentre{475, 108};
constexpr float kRadarRadius = 64;
// An enemy's mark is a red triangle about a dozen pixels wide.
constexpr int kMarkPixels = 12;

bool IsEnemyRed(const Pixel& pixel) {
    return pixel.r > 170 && pixel.g < 120 && pixel.b < 100;
}

}  // namespace

void AgreeAndEnrol(Hands& hands) {
    ASSERT_TRUE(hands.WaitToSee(kAgree, kStartSeconds)) << hands.Log();
    hands.Tap(kAgree);
    const Hands::Point title = hands.At({0, -180});
    ASSERT_TRUE(Hands::WaitFor(
        [&] {
            if (hands.Sees(kEnrol)) return true;
            hands.Tap(title);
            Hands::WaitFor([] { return false; }, kBetweenTitleTaps);
            return false;
        },
        kStartSeconds))
        << hands.Log();
    hands.Tap(kEnrol);
}

void IntoTheField(Hands& hands) {
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds)) << hands.Log();
    hands.Tap(kToTheField);
    ASSERT_TRUE(hands.WaitToSee(kAutoGathering, kToFieldSeconds)) << hands.Log();
}

std::optional<Vec2> NearestEnemyOnTheRadar(const Hands& hands, const Bitmap& shot) {
    if (shot.IsEmpty()) return std::nullopt;
    const Hands::Box box = hands.At(kRadarCentre, {2 * kRadarRadius, 2 * kRadarRadius}, Side::TopRight);
    const double pixelsPerUnit = double(box.width) / (2 * kRadarRadius);
    const Hands::Point middle = Hands::Middle(box);
    // Red pixels in the rim, gathered into marks.
    struct Mark {
        double x = 0, y = 0;
        int count = 0;
    };
    std::vector<Mark> marks;
    const double reach = kMarkPixels * pixelsPerUnit;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, shot.height); ++y) {
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, shot.width); ++x) {
            if (std::hypot(x - middle.x, y - middle.y) > box.width / 2.0 || !IsEnemyRed(shot.At(x, y))) continue;
            auto mark = std::ranges::find_if(
                marks, [&](const Mark& m) { return std::hypot(m.x / m.count - x, m.y / m.count - y) < reach; });
            if (mark == marks.end()) mark = marks.insert(marks.end(), Mark{});
            mark->x += x, mark->y += y, ++mark->count;
        }
    }
    std::optional<Vec2> nearest;
    for (const Mark& mark : marks) {
        if (mark.count < 4) continue;
        const Vec2 offset(float((mark.x / mark.count - middle.x) / pixelsPerUnit),
                          float((middle.y - mark.y / mark.count) / pixelsPerUnit));
        if (!nearest || glm::length(offset) < glm::length(*nearest)) nearest = offset;
    }
    return nearest;
}

}  // namespace first_day
