/*
 * Keeps the enabled boxes in one list and tests rays against them. RaycastAll filters that list by
 * layer, asks each remaining box for its entry distance and sorts the hits; Raycast takes the
 * first of them. Intersect works in the box's own axes, where the box is a range on each axis.
 */
#include "engine/render/box_collider.h"

#include "engine/scene/component_type.h"

COMPONENT(BoxCollider, Collider, FIELDS(size))

namespace {

List<Handle<BoxCollider>> g_colliders;

}  // namespace

void BoxCollider::OnEnable() {
    Collider::OnEnable();
    g_colliders.Add(this);
}
void BoxCollider::OnDisable() {
    Collider::OnDisable();
    g_colliders.Remove(this);
}

Collider::Shape BoxCollider::Describe() const {
    return {.kind = Shape::Box, .size = size};
}

List<RayHit> BoxCollider::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    auto hits = List<RayHit>::Empty();
    for (const Handle<BoxCollider>& collider : g_colliders) {
        if (!(layerMask & LayerBit(collider->Object()->Layer()))) continue;
        const std::optional<float> distance = collider->Intersect(ray);
        if (distance && *distance <= maxDistance) hits.Add({collider, *distance, ray.At(*distance)});
    }
    std::ranges::stable_sort(hits, {}, &RayHit::distance);
    return hits;
}

std::optional<RayHit> BoxCollider::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    const List<RayHit> hits = RaycastAll(ray, maxDistance, layerMask);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    glm::mat3 axes(Object()->LocalToWorld());
    Vec3 half = glm::abs(size) / 2.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A zero scale leaves no axis to invert. The normal of the other two stands in, with no
        // thickness.
        if (axes[axis] != Vec3(0)) continue;
        axes[axis] = Math::Normalized(glm::cross(axes[(axis + 1) % 3], axes[(axis + 2) % 3]));
        half[axis] = 0;
    }
    if (!std::isnormal(glm::determinant(axes))) return std::nullopt;

    const glm::mat3 toLocal = glm::inverse(axes);
    const Vec3 origin = toLocal * (ray.origin - Object()->ToWorld(center));
    // Not normalised again, so distances stay in the ray's own measure.
    const Vec3 direction = toLocal * ray.direction;
    float enter = -kEndless, leave = kEndless;
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0) {
            // Parallel to these faces, the ray is either between them all along or misses.
            if (!(std::abs(origin[axis]) <= half[axis])) return std::nullopt;
            continue;
        }
        const float a = (-half[axis] - origin[axis]) / direction[axis];
        const float b = (half[axis] - origin[axis]) / direction[axis];
        // The ray is inside once it has entered all three ranges: from z -3 along +z, a unit box
        // gives 2.5 and 3.5.
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    // A start inside the box makes `enter` negative.
    return enter >= 0 && enter <= leave ? std::optional(enter) : std::nullopt;
}
