/*
 * Builds the grid as a line mesh. OnStart makes sure of a renderer and creates the mesh, OnUpdate
 * compares the settings with the copies taken at the last build, and ReGrid refills that same mesh
 * and takes new copies.
 */
#include "game/field/player/reference_grid.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_type.h"

COMPONENT(ReferenceGrid, Component, FIELDS(gridSize, size, color, face, back))

namespace {

constexpr float kLeastGridSize = 0.000001f;

Pixel ToPixel(const Color& color) {
    // Clamps first, then rounds to the nearest step: 0.5 becomes 128.
    const auto byte = [](float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// The turn that takes the z axis onto the plane's normal.
Quat TurnOf(ReferenceGridFace face) {
    switch (face) {
        // Takes z to y; the next case takes z to x, and xy needs no turn.
        case ReferenceGridFace::zx: return Math::FromEuler(Vec3(-90, 0, 0));
        case ReferenceGridFace::yz: return Math::FromEuler(Vec3(0, 90, 0));
        default: return Quat(1, 0, 0, 0);
    }
}

}  // namespace

void ReferenceGrid::OnStart() {
    Handle<MeshRenderer> renderer = Get<MeshRenderer>();
    if (!renderer) renderer = Object()->Add<MeshRenderer>();
    mesh = MakeRef<Mesh>();
    // The renderer shares this mesh, so later rebuilds only replace its geometry.
    renderer->mesh = mesh;
    ReGrid();
}

void ReferenceGrid::OnUpdate() {
    if (gridSize == preGridSize && size == preSize && color == preColor && face == preFace && back == preBack) return;
    // Corrected before ReGrid takes its copies; otherwise a negative value would differ from its
    // copy and force a rebuild every frame.
    if (gridSize < 0) gridSize = kLeastGridSize;
    if (size < 0) size = 1;
    ReGrid();
}

void ReferenceGrid::ReGrid() {
    if (!mesh) return;
    if (const Handle<MeshRenderer> renderer = Get<MeshRenderer>()) {
        // Each rebuild makes a new material, so changes made to the old one are lost.
        auto material = MakeRef<Material>();
        // A grid seen from behind shows too; the other look draws it as an overlay's text would.
        material->shader = back ? "Sprites/Default" : "GUI/Text Shader";
        material->blend = Material::Blend::Transparent;
        material->twoSided = back;
        renderer->SetMaterial(material);
    }
    // With gridSize 1 and size 8, half is 4 and the lines run from -4 to 4.
    const float half = gridSize * static_cast<float>(size) / 2;
    const Quat turn = TurnOf(face);
    const Pixel pixel = ToPixel(color);
    std::vector<Mesh::Vertex> vertices;
    // A grid of 8 cells has 9 lines each way with two ends each, so 36 vertices.
    vertices.reserve(4 * static_cast<size_t>(size) + 4);
    for (int k = 0; k <= size; ++k) {
        const float f = static_cast<float>(k) * gridSize;
        for (const Vec3& at :
             {Vec3(-half + f, -half, 0), Vec3(-half + f, half, 0), Vec3(-half, half - f, 0), Vec3(half, half - f, 0)})
            vertices.push_back({turn * at, Vec2(0), pixel});
    }
    std::vector<std::uint32_t> indices(vertices.size());
    // The line topology joins vertices in pairs, and they were pushed in that order, so the
    // indices just count up.
    for (std::uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
    mesh->SetGeometry(std::move(vertices), std::move(indices), MeshTopology::Lines);
    preGridSize = gridSize;
    preSize = size;
    preColor = color;
    preFace = face;
    preBack = back;
}
