/*
 * Moves, turns and marks scene objects on behalf of cinema scripts, by means of components placed
 * on those objects. Begin replaces a component of the same kind, so a new motion takes over from
 * the old one while position and rotation run independently. A motion either sets its goal at once
 * or starts a routine that works frame by frame; one that reaches its end sets the exact goal and
 * removes its component, so the component's presence tells a waiting script that the motion is
 * still on. Busy marks are counts by key, and the viewer sets up a character with a manager of its
 * own.
 */
#include "game/scripts/cinema/cinema_object_motion.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/field/player/game_chara_base.h"
#include "game/scripts/cinema/cinema_manager.h"

COMPONENT(CinemaObjectPosition, Component, FIELDS(obj))
COMPONENT(CinemaObjectRotation, Component, FIELDS(obj))
COMPONENT(CinemaObjectBusy, Component)
COMPONENT(CinemaViewer, Component, FIELDS(RegisterList))

namespace {

// Normalised linear interpolation, the short way round.
Quat Nlerp(Quat from, Quat to, float t) {
    // q and -q are the same rotation. A negative dot product means the blend would go the long
    // way, so one end is flipped.
    if (glm::dot(from, to) < 0) to = -to;
    // A fraction below 0 becomes 0, which is what makes a negative time hold the start in Turning.
    const float f = Math::Clamp01(t);
    return glm::normalize(Quat(from.w + (to.w - from.w) * f, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f,
                               from.z + (to.z - from.z) * f));
}

// Destroys the old component before adding the new, so that two motions do not write to the same
// object. An empty target gives an empty handle, so callers that use the result directly must test
// the object first.
template <class T>
Handle<T> Fresh(Handle<SceneObject> target) {
    if (!target) return nullptr;
    if (const Handle<T> old = target->Get<T>()) Destroy(old);
    return target->Add<T>();
}

}  // namespace

// --- Position

Handle<CinemaObjectPosition> CinemaObjectPosition::Begin(Handle<SceneObject> target) {
    return Fresh<CinemaObjectPosition>(target);
}

void CinemaObjectPosition::OnWake() {
    // An `obj` already set when the component wakes is followed without end, which is what -1
    // means for an object target.
    if (obj) PositionLock(CinemaMotionTarget::Of(obj), -1);
}

void CinemaObjectPosition::Remove() {
    StopAllRoutines();
    Destroy(this);
}

void CinemaObjectPosition::MoveTo(CinemaMotionTarget to, float time) {
    if (time <= 0) {
        Object()->SetPosition(to.Position());
        Remove();
        return;
    }
    StartRoutine(Moving(Object()->Position(), to, time));
}

// The start is fixed but the goal is read again each frame, so a moving target is still met on
// time. With a time of 2, half a second gives f = 0.25.
Routine CinemaObjectPosition::Moving(Vec3 start, CinemaMotionTarget to, float time) {
    float elapsed = 0;
    while (true) {
        elapsed += Time::Delta();
        const float f = elapsed / time;
        if (f > 1) break;
        Object()->SetPosition(Math::Lerp(start, to.Position(), f));
        co_await NextFrame{};
    }
    // The last step in the loop may fall short of the goal, so it is set exactly here.
    Object()->SetPosition(to.Position());
    Remove();
}

// A point with a time of 0 or less is set once, and so is an object with time 0. An object with a
// negative time is followed until the component is destroyed.
void CinemaObjectPosition::PositionLock(CinemaMotionTarget to, float time) {
    if (!to.isObject && time <= 0) {
        Object()->SetPosition(to.point);
        Remove();
        return;
    }
    if (to.isObject) {
        Object()->SetPosition(to.Position());
        if (time == 0) {
            Remove();
            return;
        }
    }
    StartRoutine(Locking(to, time));
}

Routine CinemaObjectPosition::Locking(CinemaMotionTarget to, float time) {
    float elapsed = 0;
    bool first = true;
    while (true) {
        elapsed += Time::Delta();
        if (time >= 0 && elapsed / time > 1) break;
        // A lock on an object was placed by the call already.
        if (!(first && to.isObject)) Object()->SetPosition(to.Position());
        first = false;
        co_await NextFrame{};
    }
    Object()->SetPosition(to.Position());
    Remove();
}

void CinemaObjectPosition::CameraLock(Handle<SceneObject> from, Handle<SceneObject> targ) {
    m_CameraFrom = from;
    m_CameraTarg = targ;
    cameraFlag = true;
    // Clears the node's local turn, so that OnLateUpdate can tell whether something has turned it
    // since.
    if (from) from->SetLocalEuler(Vec3(0));
}

void CinemaObjectPosition::OnLateUpdate() {
    if (!cameraFlag || !m_CameraFrom) return;
    Object()->SetPosition(m_CameraFrom->Position());
    const Vec3 euler = m_CameraFrom->Euler();
    const bool unturned = euler.x == 0 && euler.y == 0 && euler.z == 0;
    // A node with no turn at all gives no direction to copy, so the camera looks at the target
    // instead. The latter flag forces that choice even for a turned node.
    if ((unturned || cameraLatterFlag) && m_CameraTarg)
        Object()->LookAt(m_CameraTarg->Position());
    else
        Object()->SetRotation(m_CameraFrom->Rotation());
}

// --- Rotation

Handle<CinemaObjectRotation> CinemaObjectRotation::Begin(Handle<SceneObject> target) {
    return Fresh<CinemaObjectRotation>(target);
}

void CinemaObjectRotation::OnWake() {
    if (obj) RotationToLock(obj, false);
}

void CinemaObjectRotation::Remove() {
    StopAllRoutines();
    Destroy(this);
}

Quat CinemaObjectRotation::GoalOf(const CinemaMotionTarget& to, Kind kind) const {
    if (kind == Kind::Rotate) {
        if (!to.isObject) return Math::FromEuler(to.point);
        // If the target object is gone, the goal is the present rotation, so the object stays as
        // it is.
        return to.object ? to.object->Rotation() : Object()->Rotation();
    }
    // Depends on both positions, so a goal worked out anew each frame follows either side as it
    // moves.
    return Math::LookRotation(to.Position() - Object()->Position());
}

void CinemaObjectRotation::RotationTo(CinemaMotionTarget to, float time) {
    if (time <= 0) {
        Object()->SetRotation(GoalOf(to, Kind::Rotate));
        Remove();
        return;
    }
    StartRoutine(Turning(Object()->Rotation(), to, time, Kind::Rotate));
}

void CinemaObjectRotation::LookAt(CinemaMotionTarget to, float time) {
    if (time == 0) {
        Object()->SetRotation(GoalOf(to, Kind::Look));
        Remove();
        return;
    }
    StartRoutine(Turning(Object()->Rotation(), to, time, Kind::Look));
}

Routine CinemaObjectRotation::Turning(Quat start, CinemaMotionTarget to, float time, Kind kind) {
    float elapsed = 0;
    while (true) {
        elapsed += Time::Delta();
        const float f = elapsed / time;
        if (f > 1) break;
        // A negative time never ends and holds the start.
        Object()->SetRotation(Nlerp(start, GoalOf(to, kind), f));
        co_await NextFrame{};
    }
    Object()->SetRotation(GoalOf(to, kind));
    Remove();
}

void CinemaObjectRotation::LookAtLock(CinemaMotionTarget to, float time) {
    if ((!to.isObject && time <= 0) || (to.isObject && time == 0)) {
        Object()->SetRotation(GoalOf(to, Kind::Look));
        Remove();
        return;
    }
    StartRoutine(Looking(to, time));
}

Routine CinemaObjectRotation::Looking(CinemaMotionTarget to, float time) {
    float elapsed = 0;
    while (true) {
        elapsed += Time::Delta();
        // The sign is tested first: a negative time skips the end and keeps looking until the
        // component goes.
        if (time >= 0 && elapsed / time > 1) break;
        Object()->SetRotation(GoalOf(to, Kind::Look));
        co_await NextFrame{};
    }
    Object()->SetRotation(GoalOf(to, Kind::Look));
    Remove();
}

void CinemaObjectRotation::RotationToLock(Handle<SceneObject> to, bool isCamera) {
    if (to) Object()->LookAt(to->Position());
    StartRoutine(Following(to));
}

Routine CinemaObjectRotation::Following(Handle<SceneObject> to) {
    obj = to;
    // RotationToLock has already turned the object in this frame, so the loop starts with the
    // next.
    co_await NextFrame{};
    while (true) {
        // The loop outlives its target: with `obj` empty the object keeps its last rotation.
        if (obj) Object()->LookAt(obj->Position());
        co_await NextFrame{};
    }
}

// --- Busy

bool CinemaObjectBusy::IsBusy(int key) const {
    // Uses find because a lookup by [] would add an entry, which a const method cannot do.
    const auto found = m_busyCount.find(key);
    return found != m_busyCount.end() && found->second > 0;
}

bool CinemaObjectBusy::IsBusy() const {
    // Keys can remain with a count of 0, so the counts decide and not whether the map is empty.
    for (const auto& [key, count] : m_busyCount)
        if (count > 0) return true;
    return false;
}

// --- Viewer

void CinemaViewer::OnStart() {
    const Handle<SceneObject> chara = Resources::Instantiate("Game/Chara/Chara_BA_Player");
    if (!chara) return;
    chara->SetPosition(Vec3(0));
    if (const Handle<Game_Chara_Base> model = chara->Get<Game_Chara_Base>()) {
        auto look = MakeRef<MakeCharaData>();
        look->bodyId = 1;
        look->headId = 1;
        look->hairId = 1;
        look->helmId = 0;
        model->MakeCharaObject(look, true, false, eAnimator::EnumMax);
    }
    // The character is stored under "ActMem" so that scripts run by this manager can address it.
    // If the template fails to load, no manager is made.
    CinemaManager::Create(Object())->SetRegister("ActMem", chara);
}
