// FadeWithPanels: lets the models and particles below its object fade with the panels and widgets above it, which
// they otherwise ignore. After the clips of each frame their renderers take the alpha that a widget on this object
// would be drawn with.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

class FadeWithPanels : public Component {
public:
    // The panels' alphas on the object and above it, times the alphas of the widgets above it; 0 under a panel that
    // is switched off.
    static float InheritedAlpha(const SceneObject& object);

protected:
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void Apply(float alpha);

    float m_alpha = 1;
    uint64_t m_tree = 0;
};
