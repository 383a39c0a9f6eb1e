/*
 * Draws a texture inside a widget's rectangle as a plain quad, a sliced image, a sector or an
 * ellipse. Draw keeps two rectangles in step, one in the object's space and one in fractions of
 * the texture: it fits, crops and flips them, then cuts both by the fill or hands them to a fan.
 * The texture comes from ShownTexture, which Sprite answers from a cache keyed by its names.
 */
#include "engine/widgets/image_widget.h"

#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"

COMPONENT(ImageWidget, Widget, FIELDS(fillAmount, fill, fillInverted, flipX, flipY, keepAspect, crop, round, uv))
COMPONENT(Sprite, ImageWidget, FIELDS(sprite, atlas, fallback))
COMPONENT(Picture, ImageWidget, FIELDS(texture))

namespace {

// Only this exact `uv` lets a bordered image be drawn sliced.
constexpr Rect kWhole{0, 0, 1, 1};

// `part` counts in fractions of `rect`.
Rect PartOf(const Rect& rect, const Rect& part) {
    return {rect.x + rect.width * part.x, rect.y + rect.height * part.y, rect.width * part.width,
            rect.height * part.height};
}

// The largest centred box with the image's proportions. A 50x50 image in a 200x100 rectangle gets
// the scale min(4, 2) = 2 and so a box of 100x100.
Rect FittedInto(const Rect& rect, Vec2 imageSize) {
    const Vec2 half = imageSize * std::min(rect.width / imageSize.x, rect.height / imageSize.y) / 2.0f;
    return Rect::FromCorners(rect.Center() - half, rect.Center() + half);
}

// A fan from the centre, cut at the corners so that it follows the rectangle's edge.
void DrawSector(DrawList& list, const Texture& texture, const Quad& quad, float turns, bool anticlockwise,
                Color color) {
    const auto pointAt = [&](Vec2 fraction) {
        return ImagePoint{quad.rect.Min() + quad.rect.Size() * fraction, quad.uv.Min() + quad.uv.Size() * fraction};
    };
    const auto edgeAt = [&](float turn) {
        const float angle = (anticlockwise ? -2 : 2) * Math::kPi * turn;
        const Vec2 direction(std::sin(angle), std::cos(angle));
        // Dividing by the longer component pushes the point from the circle out to the square. An
        // eighth of a turn gives (0.71, 0.71), which becomes (1, 1), the top right corner.
        return pointAt(0.5f + 0.5f * direction / std::max(std::abs(direction.x), std::abs(direction.y)));
    };
    // The corners lie at odd eighths, so no slice spans one. For 0.3 turns the slices end at
    // 0.125, 0.25 and 0.3.
    constexpr float kEighth = 0.125f;
    for (float from = 0; from < turns; from += kEighth) {
        const ImagePoint corners[] = {pointAt(Vec2(0.5f)), edgeAt(from), edgeAt(std::min(from + kEighth, turns))};
        list.AddTriangles(texture, corners, color);
    }
}

// The ellipse inscribed in the quad, as a fan of thin slices.
void DrawRound(DrawList& list, const Texture& texture, const Quad& quad, Color color) {
    constexpr int kSlices = 48;
    const auto pointAt = [&](int slice) {
        const float angle = 2 * Math::kPi * static_cast<float>(slice) / kSlices;
        const Vec2 fraction = 0.5f + 0.5f * Vec2(std::sin(angle), std::cos(angle));
        return ImagePoint{quad.rect.Min() + quad.rect.Size() * fraction, quad.uv.Min() + quad.uv.Size() * fraction};
    };
    const ImagePoint centre{quad.rect.Center(), quad.uv.Center()};
    for (int slice = 0; slice < kSlices; ++slice) {
        const ImagePoint corners[] = {centre, pointAt(slice), pointAt(slice + 1)};
        list.AddTriangles(texture, corners, color);
    }
}

}  // namespace

Vec2 ImageWidget::Size() const {
    // One side that is not 0 is enough to count as a given size; the other is then returned as it
    // is, even if 0.
    if (size != Vec2(0)) return size;
    const Texture* texture = ShownTexture();
    return texture ? texture->Size() : size;
}

void ImageWidget::SetNativeSize() {
    if (const Texture* texture = ShownTexture()) size = texture->Size();
}

void ImageWidget::Draw(DrawList& list, Color tint) const {
    const Texture* texture = ShownTexture();
    const float amount = Math::Clamp01(fillAmount);
    if (!texture || amount == 0) return;

    Quad quad{keepAspect ? FittedInto(LocalRect(), texture->Size()) : LocalRect(), uv};
    if (quad.rect.width <= 0 || quad.rect.height <= 0) return;
    // The rectangle's size in texture fractions sets the proportions of the part shown. A 200x100
    // texture in a 100x100 rectangle gives (0.5, 1), so `uv` narrows to x from 0.25 to 0.75 at
    // full height.
    if (crop) quad.uv = FittedInto(uv, quad.rect.Size() / texture->Size());
    // A flip starts at the far edge and runs back with a negative size. The result no longer
    // equals kWhole, so a flipped image is drawn as a plain quad even if it has a border.
    if (flipX || flipY)
        quad.uv = PartOf(quad.uv, {flipX ? 1.0f : 0, flipY ? 1.0f : 0, flipX ? -1.0f : 1, flipY ? -1.0f : 1});
    tint = tint * color;
    if (round) return DrawRound(list, *texture, quad, tint);
    if (amount < 1 && fill == Fill::Radial) return DrawSector(list, *texture, quad, amount, fillInverted, tint);

    // Inverted, an amount of 0.25 starts at 0.75 and fills the last quarter. A full radial image
    // also arrives here and is drawn whole.
    const float start = fillInverted ? 1 - amount : 0;
    const Rect filled = fill == Fill::Vertical ? Rect{0, start, 1, amount} : Rect{start, 0, amount, 1};
    // A sliced image is laid out anew in the filled part, while a plain one has its `uv` cut by
    // the same share, so it is uncovered and not squeezed.
    if (texture->HasBorder() && quad.uv == kWhole)
        list.AddSliced(*texture, PartOf(quad.rect, filled), tint);
    else
        list.AddQuad(*texture, {PartOf(quad.rect, filled), PartOf(quad.uv, filled)}, tint);
}

const Texture* Sprite::ShownTexture() const {
    if (sprite != m_foundSprite || atlas != m_foundAtlas) {
        m_foundSprite = sprite;
        m_foundAtlas = atlas;
        Atlas& own = Atlas::Get(atlas);
        Atlas& kit = Atlas::Get(kKitAtlas);
        const bool known = sprite.empty() || own.Has(sprite) || kit.Has(sprite);
        const std::string& name = known || fallback.empty() ? sprite : fallback;
        // The sprite's own atlas wins over the kit when both have the name. The kit is asked only
        // when it alone has it.
        m_found = (!own.Has(name) && kit.Has(name) ? kit : own).Find(name);
    }
    return m_found.Get();
}
