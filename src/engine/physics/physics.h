// Rays and overlap tests against every enabled collider on an active object: boxes, spheres, capsules and meshes.
//
//   if (const auto hit = Physics::Raycast({from, -Math::kUp}, Physics::kEndless, LayerBit(20))) Stand(hit->point);
#pragma once

#include <limits>
#include <optional>

#include "engine/base/list.h"
#include "engine/render/ray.h"
#include "engine/scene/component.h"

class Collider;

struct RaycastHit {
    Handle<Collider> collider;
    Vec3 point{0};
    Vec3 normal{0};  // of the surface that was hit, of length 1
    float distance = 0;
};

// Whether a query finds triggers too.
enum class QueryTriggers { Collide, Ignore };

namespace Physics {

inline constexpr float kEndless = std::numeric_limits<float>::infinity();

// The nearest hit within maxDistance. A ray that starts inside a solid shape does not hit that shape.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kEndless, int layerMask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide);
// Every collider the ray crosses, nearest first.
List<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kEndless, int layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Collide);
// The colliders that touch or lie inside the sphere, in no particular order.
List<Handle<Collider>> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);

// Brings the bodies forward by one fixed step and reports the triggers. The frame does this after the components'
// fixed steps; tests may call it by hand.
void Step();

}  // namespace Physics
