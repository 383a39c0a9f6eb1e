// The game's one typeface. Metrics need no display, and are in design units with y up from the baseline.
#pragma once

#include <memory>

#include "engine/render/image.h"

struct GlyphStyle {
    int size = 24;
    bool bold = false;
    // Above zero: the glyph's silhouette grown by this much, to be drawn under the plain glyph.
    int outline = 0;
};

// One character in one style. Glyphs live as long as the process, so a label may keep pointers to them.
class Glyph : public Image {
public:
    Glyph(unsigned index, GlyphStyle style, float advance, Rect bounds)
        : m_index(index), m_style(style), m_advance(advance), m_bounds(bounds) {}

    float Advance() const { return m_advance; }
    // Around the pen; empty for a space.
    const Rect& Bounds() const { return m_bounds; }
    // Grown to whole pixels at `scale` pixels a unit, and given in those pixels.
    Rect PixelBounds(float scale) const;
    Vec2 Size() const override;

private:
    Bitmap Rasterize(float scale) const override;

    unsigned m_index;
    GlyphStyle m_style;
    float m_advance;
    Rect m_bounds;
};

namespace Font {

// A character the typeface lacks is logged once and drawn as a box. Control characters are empty.
const Glyph& GetGlyph(char32_t character, GlyphStyle style);
// The same whether bold or outlined.
float Advance(char32_t character, int size);

// A line is `size` high: Ascent above the baseline and the rest below. Add your own line spacing.
float Ascent(int size);

}  // namespace Font
