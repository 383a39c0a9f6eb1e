// Colliders: shapes on an object that rays and overlap tests find, and that report triggers. Several may sit on one
// object; each is switched on and off by its enabled flag. Their centre and sizes are read and changed at run time.
//
//   - {name: Gate, at: [4, 0, 0], SphereCollider: {radius: 2, isTrigger: true}, GateTrigger: {}}
//
// A trigger tells every component of both objects (Component::OnTriggerEnter, Stay and Exit) on each fixed step, and
// those of a body above either of them.
// Entering fires also for what is spawned, moved or switched on inside it. Nothing promises an exit when either side
// is switched off or destroyed; switching it on again inside enters again. Two meshes never touch each other.
#pragma once

#include "engine/base/fields.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Mesh;
class RigidBody;

// Along which of the object's own axes a capsule stands.
NAMED_ENUM(CapsuleAxis, X, Y, Z)

class Collider : public Component {
public:
    // Reports overlaps instead of being a solid shape. Either kind is found by rays and overlap tests.
    bool isTrigger = false;
    // In the object's own space.
    Vec3 center{0};

    // The body on its object or the nearest one above it, if any.
    Handle<RigidBody> AttachedBody() const;
    // The box in the world that holds it, as minimum and maximum corners.
    std::pair<Vec3, Vec3> Bounds() const;

    // What the collision layer builds it from. For the engine.
    struct Shape {
        enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
        Vec3 size{1};         // a box's edges
        float radius = 0.5f;  // of a sphere or capsule
        float height = 2;     // of a capsule, end to end
        CapsuleAxis axis = CapsuleAxis::Y;
        Ref<::Mesh> mesh;
    };
    virtual Shape Describe() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Shape Describe() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    CapsuleAxis direction = CapsuleAxis::Y;
    Shape Describe() const override;
};

// The triangles of a mesh, in the object's space. Without a mesh of its own it takes that of the object's
// MeshRenderer.
class MeshCollider : public Collider {
public:
    Ref<::Mesh> mesh;
    Shape Describe() const override;
};
