// ReferenceGrid: a square grid of coloured lines centred on its object, in one of the three axis planes; a visual
// reference that a scene or template places. It builds its object's mesh at start and again whenever one of its
// settings changes.
#pragma once

#include "engine/base/math.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

NAMED_ENUM(ReferenceGridFace, xy, zx, yz)

class ReferenceGrid : public Component {
public:
    using Face = ReferenceGridFace;

    float gridSize = 1.0f;
    int size = 8;
    Color color = Color::White();
    Face face = Face::xy;
    bool back = true;

    Ref<Mesh> GetMesh() const { return mesh; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ReGrid();

    float preGridSize = 0;
    int preSize = 0;
    Color preColor{1, 0, 0, 1};
    Face preFace = Face::zx;
    bool preBack = true;
    Ref<Mesh> mesh;
};
