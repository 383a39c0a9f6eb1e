// Where a lesson's arrow lies and what it points at, by the shape it draws rather than the square around it.
#pragma once

#include <cmath>

#include "engine/scene/scene_object.h"
#include "support/boxes.h"

// Whether the arrow's drawn shape, its head and shaft with their outline, not the square around it, lies over a box:
// an arrow laid aslant has a square that reaches over what it passes by. `picture` is the arrow's picture.
inline bool ArrowCovers(const SceneObject& picture, const Box& box) {
    // In the picture's own units, its tip up: the head from its tip down to its widest, then the shaft.
    constexpr float kTip = 41, kHeadBase = -7, kHeadHalf = 35, kShaftHalf = 18, kTail = -40;
    for (float y = kTail; y <= kTip; y += 2)
        for (float x = -kHeadHalf; x <= kHeadHalf; x += 2) {
            const float half = y >= kHeadBase ? kHeadHalf * (kTip - y) / (kTip - kHeadBase) : kShaftHalf;
            if (std::abs(x) > half) continue;
            const Vec2 point(picture.ToWorld({x, y, 0}));
            if (box.min.x < point.x && point.x < box.max.x && box.min.y < point.y && point.y < box.max.y) return true;
        }
    return false;
}

// The tip of the arrow's picture, in world units.
inline Vec2 ArrowTip(const SceneObject& picture) {
    return Vec2(picture.ToWorld({0, picture.Get<UiRect>()->Height() / 2, 0}));
}
