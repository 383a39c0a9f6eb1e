#include "engine/render/surface.h"

#include <GLES3/gl3.h>

#include <algorithm>

Surface::Surface(Bitmap bitmap, bool repeats) : m_bitmap(std::move(bitmap)), m_repeats(repeats) {}

void Surface::PasteWithMargin(const Bitmap& source, int left, int top) {
    for (int y = -1; y <= source.height; ++y) {
        const Pixel* from = &source.At(0, std::clamp(y, 0, source.height - 1));
        Pixel* to = &m_bitmap.At(left, top + y);
        to[-1] = from[0];
        std::copy_n(from, source.width, to);
        to[source.width] = from[source.width - 1];
    }
    m_dirtyTop = m_dirtyTop < m_dirtyBottom ? std::min(m_dirtyTop, top - 1) : top - 1;
    m_dirtyBottom = std::max(m_dirtyBottom, top + source.height + 1);
}

void Surface::Bind() {
    if (m_texture.Bind(GL_TEXTURE_2D)) {
        const GLint wrap = m_repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_bitmap.width, m_bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_bitmap.pixels.data());
    } else if (m_dirtyTop < m_dirtyBottom) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_dirtyTop, m_bitmap.width, m_dirtyBottom - m_dirtyTop, GL_RGBA,
                        GL_UNSIGNED_BYTE, &m_bitmap.At(0, m_dirtyTop));
    }
    m_dirtyTop = m_dirtyBottom = 0;
}
