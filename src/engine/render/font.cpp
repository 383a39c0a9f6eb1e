/*
 * Measures and draws the characters of one FreeType typeface. Font::GetGlyph measures a character
 * the first time a style of it is asked for and keeps the Glyph in a static map, so later calls
 * return the same object. Measuring works in design units and touches no pixels; Glyph::Rasterize
 * loads the outline again and draws it at the scale asked for. Both go through the single
 * Typeface, whose one glyph slot is overwritten by each load.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/render/bitmap.h"

namespace {

constexpr const char* kTypefaceFile = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr char32_t kMissingGlyphMark = U'□';
constexpr int kLargestSize = 512;
constexpr int kWidestOutline = 16;
// As shares of the font size.
constexpr float kAscent = 0.86f;
constexpr float kBoldGrowth = 0.04f;
// The plain weight is thin for small text on a coloured ground.
constexpr float kPlainGrowth = 0.012f;
// Outlines are measured in 64ths of a pixel.
constexpr float kSubpixels = 64;

class Typeface {
public:
    static Typeface& Get() {
        static Typeface typeface;
        return typeface;
    }

    // This also closes the faces opened from the library, so m_face needs no release of its own.
    ~Typeface() { FT_Done_FreeType(m_library); }

    FT_Library Library() const { return m_library; }
    float UnitsPerEm() const { return m_face->units_per_EM; }

    // FreeType answers 0 for a character the typeface lacks; the box's index then takes its place
    // in both measuring and drawing.
    unsigned IndexOf(char32_t character) const {
        if (const unsigned index = FT_Get_Char_Index(m_face, character)) return index;
        Log::Problem(fmt::format("Missing glyph: U+{:04X}", static_cast<std::uint32_t>(character)));
        return FT_Get_Char_Index(m_face, kMissingGlyphMark);
    }

    // In the typeface's own units, and good until the next call.
    FT_GlyphSlot Load(unsigned index) const {
        FT_Load_Glyph(m_face, index, FT_LOAD_NO_SCALE);
        return m_face->glyph;
    }

private:
    Typeface() {
        if (FT_Init_FreeType(&m_library) != 0 || FT_New_Face(m_library, kTypefaceFile, 0, &m_face) != 0) {
            throw std::runtime_error(fmt::format("Cannot open the typeface {}", kTypefaceFile));
        }
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

float Growth(GlyphStyle style) {
    return style.size * (style.bold ? kBoldGrowth : kPlainGrowth);
}

// MeasureGlyph returns early for these, so they are never logged as missing. A space is not among
// them, because its advance is needed.
bool IsInvisible(char32_t character) {
    return character < U' ' || (character >= 0x7F && character < 0xA0) ||
           (character >= 0x200B && character <= 0x200F) || (character >= 0xFE00 && character <= 0xFE0F) ||
           character == 0xFEFF;
}

Glyph MeasureGlyph(char32_t character, GlyphStyle style) {
    if (IsInvisible(character)) return Glyph(0, style, 0, {});
    const Typeface& typeface = Typeface::Get();
    const unsigned index = typeface.IndexOf(character);
    const FT_Glyph_Metrics& metrics = typeface.Load(index)->metrics;
    const float scale = style.size / typeface.UnitsPerEm();

    Rect bounds;
    if (metrics.width > 0 && metrics.height > 0) {
        // Room on each side for the growth and the outline: bold at size 24 with outline 2 gives
        // 0.96 + 2 = 2.96. The advance below leaves both out, so styles of one size space text
        // alike.
        const float margin = Growth(style) + style.outline;
        bounds = {metrics.horiBearingX * scale - margin, (metrics.horiBearingY - metrics.height) * scale - margin,
                  metrics.width * scale + 2 * margin, metrics.height * scale + 2 * margin};
    }
    return Glyph(index, style, metrics.horiAdvance * scale, bounds);
}

// Raises `coverage` to that of the outline.
void Fill(FT_Outline& outline, int width, int height, std::vector<std::uint8_t>& coverage) {
    std::vector<std::uint8_t> layer(coverage.size());
    FT_Bitmap target{};
    target.width = target.pitch = width;
    target.rows = height;
    target.buffer = layer.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(Typeface::Get().Library(), &outline, &target);
    // The sum is taken as int and capped, so 200 + 100 gives 255 instead of wrapping round.
    for (size_t i = 0; i < layer.size(); ++i) coverage[i] = std::min(coverage[i] + layer[i], 255);
}

// Strokes a copy of the slot's outline, which must already be scaled and placed. The stroke
// overlaps the filled shape, and Fill joins the two into one silhouette. If a step fails,
// `coverage` stays as it was.
void FillStroke(FT_GlyphSlot slot, float radius, int width, int height, std::vector<std::uint8_t>& coverage) {
    FT_Stroker stroker = nullptr;
    FT_Glyph stroked = nullptr;
    if (FT_Stroker_New(Typeface::Get().Library(), &stroker) == 0 && FT_Get_Glyph(slot, &stroked) == 0) {
        FT_Stroker_Set(stroker, std::lround(radius * kSubpixels), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                       0);
        if (FT_Glyph_Stroke(&stroked, stroker, true) == 0) {
            Fill(reinterpret_cast<FT_OutlineGlyph>(stroked)->outline, width, height, coverage);
        }
    }
    // A successful stroke has already freed the unstroked copy and put its result here. Both calls
    // accept null.
    FT_Done_Glyph(stroked);
    FT_Stroker_Done(stroker);
}

}  // namespace

Vec2 Glyph::Size() const {
    return {m_bounds.width, m_bounds.height};
}

// Rounds the edges, not the width: x 1.3 and width 4.5 at scale 2 span 2.6 to 11.6, which gives
// left 2 and width 10.
Rect Glyph::PixelBounds(float scale) const {
    const float left = std::floor(m_bounds.x * scale);
    const float bottom = std::floor(m_bounds.y * scale);
    return {left, bottom, std::ceil((m_bounds.x + m_bounds.width) * scale) - left,
            std::ceil((m_bounds.y + m_bounds.height) * scale) - bottom};
}

Bitmap Glyph::Rasterize(float scale) const {
    const Typeface& typeface = Typeface::Get();
    const Rect box = PixelBounds(scale);
    const FT_GlyphSlot slot = typeface.Load(m_index);

    constexpr float kFixedOne = 65536;
    // From typeface units to 64ths of a pixel, in 16.16 fixed point. With 1000 units per em, size
    // 24 at scale 1 gives a factor of 1.536, so 500 units become 768, or 12 pixels.
    const FT_Fixed factor = std::lround(m_style.size * scale * kSubpixels / typeface.UnitsPerEm() * kFixedOne);
    const FT_Matrix toSubpixels{factor, 0, 0, factor};
    FT_Outline_Transform(&slot->outline, &toSubpixels);
    // Emboldening grows only to the right and upwards.
    const FT_Pos growth = std::lround(Growth(m_style) * scale * kSubpixels);
    FT_Outline_Embolden(&slot->outline, growth);
    // Moves the box's corner to the origin, and back by half the growth to centre the emboldened
    // shape.
    FT_Outline_Translate(&slot->outline, std::lround(-box.x * kSubpixels) - growth / 2,
                         std::lround(-box.y * kSubpixels) - growth / 2);

    Bitmap bitmap(static_cast<int>(box.width), static_cast<int>(box.height));
    std::vector<std::uint8_t> coverage(bitmap.pixels.size());
    Fill(slot->outline, bitmap.width, bitmap.height, coverage);
    if (m_style.outline > 0) FillStroke(slot, m_style.outline * scale, bitmap.width, bitmap.height, coverage);
    // White with premultiplied alpha, as the device's blending expects.
    std::ranges::transform(coverage, bitmap.pixels.begin(), [](std::uint8_t v) { return Pixel{v, v, v, v}; });
    return bitmap;
}

const Glyph& Font::GetGlyph(char32_t character, GlyphStyle style) {
    static std::unordered_map<std::uint64_t, Glyph> glyphs;
    style.size = std::clamp(style.size, 1, kLargestSize);
    style.outline = std::clamp(style.outline, 0, kWidestOutline);
    // The clamps above keep each field within its own bits: size below 65536, outline below 256.
    // They also make sizes beyond the limits share one glyph.
    const std::uint64_t key = std::uint64_t{character} << 32 | style.size << 16 | style.outline << 8 | style.bold;
    auto found = glyphs.find(key);
    if (found == glyphs.end()) found = glyphs.emplace(key, MeasureGlyph(character, style)).first;
    // Adding to an unordered_map does not move its elements, so references handed out earlier stay
    // good.
    return found->second;
}

float Font::Advance(char32_t character, int size) {
    return GetGlyph(character, {.size = size}).Advance();
}

float Font::Ascent(int size) {
    return std::round(size * kAscent);
}
