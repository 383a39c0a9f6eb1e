/*
 * Projects a point onto the anchored line and derives both distances from that projection.
 */
#include "game/core/util/local_line.h"

#include <cmath>

Vec3 LocalLine::GetNearestPointOnLine(Handle<SceneObject> root, Vec3 p, bool isSegment) const {
    const Vec3 origin = root ? root->Position() : Vec3(0);
    const Vec3 a = v1 + origin;
    const Vec3 b = v2 + origin;
    const Vec3 direction = b - a;
    const float squaredLength = glm::dot(direction, direction);
    // Both ends coincide, and the division below would be by zero.
    if (squaredLength == 0) return a;

    float t = glm::dot(direction, p - a) / squaredLength;
    // t runs from 0 at a to 1 at b. With the default ends and p at x = 3, t is -1; clamping to 0
    // returns a.
    if (isSegment) t = Math::Clamp01(t);
    return b * t + a * (1 - t);
}

float LocalLine::Distance(Handle<SceneObject> root, Vec3 p, bool isSegment) const {
    return std::sqrt(SqrDistance(root, p, isSegment));
}

float LocalLine::SqrDistance(Handle<SceneObject> root, Vec3 p, bool isSegment) const {
    const Vec3 offset = p - GetNearestPointOnLine(root, p, isSegment);
    return glm::dot(offset, offset);
}
