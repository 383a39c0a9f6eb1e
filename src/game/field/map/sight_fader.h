// SightFader: what stands between the field camera and an avatar turns see-through while it hides the avatar, and
// comes back whole once the avatar is clear of it. Each kind says what may hide whom; this class fades and restores.
#pragma once

#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

class Renderer;

class SightFader : public Component {
public:
    // How much of a hider is left while it hides an avatar, and how fast it fades, in alpha per second.
    static constexpr float kSeeThroughAlpha = 0.3f;
    static constexpr float kFadePerSecond = 5.0f;
    // The heights over an avatar's feet that the camera must see: its legs, its middle and its head.
    static constexpr float kSightHeights[] = {0.3f, 1.0f, 1.6f};

    // Whether the renderer is see-through now, wholly or on its way.
    bool IsFaded(const Handle<Renderer>& renderer) const;

protected:
    void OnLateUpdate() override;
    void OnDestroy() override;

    // The renderers that stand between the camera and an avatar now.
    virtual std::vector<Handle<Renderer>> Hiders() const = 0;

private:
    struct Faded {
        Handle<Renderer> renderer;
        Color color{1, 1, 1, 1};
        Material::Blend blend = Material::Blend::Opaque;
        float alpha = 1;
    };

    static void Apply(const Faded& faded);

    std::vector<Faded> m_faded;
};
