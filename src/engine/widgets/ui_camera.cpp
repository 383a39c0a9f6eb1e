/*
 * Turns touches and wheel turns into calls on the listeners of the object that was hit.
 * RouteTouches first releases fingers that are gone, then takes the current touches through Press,
 * Move and Release; the listeners found at the press are stored with the finger and serve until it
 * lifts. HitAmong finds the object by sending a ray from one camera after another through the
 * colliders of the UiTree. Before a touch event is sent, the touch is copied to s_current, which
 * handlers read through CurrentTouch().
 */
#include "engine/widgets/ui_camera.h"

#include <ranges>

#include "engine/device/input.h"
#include "engine/device/screen.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/scene/frame.h"
#include "engine/widgets/button.h"
#include "engine/widgets/ui_root.h"
#include "engine/widgets/ui_tree.h"

COMPONENT(UiCamera, Component)

namespace {

using Listeners = List<Handle<Component>>;

struct Finger {
    UiTouch touch;
    Listeners listeners;  // those that heard the press
};

List<Finger> s_fingers;
UiTouch s_current;
Handle<SceneObject> s_selected;

TouchListener* AsListener(Handle<Component> component) {
    return dynamic_cast<TouchListener*>(component.Get());
}

Listeners ListenersOn(Handle<SceneObject> object) {
    if (!object) return {};
    return object->GetAll<Component>().FindAll(
        [](Handle<Component> component) { return AsListener(component) != nullptr; });
}

// None where a grey button silences the object.
Listeners AwakeListenersOn(Handle<SceneObject> object) {
    const Handle<Button> button = object ? object->Get<Button>() : nullptr;
    if (button && !button->interactable) return {};
    return ListenersOn(object).FindAll([](Handle<Component> component) { return component->IsActiveAndEnabled(); });
}

// Those on the object, then those above it that want to hear of it.
Listeners ListenersFrom(Handle<SceneObject> object) {
    Listeners listeners = AwakeListenersOn(object);
    // Asked before each step up, so the listeners on one object all hear the touch even if one of
    // them keeps it. A parent that does not hear descendants is not in the list and cannot end the
    // climb.
    const auto isKept = [&] {
        return listeners.Exists([](Handle<Component> c) { return AsListener(c)->KeepsTouch(); });
    };
    for (Handle<SceneObject> above = object ? object->Parent() : nullptr; above && !isKept(); above = above->Parent())
        for (const Handle<Component> component : AwakeListenersOn(above))
            if (AsListener(component)->HearsDescendants()) listeners.Add(component);
    return listeners;
}

// For the end of something they heard begin, even if they have been switched off since.
template <class... Args>
void TellAll(const Listeners& listeners, void (TouchListener::*event)(Args...), Args... args) {
    for (const Handle<Component> component : listeners)
        if (component && !component->IsBeingDestroyed())
            Log::Guard("touch", [&] { (AsListener(component)->*event)(args...); });
}

template <class... Args>
void Tell(const Listeners& listeners, void (TouchListener::*event)(Args...), Args... args) {
    // Checked right before the call, as an earlier listener may have switched this one off.
    for (const Handle<Component> component : listeners)
        if (component && component->IsActiveAndEnabled()) TellAll({component}, event, args...);
}

UiTouch TouchAt(int fingerId, Vec2 position) {
    const UiHit hit = UiCamera::HitTest(position);
    return {.fingerId = fingerId, .position = position, .pressed = hit.object, .camera = hit.camera};
}

Finger Press(const Touch& touch) {
    Finger finger{s_current = TouchAt(touch.fingerId, touch.position)};
    UiCamera::Select(finger.touch.pressed);
    // Gathered after the change of focus, whose handlers may have switched listeners on or off.
    finger.listeners = ListenersFrom(finger.touch.pressed);
    TellAll(finger.listeners, &TouchListener::OnPress, true);
    return finger;
}

void Move(Finger& finger, Vec2 position) {
    UiTouch& touch = finger.touch;
    touch.delta = position - touch.position;
    if (touch.delta == Vec2(0)) return;
    touch.position = position;
    touch.totalDelta += touch.delta;

    // Design units to pixels: on a screen 1440 pixels high with a UiRoot height of 720, 12 units
    // become 24 pixels.
    const float threshold = UiCamera::kDragThreshold * Screen::Height() / UiRoot::ScreenSize().y;
    const bool starts = !touch.dragging && glm::length(touch.totalDelta) >= threshold;
    if (starts) {
        touch.dragging = true;
        // The first drag carries the way covered so far: with a threshold of 24, steps of 10 and
        // 15 in one direction arrive as a single drag of 25.
        touch.delta = touch.totalDelta;
    }
    s_current = touch;
    if (starts) Tell(finger.listeners, &TouchListener::OnDragStart);
    if (touch.dragging) Tell(finger.listeners, &TouchListener::OnDrag, touch.delta);
}

// A click needs a touch that did not become a drag, and a second hit test, at the point where the
// press began (position less total movement), that finds the same object.
void Release(const Finger& finger, bool mayClick) {
    const UiTouch& touch = s_current = finger.touch;
    const Handle<SceneObject> pressed = touch.pressed;
    // Something may have opened over the object while it was held.
    const bool clicks = mayClick && !touch.dragging && pressed &&
                        UiCamera::HitTest(touch.position - touch.totalDelta).object == pressed;
    if (touch.dragging) TellAll(finger.listeners, &TouchListener::OnDragEnd);
    TellAll(finger.listeners, &TouchListener::OnPress, false);
    // Looked up afresh, so a button that went grey during the press gets no click. Listeners
    // further up that heard the press get none either.
    if (clicks) Tell(AwakeListenersOn(pressed), &TouchListener::OnClick);
}

void RouteTouches() {
    const std::span<const Touch> touches = Input::Touches();
    // A finger can vanish without lifting, as when multi-touch is switched off.
    for (int i = s_fingers.Count() - 1; i >= 0; --i) {
        const auto touch = std::ranges::find(touches, s_fingers[i].touch.fingerId, &Touch::fingerId);
        // An id that reports Began again is a new touch, so the old one is released first, without
        // a click.
        if (touch != touches.end() && touch->phase != TouchPhase::Began) continue;
        Release(s_fingers[i], false);
        s_fingers.RemoveAt(i);
    }
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) s_fingers.Add(Press(touch));
        const int index =
            s_fingers.FindIndex([&](const Finger& finger) { return finger.touch.fingerId == touch.fingerId; });
        if (index < 0) continue;
        // Moved before the release, so a last step over the threshold makes a drag and not a
        // click.
        Move(s_fingers[index], touch.position);
        if (!touch.IsLifted()) continue;
        Release(s_fingers[index], touch.phase == TouchPhase::Ended);
        s_fingers.RemoveAt(index);
    }
    if (Input::Wheel() != 0 && touches.empty()) {
        // The wheel goes to what lies under the pointer and leaves the focus alone.
        s_current = TouchAt(0, Input::PointerPosition());
        Tell(ListenersFrom(s_current.pressed), &TouchListener::OnWheel, Input::Wheel());
    }
}

const FrameTask s_route(FrameTask::Input, &RouteTouches);

UiHit HitAmong(std::span<const UiTree::Item> items, const List<Handle<UiCamera>>& routers, Vec2 screenPoint) {
    for (const Handle<UiCamera> router : routers) {
        const Handle<Camera> camera = router->Get<Camera>();
        if (!camera->PixelRect().Contains(screenPoint)) continue;
        const Ray ray = camera->ScreenToRay(screenPoint);
        const auto mask = static_cast<unsigned>(camera->EventMask());
        // Backwards, since later items are drawn on top; the first hit wins whatever its distance.
        for (const UiTree::Item& item : std::views::reverse(items)) {
            if (!item.collider || !(mask >> item.object->Layer() & 1)) continue;
            const std::optional<float> distance = item.collider->Intersect(ray);
            // The hit point must lie in the clip as well, so a part of a collider that is clipped
            // away takes no touch.
            if (distance && (!item.clip || item.clip->Contains(ray.origin + ray.direction * *distance)))
                return {item.object, camera};
        }
    }
    return {};
}

}  // namespace

Vec2 UiTouch::ToLocal(Handle<SceneObject> space, Vec2 screenPoint) const {
    if (!camera) return Vec2(0);
    // The screen point is taken at the depth of the space's origin.
    const float distance = camera->WorldToScreen(space->Position()).z;
    return space->ToLocal(camera->ScreenToWorld({screenPoint, distance}));
}

List<Handle<UiCamera>> UiCamera::All() {
    auto all = List<Handle<UiCamera>>::Empty();
    // Inserting at the front reverses Camera::All(), which brings the highest depth first.
    for (const Handle<Camera> camera : Camera::All())
        if (const Handle<UiCamera> router = camera->Get<UiCamera>(); router && router->IsEnabled())
            all.Insert(0, router);
    return all;
}

Handle<Camera> UiCamera::CurrentCamera() {
    // s_current outlives its touch, so its camera may have been switched off since.
    if (s_current.camera && s_current.camera->IsActiveAndEnabled()) return s_current.camera;
    const Handle<UiCamera> first = All().At(0);
    return first ? first->Get<Camera>() : nullptr;
}

UiHit UiCamera::HitTest(Vec2 screenPoint) {
    return HitAmong(UiTree::Items(), All(), screenPoint);
}

std::vector<UiHit> UiCamera::HitTest(std::span<const Vec2> screenPoints) {
    const std::span<const UiTree::Item> items = UiTree::Items();
    const List<Handle<UiCamera>> routers = All();
    std::vector<UiHit> hits;
    hits.reserve(screenPoints.size());
    for (const Vec2& point : screenPoints) hits.push_back(HitAmong(items, routers, point));
    return hits;
}

const UiTouch& UiCamera::CurrentTouch() {
    return s_current;
}

int UiCamera::TouchCount() {
    return Input::TouchCount();
}

Handle<SceneObject> UiCamera::Selected() {
    return s_selected;
}

void UiCamera::Select(Handle<SceneObject> object) {
    if (s_selected == object) return;
    // The focus moves before the handlers run, so Selected() already gives the new object.
    Tell(ListenersOn(std::exchange(s_selected, object)), &TouchListener::OnSelect, false);
    // Skipped if a handler above has selected something else. A grey button can hold the focus
    // without hearing of it.
    if (s_selected == object) Tell(AwakeListenersOn(object), &TouchListener::OnSelect, true);
}
