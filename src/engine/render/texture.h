// A picture: an SVG drawing, which stays sharp at any size, or a PNG or JPEG file. Its size is known at once.
//
// A drawing that is stretched as a frame names the part that keeps its size on its root element, with one
// number or with four (left, top, right, bottom):
//   <svg width="64" height="64" data-border="20">
#pragma once

#include <string_view>

#include "engine/base/asset.h"
#include "engine/base/ref.h"
#include "engine/render/bitmap.h"
#include "engine/render/image.h"

class Texture : public Asset, public Image {
public:
    struct Border {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    static constexpr const char* kExtensions[] = {".svg", ".png", ".jpg"};
    // A damaged file is reported once and looks like the placeholder.
    static Ref<Texture> Decode(const ContentFile& file);
    // Null when the bytes are no picture.
    static Ref<Texture> FromBytes(std::string_view bytes);
    static Ref<Texture> FromBitmap(Bitmap bitmap);

    static const Ref<Texture>& White();
    static const Ref<Texture>& SoftDot();
    // Stands in for a missing or damaged picture.
    static const Ref<Texture>& Placeholder();

    Vec2 Size() const override { return m_size; }
    int Width() const { return Math::RoundToInt(Size().x); }
    int Height() const { return Math::RoundToInt(Size().y); }
    const Border& GetBorder() const { return m_border; }
    bool HasBorder() const { return m_border.left + m_border.top + m_border.right + m_border.bottom > 0; }

    Bitmap Rasterize(float scale) const override;

private:
    static Ref<Texture> FromSvg(std::string_view svg);
    bool IsScalable() const override { return m_bitmap.IsEmpty(); }
    std::optional<Later> RasterizeLater(float scale) const override;
    static Bitmap RasterizeSvg(std::string_view head, std::string_view tail, Vec2 pixels, std::string_view name);
    Vec2 PixelsAt(float scale) const;

    Vec2 m_size{1};
    Border m_border;
    Bitmap m_bitmap;
    // A drawing, split where its root element's attributes end.
    std::string m_svgHead, m_svgTail;
};
