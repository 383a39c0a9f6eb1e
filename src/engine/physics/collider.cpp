/*
 * Ties collider components to the collision world: enabling one registers it, disabling one takes
 * it out, and each kind hands over its present fields as a plain Shape for the world to build
 * from.
 */
#include "engine/physics/collider.h"

#include "engine/physics/collision_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"

COMPONENT(Collider, Component, FIELDS(isTrigger, center))
COMPONENT(SphereCollider, Collider, FIELDS(radius))
COMPONENT(CapsuleCollider, Collider, FIELDS(radius, height, direction))
COMPONENT(MeshCollider, Collider, FIELDS(mesh))

void Collider::OnEnable() {
    CollisionWorld::Add(this);
}

void Collider::OnDisable() {
    CollisionWorld::Remove(this);
}

Handle<RigidBody> Collider::AttachedBody() const {
    return Object()->GetInParents<RigidBody>(Inactive::Include);
}

std::pair<Vec3, Vec3> Collider::Bounds() const {
    return CollisionWorld::Bounds(this);
}

Collider::Shape SphereCollider::Describe() const {
    return {.kind = Shape::Sphere, .radius = radius};
}

Collider::Shape CapsuleCollider::Describe() const {
    return {.kind = Shape::Capsule, .radius = radius, .height = height, .axis = direction};
}

Collider::Shape MeshCollider::Describe() const {
    Ref<::Mesh> shown;
    // The renderer is asked anew on each call, so when the mesh it shows is swapped, the next Sync
    // sees a different Shape and rebuilds.
    if (!mesh)
        if (const Handle<MeshRenderer> renderer = Get<MeshRenderer>()) shown = renderer->mesh;
    return {.kind = Shape::Mesh, .mesh = mesh ? mesh : shown};
}
