// A box around an object that rays can hit. It is also what takes or blocks a touch: the touches test the boxes
// themselves, against the cameras' event masks, while Physics finds them with the other colliders.
#pragma once

#include <limits>
#include <optional>

#include "engine/physics/collider.h"
#include "engine/render/ray.h"

class BoxCollider;

struct RayHit {
    Handle<BoxCollider> collider;
    float distance = 0;
    Vec3 point{0};
};

class BoxCollider : public Collider {
public:
    static constexpr float kEndless = std::numeric_limits<float>::infinity();

    // Against the enabled colliders on active objects of those layers, nearest first.
    static List<RayHit> RaycastAll(const Ray& ray, float maxDistance = kEndless, int layerMask = kAllLayers);
    static std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = kEndless, int layerMask = kAllLayers);

    // Where the ray enters this box. A ray that starts inside it misses. A box without depth can be hit, also
    // under a zero z scale; one scaled to a line or a point cannot.
    std::optional<float> Intersect(const Ray& ray) const;

    // In the object's own space, about `center`.
    Vec3 size{1};

    Shape Describe() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
