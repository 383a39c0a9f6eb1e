// Where a widget lies on the screen, to tell whether two of them cover each other.
#pragma once

#include <limits>

#include "engine/base/math.h"
#include "engine/widgets/ui_rect.h"

struct Box {
    Vec2 min;
    Vec2 max;
    bool Overlaps(const Box& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    bool Contains(const Box& other) const {
        return min.x <= other.min.x && other.max.x <= max.x && min.y <= other.min.y && other.max.y <= max.y;
    }
};

// In world units, around the corners of its rectangle.
inline Box BoxOf(const UiRect& widget) {
    Box box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (const Vec3& corner : widget.WorldCorners()) {
        box.min = glm::min(box.min, Vec2(corner));
        box.max = glm::max(box.max, Vec2(corner));
    }
    return box;
}
