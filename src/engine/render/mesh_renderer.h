// Draws a mesh at its object's pose.
#pragma once

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

class MeshRenderer : public Renderer {
public:
    Ref<Mesh> mesh;

    Bounds WorldBounds() const override;

private:
    void Draw(DrawList& list, const Material& look) const override;
};
