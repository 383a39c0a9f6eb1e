/*
 * Turns the horizontal travel summed over a drag into a page step: -40 asks for the next page, 40
 * for the previous one, 20 for nothing.
 */
#include "game/ui/widgets/swipe_check.h"

#include "engine/scene/component_type.h"

COMPONENT(SwipeCheck, UIBase)

namespace {

constexpr float kSwipePixels = 32;

}  // namespace

void SwipeCheck::OnClick() {
    Log::Info("Click Delta = {}", m_vDagDelta.x);
    m_sOnAction(true);
}

void SwipeCheck::OnDragEnd() {
    if (std::abs(m_vDagDelta.x) < kSwipePixels) return;
    Log::Info("Delta = {}", m_vDagDelta.x);
    m_sOnAction(m_vDagDelta.x < 0);
}
