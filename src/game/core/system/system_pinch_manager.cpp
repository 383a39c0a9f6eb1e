/*
 * Measures the gap between the first two touches each frame and keeps the starting, previous and
 * current values that the pinch ratios divide.
 */
#include "game/core/system/system_pinch_manager.h"

#include "engine/device/input.h"
#include "engine/scene/component_type.h"

COMPONENT(System_PinchManager, Component)

void System_PinchManager::OnUpdate() {
    const std::span<const Touch> touches = Input::Touches();
    m_bPinch = touches.size() > 1;
    if (!m_bPinch) return;

    const float distance = glm::distance(touches[0].position, touches[1].position);
    // A finger that has just landed restarts all three distances, so a jump between fingers isn't
    // read as a pinch.
    if (touches[0].phase == TouchPhase::Began || touches[1].phase == TouchPhase::Began)
        m_fBeganDist = m_fPrevDist = m_fNowDist = distance;
    else
        m_fPrevDist = std::exchange(m_fNowDist, distance);
}
