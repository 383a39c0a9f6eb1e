/*
 * Swings bones after their tips. SpringManager gathers the bones and colliders below it at start,
 * hands each bone the colliders it names, and steps the active bones in every late update. A bone
 * stores no velocity: the difference between its current and previous tip positions stands for it,
 * so both must be updated together.
 */
#include "game/field/player/spring_bone.h"

#include "engine/scene/component_type.h"
#include "game/core/boot/system_mover_base.h"

COMPONENT(SpringCollider, Component, FIELDS(radius, scale))
COMPONENT(SpringBone, Component,
          FIELDS(child, boneAxis, radius, stiffnessForce, dragForce, springForce, colliders, debug, scale,
                 colliderNames))
COMPONENT(SpringManager, Component, FIELDS(springBones, springColliders))

namespace {

// The shortest turn that takes direction `from` to direction `to`.
Quat FromTo(Vec3 from, Vec3 to) {
    from = Math::Normalized(from);
    to = Math::Normalized(to);
    if (from == Vec3(0) || to == Vec3(0)) return Math::kNoRotation;
    const float cosine = glm::dot(from, to);
    if (cosine > 0.999999f) return Math::kNoRotation;
    // Opposite directions have no usable cross product, so a perpendicular axis is chosen for the
    // half turn: from the right axis, or from up when `from` lies along right.
    if (cosine < -0.999999f) {
        Vec3 axis = glm::cross(Math::kRight, from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Math::kUp, from);
        return glm::angleAxis(Math::kPi, Math::Normalized(axis));
    }
    const Vec3 axis = glm::cross(from, to);
    // Normalising (1 + cosine, cross product) gives the half-angle quaternion without
    // trigonometry. For 90 degrees, 1 and 1 become 0.707 and 0.707, the cosine and sine of 45.
    return glm::normalize(Quat(1 + cosine, axis.x, axis.y, axis.z));
}

}  // namespace

void SpringBone::OnWake() {
    // The rest pose, from which every step starts.
    localRotation = Object()->LocalRotation();
}

void SpringBone::OnStart() {
    if (!child) return;
    springLength = glm::distance(Object()->Position(), child->Position());
    // Equal positions mean that the first step starts without velocity.
    currTipPos = prevTipPos = child->Position();
}

Vec3 SpringBone::Constrained(Vec3 tip) const {
    const Vec3 position = Object()->Position();
    // Keeps the tip's direction but puts it back at the bone's scaled length.
    return position + Math::Normalized(tip - position) * springLength * scale;
}

void SpringBone::UpdateSpring(float dt) {
    const Handle<SceneObject> bone = Object();
    // Without this, each step's turn would add to the last, and the stiffness would pull along the
    // turned axis instead of the rest axis.
    bone->SetLocalRotation(localRotation);
    // A frame in which no time passed moves nothing: the step below divides by the square of the frame time.
    if (dt > 0) {
        const float s = dt * dt;
        // The division by s cancels against the multiplication below, so forces act as
        // displacement per step, whatever the frame time. A dragForce of 0.4 leaves 0.6 of the
        // last movement.
        const Vec3 force = bone->Rotation() * boneAxis * stiffnessForce / s +
                           (prevTipPos - currTipPos) * dragForce / s + springForce / s;
        const Vec3 remembered = currTipPos;
        currTipPos = (currTipPos - prevTipPos) + currTipPos + force * s;
        currTipPos = Constrained(currTipPos);
        for (const Handle<SpringCollider>& collider : colliders) {
            if (!collider) continue;
            const Vec3 centre = collider->Object()->Position();
            const float reach = radius * scale + collider->radius * collider->scale;
            if (glm::distance(currTipPos, centre) <= reach) {
                // Pushes the tip out to the collider's surface, then restores the length, which
                // has the last word. Later colliders start from this result.
                currTipPos = centre + Math::Normalized(currTipPos - centre) * reach;
                currTipPos = Constrained(currTipPos);
            }
        }
        // The position from before the step, so a collider's push also counts as velocity next
        // time.
        prevTipPos = remembered;
    }
    // Runs even when no time passed, because the rotation was reset above; a paused bone thus
    // keeps pointing at its tip.
    const Vec3 axis = bone->Rotation() * boneAxis;
    bone->SetRotation(FromTo(axis, currTipPos - bone->Position()) * bone->Rotation());
}

void SpringBone::SettingCollider(const List<Handle<SpringCollider>>& found) {
    for (const Handle<SpringCollider>& collider : found) {
        // Only adds, so colliders assigned beforehand stay and a repeated Reset brings no
        // duplicates.
        if (!collider || colliders.Contains(collider)) continue;
        if (colliderNames.Contains(collider->Object()->Name())) colliders.Add(collider);
    }
}

void SpringManager::OnStart() {
    Reset();
}

void SpringManager::Reset() {
    // Inactive bones are listed too, so they join in once they are switched on.
    springBones = Object()->GetAllInChildren<SpringBone>(Inactive::Include);
    springColliders = Object()->GetAllInChildren<SpringCollider>(Inactive::Include);
    for (const Handle<SpringBone>& bone : springBones) bone->SettingCollider(springColliders);
}

void SpringManager::SetScale(float value) {
    for (const Handle<SpringBone>& bone : springBones)
        if (bone) bone->scale = value;
    for (const Handle<SpringCollider>& collider : springColliders)
        if (collider) collider->scale = value;
}

void SpringManager::OnLateUpdate() {
    const float dt = System_Mover_Base::GetDeltaTime();
    for (const Handle<SpringBone>& bone : springBones)
        if (bone && bone->IsActiveAndEnabled()) bone->UpdateSpring(dt);
}
