#include "game/tutorial/tutorial_arrow.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "game/ui/ui_layer.h"

COMPONENT(TutorialArrow, Component, FIELDS(m_bMask))
COMPONENT(TutorialSpotLight, Component, FIELDS(m_goSpot))

void TutorialArrow::RotateArrow() {
    if (!Object()->IsActiveInHierarchy()) return;
    const Vec3 position = Object()->Position();
    const float distance = glm::length(position);
    const float height = distance > 0 ? std::clamp(position.y / distance, -1.f, 1.f) : 0;
    const float angle = glm::degrees(std::acos(height));
    Object()->SetEuler({0, 0, position.x > 0 ? -angle : angle});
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
