/*
 * Turns what one camera sees into vertices, indices and batches. Collect makes the list, lets the
 * renderers and then the registered sources add to it, and sorts the batches by queue and order.
 * Queue, transform and clip are state that the flat adding calls read, so they must be set before
 * those calls. Flat pictures are put into clip space here and share a batch with the one before
 * where they can. A mesh gets a batch of its own, which points to the mesh and carries its matrix.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace {

// Images are rasterised at the display's density times a power of two, so a tween makes only a few copies.
constexpr float kSmallestLevel = 0.25f;
constexpr float kLargestLevel = 8;
// A picture may be drawn up to 8 percent larger than its raster before the next level, with four
// times the pixels, is taken.
constexpr float kMagnificationAllowed = 1.08f;
constexpr float kRestTolerance = 0.004f;

// A local static exists from the first call on, so a DrawSource can register even while other
// globals are still being set up.
std::vector<void (*)(DrawList&)>& Sources() {
    static std::vector<void (*)(DrawList&)> sources;
    return sources;
}

int ToPixel(float value) {
    constexpr float kFar = 1e6f;
    // NaN fails the comparison and becomes the low bound; the bounds keep the rounded value within
    // an int.
    return value > -kFar ? static_cast<int>(std::lround(std::min(value, kFar))) : static_cast<int>(-kFar);
}

// Rounds the edges and not the size, so boxes that share an edge neither overlap nor leave a gap:
// 10.4 to 20.6 gives x 10 and width 11. Ends in the wrong order give size 0.
DrawList::PixelBox BoxBetween(Vec2 low, Vec2 high) {
    const int x = ToPixel(low.x), y = ToPixel(low.y);
    return {x, y, std::max(ToPixel(high.x) - x, 0), std::max(ToPixel(high.y) - y, 0)};
}

// The cuts of one axis of a sliced image: where they lie in the rect, and in the image.
struct Slices {
    std::array<float, 4> at, uv;

    Slices(float start, float length, float imageLength, float before, float after) {
        // Borders too long for the rect shrink together: 30 and 30 in a length of 40 become 20 and
        // 20, with nothing between them. The cuts in the image stay where they are.
        const float shrink = before + after > length && before + after > 0 ? length / (before + after) : 1;
        at = {start, start + before * shrink, start + length - after * shrink, start + length};
        uv = {0, before / imageLength, 1 - after / imageLength, 1};
    }
};

}  // namespace

DrawSource::DrawSource(void (*draw)(DrawList&)) {
    Sources().push_back(draw);
}

DrawList::DrawList(const Camera& camera, Vec2 targetSize) : m_camera(camera), m_worldToClip(camera.WorldToClip()) {
    const Rect& share = camera.viewport;
    m_viewport = BoxBetween(Vec2(share.x, share.y) * targetSize,
                            Vec2(share.x + share.width, share.y + share.height) * targetSize);
    m_scissor = m_viewport;
    // Pixels for one design unit, by the tighter side of the viewport.
    m_density =
        std::min(m_viewport.width / float(Screen::kDesignWidth), m_viewport.height / float(Screen::kDesignHeight));
    // Reads the viewport and the density, so it comes after both.
    SetTransform(Mat4(1));
}

DrawList DrawList::Collect(const Camera& camera, Vec2 targetSize) {
    DrawList list(camera, targetSize);
    // Besides showing nothing, an empty viewport has density 0, by which RasterScale would divide.
    if (list.m_viewport.width == 0 || list.m_viewport.height == 0) return list;
    Renderer::DrawAll(list);
    for (const auto& source : Sources()) source(list);
    // Flat batches share the largest order, so within a queue they follow the renderers' batches,
    // and the stable sort keeps them in the order they were added.
    std::ranges::stable_sort(list.m_batches, [](const Batch& a, const Batch& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.order < b.order;
    });
    return list;
}

// For the flat pictures added from now on; meshes and billboards take the queue of their material.
void DrawList::SetQueue(int queue) {
    m_queue = queue;
}

void DrawList::SetTransform(const Mat4& localToWorld) {
    m_localToClip = m_worldToClip * localToWorld;
    // The scale is measured at the local origin. The floor under w keeps an origin on or behind
    // the camera's plane from dividing by zero or turning the sign.
    const Vec2 halfSize = Vec2(m_viewport.width, m_viewport.height) / (2 * std::max(m_localToClip[3].w, 1e-4f));
    const Vec2 right = Vec2(m_localToClip[0]) * halfSize;
    const Vec2 up = Vec2(m_localToClip[1]) * halfSize;
    m_pixelsPerUnit = std::max(glm::length(right), glm::length(up));
    // Zero when one unit is exactly `m_density` pixels along both axes and nothing is turned. At
    // density 2, a scale of 1.01 gives a drift of 0.04, above the 0.008 allowed, so a growing
    // picture is not snapped to pixels.
    const float drift = std::abs(right.x - m_density) + std::abs(up.y - m_density) + std::abs(right.y) + std::abs(up.x);
    m_atRest = m_camera.orthographic && drift < kRestTolerance * m_density;
}

void DrawList::SetClip(const std::optional<Rect>& worldRect) {
    m_scissor = m_viewport;
    if (!worldRect) return;
    const Vec2 a = ToPixels(m_worldToClip * Vec4(worldRect->x, worldRect->y, 0, 1));
    const Vec2 b =
        ToPixels(m_worldToClip * Vec4(worldRect->x + worldRect->width, worldRect->y + worldRect->height, 0, 1));
    const Vec2 origin(m_viewport.x, m_viewport.y);
    // The corners may swap under a turned camera, hence the min and max. A clip wholly outside the
    // viewport ends with size 0.
    m_scissor = BoxBetween(glm::max(glm::min(a, b), origin),
                           glm::min(glm::max(a, b), origin + Vec2(m_viewport.width, m_viewport.height)));
}

void DrawList::AddQuad(const Image& image, const Quad& quad, const Color& color) {
    AddQuads(image, {&quad, 1}, color);
}

void DrawList::AddQuads(const Image& image, std::span<const Quad> quads, const Color& color) {
    // An empty span also returns here, before the stretch is worked out from no quads at all.
    if (color.a <= 0 || std::ranges::all_of(quads, [this](const Quad& quad) { return IsCulled(quad.rect); })) return;

    // The least stretched piece decides: the corners of a sliced image, not its middle.
    const Vec2 size = image.Size();
    float stretch = std::numeric_limits<float>::max();
    for (const Quad& quad : quads) {
        // Units drawn for each unit of the image's size: a quad 50 wide that shows half of a 200
        // wide image has a stretch of 50 / 100 = 0.5.
        stretch = std::min({stretch, std::abs(quad.rect.width / (quad.uv.width * size.x)),
                            std::abs(quad.rect.height / (quad.uv.height * size.y))});
    }
    const Image::Placement& placement = image.Place(RasterScale(stretch));
    const Pixel tint = Pixel::Premultiplied(color);
    UseFlatBatch(placement.surface);
    for (const Quad& quad : quads) PushQuad(placement, quad, tint);
}

// Corners keep their size, edges stretch one way and the middle both. A 30 wide image with borders
// of 10, drawn 100 wide, is cut at 0, 10, 90 and 100: the corners have stretch 1 and the middle 8.
void DrawList::AddSliced(const Texture& texture, const Rect& rect, const Color& color) {
    const Texture::Border border = texture.GetBorder();
    const Slices across(rect.x, rect.width, texture.Size().x, border.left, border.right);
    const Slices up(rect.y, rect.height, texture.Size().y, border.bottom, border.top);
    std::array<Quad, 9> quads;
    size_t count = 0;
    for (size_t y = 0; y < 3; ++y) {
        for (size_t x = 0; x < 3; ++x) {
            const Rect piece{across.at[x], up.at[y], across.at[x + 1] - across.at[x], up.at[y + 1] - up.at[y]};
            // A missing border has no width in the image either, and AddQuads would divide by it.
            if (piece.width <= 0 || piece.height <= 0) continue;
            quads[count++] = {piece,
                              {across.uv[x], up.uv[y], across.uv[x + 1] - across.uv[x], up.uv[y + 1] - up.uv[y]}};
        }
    }
    // In one call, so that all pieces come from the same raster.
    AddQuads(texture, {quads.data(), count}, color);
}

void DrawList::AddTriangles(const Image& image, std::span<const ImagePoint> corners, const Color& color) {
    if (color.a <= 0 || corners.size() < 3) return;
    // The first edge stands for the whole shape, so its two corners must differ in the image.
    const float stretch = glm::distance(corners[0].position, corners[1].position) /
                          glm::length((corners[0].uv - corners[1].uv) * image.Size());
    const Image::Placement& placement = image.Place(RasterScale(stretch));
    const Pixel tint = Pixel::Premultiplied(color);
    UseFlatBatch(placement.surface);
    // Leftover corners are dropped: 7 corners make 2 triangles.
    for (const ImagePoint& corner : corners.first(corners.size() / 3 * 3)) {
        m_indices.push_back(static_cast<std::uint32_t>(m_vertices.size()));
        m_vertices.push_back({ToClip(corner.position), placement.origin + placement.extent * corner.uv, tint});
        ++m_batches.back().indexCount;
    }
}

void DrawList::AddGlyph(const Glyph& glyph, Vec2 pen, const Color& color) {
    const Rect& bounds = glyph.Bounds();
    // Tested before Place, so an unseen glyph asks for no raster.
    if (color.a <= 0 || bounds.width <= 0 ||
        IsCulled({pen.x + bounds.x, pen.y + bounds.y, bounds.width, bounds.height}))
        return;
    const float scale = RasterScale(1);
    const Rect box = glyph.PixelBounds(scale);
    const Image::Placement& placement = glyph.Place(scale);
    UseFlatBatch(placement.surface);
    // The box is in raster pixels, so the scale is divided out: at scale 2, a box 24 wide covers
    // 12 units.
    PushQuad(placement, {{pen.x + box.x / scale, pen.y + box.y / scale, box.width / scale, box.height / scale}},
             Pixel::Premultiplied(color));
}

void DrawList::AddSolid(const Rect& rect, const Color& color) {
    // Drawn as a tinted picture, so it can share a batch with others on the same surface.
    AddQuad(*Texture::White(), {rect}, color);
}

void DrawList::AddBillboards(const Material& material, std::span<const Billboard> billboards, Vec3 sortPoint) {
    if (billboards.empty()) return;
    const Texture& texture = material.texture ? *material.texture : *Texture::SoftDot();
    const Image::Placement& placement = texture.Place(1);
    // Added before the loop, because PushQuadIndices counts into the last batch.
    Batch& batch = m_batches.emplace_back(RendererBatch(material, sortPoint));
    batch.surface = placement.surface;
    batch.firstIndex = m_indices.size();
    batch.particles = true;

    for (const Billboard& billboard : billboards) {
        Pixel tint = Pixel::Premultiplied(billboard.color * material.color);
        // Colours are premultiplied, so one that covers nothing is simply added.
        if (material.blend == Material::Blend::Additive) tint.a = 0;
        for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
            // `right` and `up` reach from the centre to the sides, so corner 0 becomes -1 and
            // corner 1 becomes +1. These are world positions: SetTransform has no effect on them.
            const Vec3 position =
                billboard.center + billboard.right * (2 * corner.x - 1) + billboard.up * (2 * corner.y - 1);
            m_vertices.push_back(
                {m_worldToClip * Vec4(position, 1), placement.origin + placement.extent * corner, tint});
        }
        PushQuadIndices();
    }
}

void DrawList::AddMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld) {
    AddMesh(mesh, material, localToWorld, {0, 0, static_cast<std::uint32_t>(mesh.Indices().size())});
}

void DrawList::AddMesh(const Mesh& mesh, const Material& material, const Mat4& localToWorld,
                       const Mesh::Section& section) {
    if (section.indexCount == 0) return;
    Batch& batch = m_batches.emplace_back(RendererBatch(material, localToWorld * Vec4(mesh.Center(), 1)));
    // The batch holds only pointers, so the mesh and the material must outlive the list.
    batch.mesh = &mesh;
    batch.firstIndex = section.firstIndex;
    batch.indexCount = section.indexCount;
    batch.material = &material;
    batch.localToClip = m_worldToClip * localToWorld;
    // A scale such as (-1, 1, 1) has determinant -1 and reverses the winding of the triangles.
    batch.mirrored = glm::determinant(glm::mat3(localToWorld)) < 0;
}

// Takes the whole viewport as its scissor, so SetClip does not cut meshes or billboards. The depth
// test also marks the batch as one that flat pictures may not join.
DrawList::Batch DrawList::RendererBatch(const Material& material, Vec3 sortPoint) const {
    const int queue = material.Queue();
    const float distance = m_camera.WorldToViewport(sortPoint).z;
    // Solid things go nearest first, so that what they hide is never shaded.
    const float order = queue < RenderQueue::kFirstSorted ? distance : -distance;
    // A NaN would break the ordering that the sort relies on.
    return {.queue = queue, .order = std::isnan(order) ? 0 : order, .scissor = m_viewport, .depthTest = true};
}

// Flat things lie at local z 0, so the third column drops out.
Vec4 DrawList::ToClip(Vec2 local) const {
    return m_localToClip[0] * local.x + m_localToClip[1] * local.y + m_localToClip[3];
}

Vec2 DrawList::ToPixels(const Vec4& clip) const {
    return {m_viewport.x + (clip.x / clip.w + 1) * 0.5f * m_viewport.width,
            m_viewport.y + (clip.y / clip.w + 1) * 0.5f * m_viewport.height};
}

bool DrawList::IsCulled(const Rect& rect) const {
    // Written so that NaN is culled along with a scale of zero.
    if (!(m_pixelsPerUnit > 0)) return true;
    // The test below takes one scale for the whole rect, which does not hold under perspective.
    if (!m_camera.orthographic) return false;
    const Vec2 center = ToPixels(ToClip({rect.x + rect.width / 2, rect.y + rect.height / 2}));
    // Half the size of the upright box around the rect, turned or not. Clip space is 2 wide, so a
    // rect 0.5 wide in clip space reaches 0.5 * 800 / 4 = 100 pixels each way in a viewport of
    // 800.
    const Vec2 reach =
        (glm::abs(Vec2(m_localToClip[0]) * rect.width) + glm::abs(Vec2(m_localToClip[1]) * rect.height)) *
        Vec2(m_viewport.width, m_viewport.height) / 4.0f;
    return center.x + reach.x <= m_scissor.x || center.x - reach.x >= m_scissor.x + m_scissor.width ||
           center.y + reach.y <= m_scissor.y || center.y - reach.y >= m_scissor.y + m_scissor.height;
}

float DrawList::RasterScale(float stretch) const {
    // At the display's own scale this is 1 / 1.08 = 0.93, so the level climbs from 0.25 through
    // 0.5 to 1. A stretch of 1.5 wants 1.39 and gets 2. Beyond 8 the picture is simply magnified.
    const float wanted = m_pixelsPerUnit * stretch / (m_density * kMagnificationAllowed);
    float level = kSmallestLevel;
    while (level < wanted && level < kLargestLevel) level *= 2;
    return m_density * level;
}

void DrawList::UseFlatBatch(const std::shared_ptr<Surface>& surface) {
    if (!m_batches.empty()) {
        const Batch& last = m_batches.back();
        // Only the last batch will do: joining an earlier one would paint this picture beneath
        // what was added in between.
        if (!last.depthTest && last.surface == surface && last.queue == m_queue && last.scissor == m_scissor) return;
    }
    m_batches.push_back({.queue = m_queue,
                         .order = std::numeric_limits<float>::max(),
                         .scissor = m_scissor,
                         .surface = surface,
                         .firstIndex = m_indices.size()});
}

void DrawList::PushQuad(const Image::Placement& placement, const Quad& quad, Pixel color) {
    Vec4 origin = ToClip({quad.rect.x, quad.rect.y});
    Vec4 right = m_localToClip[0] * quad.rect.width;
    Vec4 up = m_localToClip[1] * quad.rect.height;
    if (m_atRest) {
        // Neither turned nor scaled: on whole pixels, text and thin lines stay sharp. The bias keeps the two
        // ends of a quad that lies on half pixels from rounding different ways.
        constexpr float kRounding = 0.47f;
        const Vec2 half = Vec2(m_viewport.width, m_viewport.height) / 2.0f;
        // Edges at 10.5 and 20.5 become 10.97 and 20.97 and drop to 10 and 20, so the width stays
        // 10. No division by w is needed, as it is 1 for an orthographic camera.
        const auto snap = [&](Vec2 clip) { return glm::floor((clip + 1.0f) * half + kRounding) / half - 1.0f; };
        const Vec2 low = snap(origin), high = snap(origin + right + up);
        origin = Vec4(low, origin.z, origin.w);
        // Rebuilt from the snapped corners, which also drops the slight turn that the tolerance
        // lets through.
        right = Vec4(high.x - low.x, 0, 0, 0);
        up = Vec4(0, high.y - low.y, 0, 0);
    }
    // From the image's own 0 to 1 into its part of the surface: with origin 0.5 and extent 0.25,
    // 0.2 becomes 0.55.
    const Vec2 uv = placement.origin + placement.extent * Vec2(quad.uv.x, quad.uv.y);
    const Vec2 span = placement.extent * Vec2(quad.uv.width, quad.uv.height);
    m_vertices.push_back({origin, uv, color});
    m_vertices.push_back({origin + right, {uv.x + span.x, uv.y}, color});
    m_vertices.push_back({origin + right + up, uv + span, color});
    m_vertices.push_back({origin + up, {uv.x, uv.y + span.y}, color});
    PushQuadIndices();
}

// Expects the four corners just pushed, in order around the quad, and their batch last. With 8
// vertices it adds 4, 5, 6 and 4, 6, 7.
void DrawList::PushQuadIndices() {
    const auto first = static_cast<std::uint32_t>(m_vertices.size() - 4);
    m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    m_batches.back().indexCount += 6;
}
