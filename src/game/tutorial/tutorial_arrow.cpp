#include "game/tutorial/tutorial_arrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/math.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/ui_rect.h"
#include "game/ui/ui_layer.h"

COMPONENT(TutorialArrow, Component, FIELDS(m_bMask))
COMPONENT(TutorialSpotLight, Component, FIELDS(m_goSpot))

namespace {

// The picture's tip comes this near its origin at the nearest swing of its tween.
constexpr float kTipReach = 30;
// And stops this far short of what it points at.
constexpr float kTipGap = 4;

// How far from its origin a widget's rectangle ends, going in a direction of its plane.
float ReachTowards(const UiRect& widget, Vec2 direction) {
    const Rect rect = widget.LocalRect();
    float reach = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (direction[axis] > 0) reach = std::min(reach, rect.Max()[axis] / direction[axis]);
        if (direction[axis] < 0) reach = std::min(reach, rect.Min()[axis] / direction[axis]);
    }
    return std::max(reach, 0.f);
}

}  // namespace

void TutorialArrow::RotateArrow() {
    if (!Object()->IsActiveInHierarchy()) return;
    // It turns by the place it points at, its parent, so that standing back from it does not turn it too.
    const Handle<SceneObject> parent = Object()->Parent();
    const Vec3 position = parent ? parent->Position() : Object()->Position();
    const float distance = glm::length(position);
    const float height = distance > 0 ? std::clamp(position.y / distance, -1.f, 1.f) : 0;
    const float angle = glm::degrees(std::acos(height));
    Object()->SetEuler({0, 0, position.x > 0 ? -angle : angle});
    StandClear(parent);
}

// The picture lies on the side of its origin that faces the middle of the screen, pointing out at its origin; it
// stands back along that line until its tip reaches the edge of the widget it points at rather than covering it.
void TutorialArrow::StandClear(Handle<SceneObject> parent) {
    const Handle<UiRect> widget = parent ? parent->Get<UiRect>() : nullptr;
    if (!widget || widget->Size() == Vec2(0)) return;
    const Vec2 towardsMiddle = -Vec2(parent->ToLocal(parent->Position() + Object()->Rotation() * Math::kUp));
    const float length = glm::length(towardsMiddle);
    if (length <= 0) return;
    const Vec2 direction = towardsMiddle / length;
    const float back = std::max(ReachTowards(*widget, direction) + kTipGap - kTipReach * Object()->LocalScale().y, 0.f);
    Object()->SetLocalPosition(Vec3(direction * back, Object()->LocalPosition().z));
}

namespace {

constexpr float kBeckonSeconds = 0.4f;
constexpr float kBeckonSwell = 0.4f;

}  // namespace

void TutorialArrow::Beckon() {
    if (m_beckonLeft <= 0) m_restScale = Object()->LocalScale();
    m_beckonLeft = kBeckonSeconds;
}

void TutorialArrow::OnUpdate() {
    RotateArrow();
    if (m_beckonLeft <= 0) return;
    m_beckonLeft = std::max(m_beckonLeft - Time::UnscaledDelta(), 0.f);
    const float swell = std::sin(Math::kPi * (1 - m_beckonLeft / kBeckonSeconds)) * kBeckonSwell;
    Object()->SetLocalScale(m_restScale * (1 + swell));
}

void TutorialArrow::ChangeLayer() {
    if (m_bMask) Object()->SetLayerRecursively(UILayer::kMask);
}
