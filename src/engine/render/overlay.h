// Where the points of a world that one camera shows lie on the plane of another camera that draws over the same place
// of the screen, as a HUD's widgets stand over the models they name.
#pragma once

#include <span>

#include "engine/base/math.h"
#include "engine/render/camera.h"

struct Overlay {
    Camera::View seen, over;

    // On the plane of `over`, at a depth of 0.
    Vec3 operator()(Vec3 world) const;
    // The box round a model's points, placed in the world by `toWorld`, in the space that `toLocal` takes the plane to.
    // A model has thousands of points, so the loop over them runs here, at the engine's speed.
    Rect Bounds(std::span<const Vec3> points, const Mat4& toWorld, const Mat4& toLocal) const;
};
