/*
 * Holds a texture to draw into, whose surface is made on first use. Setting a size only records
 * it; DrawSurface, which both placement calls go through, makes a new surface once the clamped
 * size differs from the last.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/surface.h"

Ref<RenderTexture> RenderTexture::Create(int width, int height) {
    const auto texture = MakeRef<RenderTexture>();
    texture->SetSize(width, height);
    return texture;
}

void RenderTexture::SetSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
}

glm::ivec2 RenderTexture::Checked() const {
    const glm::ivec2 wanted(width, height);
    const glm::ivec2 allowed = glm::clamp(wanted, glm::ivec2(1), glm::ivec2(kLargestSide));
    // After DrawSurface has kept the clamped size, the same wrong size is not reported again.
    if (allowed != wanted && allowed != m_made)
        Log::Problem(fmt::format("A render texture cannot be {} by {} pixels", width, height));
    return allowed;
}

Vec2 RenderTexture::Size() const {
    return Vec2(glm::clamp(glm::ivec2(width, height), glm::ivec2(1), glm::ivec2(kLargestSide)));
}

const std::shared_ptr<Surface>& RenderTexture::DrawSurface() const {
    const glm::ivec2 size = Checked();
    // A new size starts with a new surface, and nothing drawn before is copied over.
    if (!m_placement.surface || size != m_made) {
        m_made = size;
        // What the device draws has its first row at the bottom, as uv counts.
        m_placement = {Surface::ForDrawing(size.x, size.y), {0, 0}, {1, 1}};
    }
    return m_placement.surface;
}

const Image::Placement& RenderTexture::Place(float) const {
    DrawSurface();
    return m_placement;
}

const Image::Placement& RenderTexture::PlaceRepeating(float) const {
    DrawSurface();
    return m_placement;
}
