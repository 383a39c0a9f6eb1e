/*
 * Keeps the enabled cameras in a list and maps points between the world, the viewport and the
 * screen. Now gathers the camera's place, lens and target into a View, whose methods do the
 * mapping; HalfExtent is the shared step that gives the size of the view at a distance.
 * WorldToClip builds its projection from the same extent, so what is drawn and what is mapped
 * agree.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/device/screen.h"
#include "engine/scene/component_type.h"

COMPONENT(Camera, Component,
          FIELDS(orthographic, orthographicSize, fieldOfView, nearClip, farClip, depth, viewport, clear, background,
                 layers, eventLayers, targetTexture, fullResolution, mostDrawsPerSecond))

namespace {

constexpr int kLayerCount = 32;
constexpr float kTiny = 1e-6f;

List<Handle<Camera>> g_cameras;

// A null list means all layers but an empty one none. Layers 0 and 2 give 5.
int MaskOf(const List<int>& layers) {
    int mask = layers.IsNull() ? kAllLayers : 0;
    for (const int layer : layers) mask |= LayerBit(layer);
    return mask;
}

// Gives an empty list, not a null one, for mask 0, so that MaskOf reads it back as no layers.
List<int> LayersOf(int mask) {
    auto layers = List<int>::Empty();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (mask & LayerBit(layer)) layers.Add(layer);
    }
    return layers;
}

}  // namespace

List<Handle<Camera>> Camera::All() {
    List<Handle<Camera>> cameras = g_cameras;
    std::ranges::stable_sort(cameras, {}, [](const Handle<Camera>& camera) { return camera->depth; });
    return cameras;
}

Handle<Camera> Camera::Main() {
    for (const Handle<Camera>& camera : All()) {
        if (camera->Object()->Tag() == "MainCamera") return camera;
    }
    return nullptr;
}

Handle<Camera> Camera::ForLayer(int layer) {
    Handle<Camera> last;
    for (const Handle<Camera>& camera : g_cameras) {
        // With `>=`, the later of two cameras of equal depth wins.
        if (!camera->targetTexture && camera->Sees(layer) && (!last || camera->depth >= last->depth)) last = camera;
    }
    return last;
}

void Camera::OnEnable() {
    g_cameras.Add(this);
}
void Camera::OnDisable() {
    g_cameras.Remove(this);
}

int Camera::CullingMask() const {
    return MaskOf(layers);
}
void Camera::SetCullingMask(int mask) {
    layers = LayersOf(mask);
}
// A layer hidden from this camera takes no touches through it, even when eventLayers is null.
int Camera::EventMask() const {
    return MaskOf(eventLayers) & CullingMask();
}
void Camera::SetEventMask(int mask) {
    eventLayers = LayersOf(mask);
}

Vec2 Camera::TargetSize() const {
    return targetTexture ? targetTexture->Size() : Screen::Size();
}

Rect Camera::PixelRect() const {
    const Vec2 size = TargetSize();
    return Rect::FromCorners(viewport.Min() * size, viewport.Max() * size);
}

float Camera::Aspect() const {
    // From the display: the render size is rounded to whole pixels.
    const Vec2 size = targetTexture ? targetTexture->Size() : Vec2(Screen::DisplayWidth(), Screen::DisplayHeight());
    return std::max(viewport.width * size.x, kTiny) / std::max(viewport.height * size.y, kTiny);
}

Camera::View Camera::Now() const {
    return {Object()->Position(),
            Object()->Rotation(),
            orthographic,
            orthographicSize,
            std::tan(glm::radians(fieldOfView) / 2),
            Aspect(),
            PixelRect()};
}

// With a 60 degree field of view, the tangent is about 0.577, so at distance 10 half the height is
// 5.77. It is kept from zero because WorldToViewport divides by it. Behind a perspective camera it
// is negative.
Vec2 Camera::View::HalfExtent(float distance) const {
    const float halfHeight = orthographic ? orthographicSize : tangent * distance;
    return Vec2(aspect, 1) * (std::abs(halfHeight) < kTiny ? kTiny : halfHeight);
}

Mat4 Camera::WorldToClip() const {
    const Vec2 half = Now().HalfExtent(nearClip);
    const Mat4 projection = orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip)
                                         : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
    // The inverse of the camera's place: first move it to the origin, then undo its turn. The
    // object's scale is left out, as in View.
    return projection * glm::translate(glm::mat4_cast(glm::conjugate(Object()->Rotation())), -Object()->Position());
}

Vec3 Camera::View::WorldToViewport(Vec3 point) const {
    const Vec3 seen = glm::conjugate(rotation) * (point - position);
    // Where half the width is 5, a point 2.5 to the right lands at 2.5 / 5 * 0.5 + 0.5 = 0.75.
    return {Vec2(seen) / HalfExtent(seen.z) * 0.5f + 0.5f, seen.z};
}

Vec3 Camera::View::ViewportToWorld(Vec3 point) const {
    return position + rotation * Vec3((Vec2(point) * 2.0f - 1.0f) * HalfExtent(point.z), point.z);
}

Vec3 Camera::View::ViewportToScreen(Vec3 point) const {
    return {pixels.Min() + Vec2(point) * pixels.Size(), point.z};
}

Vec3 Camera::View::ScreenToViewport(Vec3 point) const {
    // The floor keeps an empty viewport from dividing by zero.
    return {(Vec2(point) - pixels.Min()) / glm::max(pixels.Size(), Vec2(kTiny)), point.z};
}

Ray Camera::ScreenToRay(Vec2 point) const {
    const Vec3 origin = ScreenToWorld({point, nearClip});
    // Orthographic rays all run parallel; perspective ones fan out from the camera's position.
    return {origin, orthographic ? Object()->Forward() : Math::Normalized(origin - Object()->Position())};
}
