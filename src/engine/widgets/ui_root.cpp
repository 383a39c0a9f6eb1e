/*
 * Turns the screen's pixel size into design units and scales roots and free-standing screens to
 * match. Both Fit methods rest on Scale, which is worked out from ScreenSize at every call, so a
 * new screen shape reaches an object at its next Fit.
 */
#include "engine/widgets/ui_root.h"

#include "engine/device/screen.h"
#include "engine/scene/component_type.h"

COMPONENT(UiRoot, Component)
COMPONENT(UiScreen, Component, FIELDS(m_scaledAsRoot))

namespace {

constexpr float kCameraHeight = 2;

void SetUniformScale(SceneObject& object, float scale) {
    if (object.LocalScale() != Vec3(scale)) object.SetLocalScale(Vec3(scale));
}

}  // namespace

Vec2 UiRoot::ScreenSize() {
    const Vec2 pixels = glm::max(Screen::Size(), Vec2(1));
    // The larger ratio keeps both sides at or above the design size: 2048×1536 pixels give
    // max(0.555, 0.417), so 1136×852 units.
    return pixels * std::max(Screen::kDesignWidth / pixels.x, Screen::kDesignHeight / pixels.y);
}

Rect UiRoot::ScreenRect() {
    const Vec2 half = ScreenSize() / 2.0f;
    return Rect::FromCorners(-half, half);
}

float UiRoot::Scale() {
    return kCameraHeight / ScreenSize().y;
}

Handle<UiRoot> UiRoot::OnLayer(int layer) {
    return SceneObject::FindAll<UiRoot>().Find([&](Handle<UiRoot> root) { return root->Object()->Layer() == layer; });
}

void UiRoot::Fit() {
    // A root within another one is in design units already.
    const Handle<SceneObject> parent = Object()->Parent();
    SetUniformScale(*Object(), parent && parent->GetInParents<UiRoot>(Inactive::Include) ? 1 : Scale());
}

void UiScreen::Fit() {
    const Handle<SceneObject> parent = Object()->Parent();
    const bool isTop = !parent || (!parent->GetInParents<UiRoot>(Inactive::Include) &&
                                   !parent->GetInParents<UiScreen>(Inactive::Include));
    // Scale 1 is set once, when the screen stops being the top; after that a nested screen keeps
    // whatever scale others give it.
    if (isTop || m_scaledAsRoot) SetUniformScale(*Object(), isTop ? UiRoot::Scale() : 1);
    m_scaledAsRoot = isTop;
}
