// What one camera draws in one frame. It is filled only when a picture is wanted (by the window or a
// screenshot) and needs no display. Everything is drawn by render queue, and within one queue in the
// order it was added; neighbours that share a sheet and a clip become one draw call.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"

class Camera;
class Glyph;
class Material;
class Mesh;
class Texture;

namespace RenderQueue {
constexpr int kOpaque = 2000;
constexpr int kCutout = 2450;
constexpr int kFirstSorted = 2501;  // From here on, the farthest is drawn first.
constexpr int kTransparent = 3000;  // Panels start here.
}  // namespace RenderQueue

// A rectangle in the current transform's xy plane, and the part of an image it shows: (0, 0) is the
// image's bottom left corner and (1, 1) its top right one. A negative uv width or height flips it.
struct Quad {
    Rect rect;
    Rect uv{0, 0, 1, 1};
};

struct ImagePoint {
    Vec2 position;
    Vec2 uv;
};

class DrawList {
public:
    // `targetSize` is the whole picture's size in pixels.
    DrawList(const Camera& camera, Vec2 targetSize);

    // Everything the camera sees now: each DrawSource and each renderer.
    static DrawList Collect(const Camera& camera, Vec2 targetSize);

    const Camera& GetCamera() const { return m_camera; }
    const Mat4& WorldToClip() const { return m_worldToClip; }

    // These hold for the flat drawing that follows.
    void SetQueue(int queue);
    void SetTransform(const Mat4& localToWorld);
    // `worldRect` lies in the world's xy plane. What is wholly outside costs next to nothing.
    void SetClip(const std::optional<Rect>& worldRect);

    // Flat drawing: blended, and never hidden by the depth of models.
    void AddQuad(const Image& image, const Quad& quad, const Color& color);
    void AddQuads(const Image& image, std::span<const Quad> quads, const Color& color);
    // Stretches only what lies inside the texture's border. A rect smaller than the border shrinks it.
    void AddSliced(const Texture& texture, const Rect& rect, const Color& color);
    void AddTriangles(const Image& image, std::span<const ImagePoint> corners, const Color& color);
    void AddGlyph(const Glyph& glyph, Vec2 pen, const Color& color);
    void AddSolid(const Rect& rect, const Color& color);

    // For renderers. These come before the flat drawing of the same queue.
    struct Billboard {
        Vec3 center, right, up;  // World space; the last two reach from the centre to the edges.
        Color color;
    };
    void AddBillboards(const Material& material, std::span<const Billboard> billboards, Vec3 sortPoint);
    void AddMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld);
    // Only the run of the mesh's indices that one material slot draws.
    void AddMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld, const Mesh::Section& section);

    // For the device.
    struct Vertex {
        Vec4 position;  // Clip space.
        Vec2 uv;
        Pixel color;
    };
    struct PixelBox {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const PixelBox&) const = default;
    };
    struct Batch {
        int queue = 0;
        float order = 0;  // Within the queue.
        PixelBox scissor;
        std::shared_ptr<Surface> surface;
        bool depthTest = false;
        // A run of Indices(), or of the mesh's.
        size_t firstIndex = 0, indexCount = 0;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        Mat4 localToClip{1};
        bool mirrored = false;
        // A particle system's billboards, which move by themselves.
        bool particles = false;
    };
    // One draw call each; in drawing order once Collect has returned.
    std::span<const Batch> Batches() const { return m_batches; }
    std::span<const Vertex> Vertices() const { return m_vertices; }
    std::span<const std::uint32_t> Indices() const { return m_indices; }
    const PixelBox& Viewport() const { return m_viewport; }

private:
    Batch RendererBatch(const Material& material, Vec3 sortPoint) const;
    Vec4 ToClip(Vec2 local) const;
    Vec2 ToPixels(const Vec4& clip) const;
    bool IsCulled(const Rect& rect) const;
    float RasterScale(float stretch) const;
    void UseFlatBatch(const std::shared_ptr<Surface>& surface);
    void PushQuad(const Image::Placement& placement, const Quad& quad, Pixel color);
    void PushQuadIndices();

    const Camera& m_camera;
    PixelBox m_viewport;
    Mat4 m_worldToClip;
    float m_density;  // Pixels a design unit.

    int m_queue = RenderQueue::kTransparent;
    PixelBox m_scissor;
    Mat4 m_localToClip;
    float m_pixelsPerUnit = 1;
    bool m_atRest = false;  // Neither turned nor scaled.

    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Batch> m_batches;
};

// Declared at namespace scope by a layer that draws without renderers, as the widgets do:
//     const DrawSource s_panels(&DrawPanels);    // asks list.GetCamera().Sees(layer)
struct DrawSource {
    explicit DrawSource(void (*draw)(DrawList&));
};
