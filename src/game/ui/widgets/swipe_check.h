// SwipeCheck: turns pages by the touches on its object's collider. A tap or a swipe to the left asks for the next one.
#pragma once

#include "engine/widgets/touch_listener.h"
#include "game/ui/ui_base.h"

class SwipeCheck : public UIBase, public TouchListener {
public:
    // The callback gets true for the next page and false for the previous one.
    void Init(Callback<bool> onAction) { m_sOnAction = std::move(onAction); }

    void OnClick() override;
    void OnDragStart() override { m_vDagDelta = {}; }
    void OnDrag(Vec2 delta) override { m_vDagDelta += delta; }
    void OnDragEnd() override;

private:
    Vec2 m_vDagDelta{0};
    Callback<bool> m_sOnAction;
};
