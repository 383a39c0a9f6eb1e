#include "game/tutorial/tutorial_arrow.h"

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

void TutorialArrow::ChangeLayer() {
    if (m_bMask) Object()->SetLayerRecursively(UILayer::kMask);
}
