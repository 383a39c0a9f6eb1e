/*
 * Turns linear progress from 0 to 1 into eased progress, with both ends pinned so that a curve
 * meets its keys exactly.
 */
#include "engine/animation/easing.h"

namespace {

// Rises from 0 to a peak of about 1.1 near t = 0.58 and settles back to 1.
float Back(float t) {
    constexpr float kOvershoot = 1.70158f;
    const float left = t - 1;
    return 1 + left * left * ((kOvershoot + 1) * left + kOvershoot);
}

// A fall and three ever lower hops, each a piece of the same parabola.
float Bounce(float t) {
    constexpr float kSpan = 2.75f;
    const float x = t * kSpan;
    // A hop is 1 at both edges; the first dips to 1 - 0.25 = 0.75 at x = 1.5.
    const auto hop = [x](float top, float halfWidth) { return 1 - halfWidth * halfWidth + (x - top) * (x - top); };
    return x < 1 ? x * x : x < 2 ? hop(1.5f, 0.5f) : x < 2.5f ? hop(2.25f, 0.25f) : hop(2.625f, 0.125f);
}

}  // namespace

float Eased(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return t * (2 - t);
        case Ease::InOut: return t * t * (3 - 2 * t);
        case Ease::Back: return Back(t);
        case Ease::Bounce: return Bounce(t);
        case Ease::Step: return 0;
    }
    return t;
}
