/*
 * Holds a picture's pixels as patches in memory until Bind creates the texture and uploads them.
 * Size queries and Bind go through Made first, which waits for a picture that is still being made
 * on another thread. Bind makes the driver calls here, and BoundName reaches them through it.
 */
#include "engine/render/surface.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>

Surface::Surface(Bitmap bitmap, bool repeats) : m_width(bitmap.width), m_height(bitmap.height), m_repeats(repeats) {
    m_waiting.push_back({0, 0, std::move(bitmap)});
}

Surface::Surface(int width, int height) : m_width(width), m_height(height) {}

std::shared_ptr<Surface> Surface::Later(std::function<Bitmap()> rasterize, bool repeats) {
    auto surface = std::make_shared<Surface>(0, 0);
    surface->m_repeats = repeats;
    surface->m_making = std::async(std::launch::async, std::move(rasterize));
    return surface;
}

const Surface& Surface::Made() const {
    // Taking the result makes the future invalid, so the wait and the size change happen once.
    if (!m_making.valid()) return *this;
    Bitmap bitmap = m_making.get();
    // Texture storage cannot have a side of 0, so a failed picture becomes a single pixel.
    if (bitmap.IsEmpty()) bitmap = Bitmap(1, 1);
    m_width = bitmap.width;
    m_height = bitmap.height;
    m_waiting.push_back({0, 0, std::move(bitmap)});
    return *this;
}

std::shared_ptr<Surface> Surface::ForDrawing(int width, int height) {
    return std::make_shared<Surface>(width, height);
}

void Surface::Replace(Bitmap bitmap) {
    // The texture's storage is fixed in size once made, so a bitmap of another size is ignored.
    if (bitmap.width != m_width || bitmap.height != m_height) return;
    m_waiting.clear();
    m_waiting.push_back({0, 0, std::move(bitmap)});
    m_version = NewVersion();
}

std::uint64_t Surface::NewVersion() {
    static std::atomic<std::uint64_t> s_last = 0;
    return ++s_last;
}

unsigned Surface::BoundName() {
    Bind();
    return m_texture.Name();
}

void Surface::PasteWithMargin(const Bitmap& source, int left, int top) {
    // A 10 by 10 source pasted at (5, 5) becomes a 12 by 12 patch at (4, 4), so `left` and `top`
    // must be at least 1.
    Bitmap framed(source.width + 2, source.height + 2);
    for (int y = 0; y < framed.height; ++y) {
        const Pixel* from = &source.At(0, std::clamp(y - 1, 0, source.height - 1));
        Pixel* to = &framed.At(1, y);
        to[-1] = from[0];
        std::copy_n(from, source.width, to);
        to[source.width] = from[source.width - 1];
    }
    m_waiting.push_back({left - 1, top - 1, std::move(framed)});
}

void Surface::Bind() {
    Made();
    // Storage and sampling are set up only for a new texture; later calls just upload what waits.
    if (m_texture.Bind(GL_TEXTURE_2D)) {
        const GLint wrap = m_repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, m_width, m_height);
    }
    for (const auto& [left, top, bitmap] : m_waiting) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        bitmap.pixels.data());
    }
    // The driver has copied the pixels by the time glTexSubImage2D returns, so they can be freed.
    m_waiting.clear();
}
