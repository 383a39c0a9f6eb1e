// UiCamera: sends touches to the colliders in the event mask of the Camera on its object (touch_listener.h).
// Cameras of higher depth are asked first, and under one camera the collider that is drawn last is hit.
#pragma once

#include <span>
#include <vector>

#include "engine/scene/component.h"

class Camera;

struct UiTouch {
    int fingerId = 0;
    Vec2 position{0};  // screen pixels from the bottom left
    Vec2 delta{0};
    Vec2 totalDelta{0};
    bool dragging = false;
    Handle<SceneObject> pressed;
    Handle<Camera> camera;

    // Where a screen point lies in the xy plane of `space`; what a drag needs, whatever the scale.
    Vec2 ToLocal(Handle<SceneObject> space, Vec2 screenPoint) const;
    Vec2 LocalPosition(Handle<SceneObject> space) const { return ToLocal(space, position); }
    Vec2 LocalDelta(Handle<SceneObject> space) const {
        return ToLocal(space, position) - ToLocal(space, position - delta);
    }
};

struct UiHit {
    Handle<SceneObject> object;
    Handle<Camera> camera;
};

class UiCamera : public Component {
public:
    // A touch that has moved this many design units is a drag.
    static constexpr float kDragThreshold = 12;

    // The enabled ones, from the highest depth down.
    static List<Handle<UiCamera>> All();
    // The camera of the touch being delivered, or else the first.
    static Handle<Camera> CurrentCamera();

    // What a touch at this screen point would land on.
    static UiHit HitTest(Vec2 screenPoint);
    // The same for many points, in their order, with one look at the tree for all of them.
    static std::vector<UiHit> HitTest(std::span<const Vec2> screenPoints);
    // The touch being delivered; between deliveries, the last one.
    static const UiTouch& CurrentTouch();
    // Fingers on the screen, the one that is just lifting included.
    static int TouchCount();

    // The object with the focus: the one pressed last.
    static Handle<SceneObject> Selected();
    static void Select(Handle<SceneObject> object);
};
