// Draws models and particles in front of the panel they lie under, by keeping their render queue above the panel's.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

class Panel;

class RenderFrontThanUIPanel : public Component {
public:
    void UpdateRenderQueue(Handle<SceneObject> target);

    Handle<Panel> panel;  // the nearest one above, unless set
    int queueOffset = 0;
    bool isChild = false;  // also the descendants

private:
    void OnLateUpdate() override;

    int m_renderq = 0;
    uint64_t m_tree = 0;
};
