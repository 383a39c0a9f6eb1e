/*
 * Takes world points through the screen of one view onto the plane of another, and boxes a model
 * by doing so for each of its points.
 */
#include "engine/render/overlay.h"

#include <limits>

Vec3 Overlay::operator()(Vec3 world) const {
    Vec3 point = over.ScreenToWorld(seen.WorldToScreen(world));
    point.z = 0;
    return point;
}

Rect Overlay::Bounds(std::span<const Vec3> points, const Mat4& toWorld, const Mat4& toLocal) const {
    // The extremes start the wrong way round so that the first point sets both.
    Vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (const Vec3& point : points) {
        const Vec2 local(toLocal * Vec4((*this)(Vec3(toWorld * Vec4(point, 1))), 1));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    return Rect::FromCorners(min, max);
}
