// LocalLine: a line through two points that are offsets from an anchor's position. The anchor's rotation and scale do
// not count, and it may be empty.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/scene_object.h"

struct LocalLine {
    Vec3 v1{1, 0, 0};
    Vec3 v2{-1, 0, 0};
    FIELDS(v1, v2)

    // `p` and the result are in world space.
    Vec3 GetNearestPointOnLine(Handle<SceneObject> root, Vec3 p, bool isSegment) const;
    float Distance(Handle<SceneObject> root, Vec3 p, bool isSegment) const;
    float SqrDistance(Handle<SceneObject> root, Vec3 p, bool isSegment) const;
};
