// The components by which cinema commands move, turn, pin and mark busy the objects of the battle stage. An object
// carries at most one position and one rotation component: Begin replaces the one it has, and a timed one removes
// itself when it has finished.
#pragma once

#include <map>

#include "engine/base/math.h"
#include "engine/scene/component.h"

// A point, or an object whose position or rotation is read anew every frame.
struct CinemaMotionTarget {
    Vec3 point{};
    Handle<SceneObject> object;
    bool isObject = false;

    static CinemaMotionTarget Point(Vec3 point) { return {point, nullptr, false}; }
    static CinemaMotionTarget Of(Handle<SceneObject> object) { return {{}, object, true}; }
    Vec3 Position() const { return isObject ? (object ? object->Position() : point) : point; }
};

class CinemaObjectPosition : public Component {
public:
    // Set on a template: the object follows it for good.
    Handle<SceneObject> obj;

    static Handle<CinemaObjectPosition> Begin(Handle<SceneObject> target);

    void MoveTo(CinemaMotionTarget to, float time);
    void PositionLock(CinemaMotionTarget to, float time);
    // Follows `from` and looks at `targ`, after every update of each frame.
    void CameraLock(Handle<SceneObject> from, Handle<SceneObject> targ);
    // From now on always looks at the target.
    void CameraLockLatter() { cameraLatterFlag = true; }

    bool cameraFlag = false;
    bool cameraLatterFlag = false;

protected:
    void OnWake() override;
    void OnLateUpdate() override;

private:
    Routine Moving(Vec3 start, CinemaMotionTarget to, float time);
    Routine Locking(CinemaMotionTarget to, float time);
    void Remove();

    Handle<SceneObject> m_CameraFrom;
    Handle<SceneObject> m_CameraTarg;
};

class CinemaObjectRotation : public Component {
public:
    // Set on a template: the object looks at it for good.
    Handle<SceneObject> obj;

    static Handle<CinemaObjectRotation> Begin(Handle<SceneObject> target);

    // A point gives Euler angles.
    void RotationTo(CinemaMotionTarget to, float time);
    void LookAt(CinemaMotionTarget to, float time);
    void LookAtLock(CinemaMotionTarget to, float time);
    void RotationToLock(Handle<SceneObject> to, bool isCamera);

protected:
    void OnWake() override;

private:
    enum class Kind { Rotate, Look };
    Routine Turning(Quat start, CinemaMotionTarget to, float time, Kind kind);
    Routine Looking(CinemaMotionTarget to, float time);
    Routine Following(Handle<SceneObject> to);
    Quat GoalOf(const CinemaMotionTarget& to, Kind kind) const;
    void Remove();
};

class CinemaObjectBusy : public Component {
public:
    int m_actionCount = 0;

    // A script may name only so many keys on one object; the marks of any further key are left out.
    static constexpr std::size_t kMostKeys = 64;

    void BusyOn(int key) {
        if (int* count = CountOf(key)) ++*count;
    }
    // There is no lower bound.
    void BusyOff(int key) {
        if (int* count = CountOf(key)) --*count;
    }
    bool IsBusy(int key) const;
    bool IsBusy() const;

private:
    int* CountOf(int key) {
        if (!m_busyCount.contains(key) && m_busyCount.size() >= kMostKeys) return nullptr;
        return &m_busyCount[key];
    }

    std::map<int, int> m_busyCount;
};

// A development stage for trying cinemas out: a character at the origin and a cinema manager whose "ActMem" is it.
class CinemaViewer : public Component {
public:
    List<Handle<SceneObject>> RegisterList = List<Handle<SceneObject>>::Empty();

protected:
    void OnStart() override;
};
