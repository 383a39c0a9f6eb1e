// A box around an object that rays can hit. It is also what takes or blocks a touch.
#pragma once

#include <limits>
#include <optional>

#include "engine/render/ray.h"
#include "engine/scene/component.h"

class BoxCollider;

struct RayHit {
    Handle<BoxCollider> collider;
    float distance = 0;
    Vec3 point{0};
};

class BoxCollider : public Component {
public:
    static constexpr float kEndless = std::numeric_limits<float>::infinity();

    // Against the enabled colliders on active objects of those layers, nearest first.
    static List<RayHit> RaycastAll(const Ray& ray, float maxDistance = kEndless, int layerMask = kAllLayers);
    static std::optional<RayHit> Raycast(const Ray& ray, float maxDistance = kEndless, int layerMask = kAllLayers);

    // Where the ray enters this box. A ray that starts inside it misses. A box without depth can be hit, also
    // under a zero z scale; one scaled to a line or a point cannot.
    std::optional<float> Intersect(const Ray& ray) const;

    // In the object's own space.
    Vec3 center{0};
    Vec3 size{1};

protected:
    void OnEnable() override;
    void OnDisable() override;
};
