// DungeonWallFader: on a generated floor, the walls that stand between the field camera and the avatar turn
// see-through, so that a player in a doorway or under a wall still sees the avatar; they come back whole once the
// avatar is clear of them. It sits on the floor's generator and fades only the rooms it built.
#pragma once

#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

class Renderer;

class DungeonWallFader : public Component {
public:
    // How much of a wall is left while it hides the avatar, and how fast it fades, in alpha per second.
    static constexpr float kSeeThroughAlpha = 0.3f;
    static constexpr float kFadePerSecond = 5.0f;
    // The heights over the avatar's feet that the camera must see: its legs, its middle and its head.
    static constexpr float kSightHeights[] = {0.3f, 1.0f, 1.6f};

    // Whether the renderer is see-through now, wholly or on its way.
    bool IsFaded(const Handle<Renderer>& renderer) const;

protected:
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    struct Faded {
        Handle<Renderer> renderer;
        Color color{1, 1, 1, 1};
        Material::Blend blend = Material::Blend::Opaque;
        float alpha = 1;
    };

    // The floor's renderers that the sight lines from the camera to the avatar cross.
    std::vector<Handle<Renderer>> Hiders() const;
    static void Apply(const Faded& faded);

    std::vector<Faded> m_faded;
};
