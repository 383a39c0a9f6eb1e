/*
 * Turns the bytes of a picture into a texture that holds either a decoded bitmap or the text of an
 * SVG drawing, and makes pixels from it at a given scale. An empty `m_bitmap` is what marks a
 * drawing. FromSvg reads size and border from the root element and splits the text there, so that
 * RasterizeSvg can insert the wanted pixel size between the halves. A drawing that cannot be
 * rasterized falls back to the placeholder.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/base/log.h"

namespace {

constexpr float kLongestSide = 4096;

constexpr std::string_view kPlaceholderSvg = R"(<svg width="32" height="32" data-border="8">
<rect x="1" y="1" width="30" height="30" rx="6" fill="#a0a0a0" fill-opacity="0.5" stroke="#808080" stroke-width="2"/></svg>)";

// The numbers that an attribute's value begins with; none when it is absent or a percentage.
std::vector<float> NumbersOf(std::string_view element, std::string_view attribute) {
    std::vector<float> numbers;
    const std::string start = fmt::format("{}=", attribute);
    size_t at = element.find(start);
    // Whitespace must come before the name, or `width` would be found inside `stroke-width`. The
    // element begins with `<svg`, so a match is never at index 0.
    while (at != element.npos && !std::isspace(static_cast<unsigned char>(element[at - 1])))
        at = element.find(start, at + 1);
    if (at == element.npos || at + start.size() >= element.size()) return numbers;

    const char* const end = element.data() + element.size();
    // The extra 1 steps over the opening quote. From there `0 0 32 32` gives four numbers and ends
    // at the closing quote, `12px` gives 12, and `100%` gives none.
    const char* next = element.data() + at + start.size() + 1;
    while (true) {
        next = std::find_if(next, end, [](char c) { return c != ' ' && c != ','; });
        float number = 0;
        const auto [after, error] = std::from_chars(next, end, number);
        if (error != std::errc()) return numbers;
        if (after != end && *after == '%') return {};
        numbers.push_back(number);
        next = after;
    }
}

}  // namespace

Ref<Texture> Texture::Decode(const ContentFile& file) {
    if (Ref<Texture> texture = FromBytes(file.bytes)) return texture;
    Log::Problem("Damaged picture: " + file.path);
    return FromSvg(kPlaceholderSvg);
}

Ref<Texture> Texture::FromBytes(std::string_view bytes) {
    // Skips blanks and a UTF-8 byte order mark. Bytes that do not then start with `<` go to the
    // bitmap decoder whole.
    const size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != bytes.npos && bytes[first] == '<') return FromSvg(bytes);
    Bitmap bitmap = Bitmap::Decode(bytes);
    return bitmap.IsEmpty() ? nullptr : FromBitmap(std::move(bitmap));
}

Ref<Texture> Texture::FromBitmap(Bitmap bitmap) {
    const auto texture = MakeRef<Texture>();
    // An empty bitmap would make the texture count as a drawing, one without any text, so a single
    // pixel takes its place.
    texture->m_bitmap = bitmap.IsEmpty() ? Bitmap(1, 1) : std::move(bitmap);
    texture->m_size = Vec2(texture->m_bitmap.width, texture->m_bitmap.height);
    return texture;
}

Ref<Texture> Texture::FromSvg(std::string_view svg) {
    const size_t open = svg.find("<svg");
    const size_t close = svg.find('>', open);
    // Without `<svg` the search for `>` starts at npos and fails too, so this one test covers
    // both. The closing tag is required, which turns away a drawing that was cut short.
    if (close == svg.npos || svg.find("</svg>", close) == svg.npos) return nullptr;
    // An error page may well hold a drawing.
    if (svg.substr(0, open).find("<html") != svg.npos) return nullptr;

    const std::string_view root = svg.substr(open, close - open);
    const std::vector<float> width = NumbersOf(root, "width"), height = NumbersOf(root, "height");
    const std::vector<float> viewBox = NumbersOf(root, "viewBox"), border = NumbersOf(root, "data-border");

    const auto texture = MakeRef<Texture>();
    Vec2& size = texture->m_size;
    size = viewBox.size() == 4 ? Vec2(viewBox[2], viewBox[3]) : Vec2(0);
    // Width and height win over the view box when both are plain numbers. With `width="100%"` and
    // a view box of `0 0 64 32` the size is 64 by 32.
    if (!width.empty() && !height.empty()) size = {width[0], height[0]};
    // Written as a negation so that a NaN size is refused as well.
    if (!(size.x >= 1 && size.y >= 1 && size.x <= kLongestSide && size.y <= kLongestSide)) return nullptr;

    if (border.size() == 1) texture->m_border = {border[0], border[0], border[0], border[0]};
    if (border.size() == 4) texture->m_border = {border[0], border[1], border[2], border[3]};
    texture->m_svgHead = root;
    // Without a view box, a new width and height would change the canvas but not scale the
    // drawing, so its own size becomes the box.
    if (viewBox.size() != 4) texture->m_svgHead += fmt::format(R"( viewBox="0 0 {} {}")", size.x, size.y);
    // The tail starts with the `>` itself, which leaves the head open for more attributes.
    texture->m_svgTail = svg.substr(close);
    return texture;
}

const Ref<Texture>& Texture::White() {
    static const Ref<Texture> white = FromBitmap(Bitmap(2, 2, {255, 255, 255, 255}));
    return white;
}

const Ref<Texture>& Texture::SoftDot() {
    static const Ref<Texture> dot = [] {
        constexpr int kSize = 64;
        Bitmap bitmap(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres are mapped to -1 to 1, so the radius is near 0 in the middle and
                // about 1.39 in the corners, where smoothstep stops at 1 and alpha is 0.
                const float radius = glm::length((Vec2(x, y) + 0.5f) * (2.0f / kSize) - 1.0f);
                bitmap.At(x, y) =
                    Pixel::Premultiplied(Color::White().WithAlpha(1 - glm::smoothstep(0.0f, 1.0f, radius)));
            }
        }
        return FromBitmap(std::move(bitmap));
    }();
    return dot;
}

const Ref<Texture>& Texture::Placeholder() {
    static const Ref<Texture> placeholder = FromSvg(kPlaceholderSvg);
    return placeholder;
}

Bitmap Texture::Rasterize(float scale) const {
    if (!m_bitmap.IsEmpty()) return m_bitmap;
    // The placeholder must not fall back to itself, which would recurse without end.
    const bool isPlaceholder = this == Placeholder().Get();
    Bitmap bitmap = RasterizeSvg(m_svgHead, m_svgTail, PixelsAt(scale), isPlaceholder ? "" : name);
    return bitmap.IsEmpty() && !isPlaceholder ? Placeholder()->Rasterize(scale) : bitmap;
}

std::optional<Image::Later> Texture::RasterizeLater(float scale) const {
    if (!m_bitmap.IsEmpty() || this == Placeholder().Get()) return std::nullopt;
    const Vec2 pixels = PixelsAt(scale);
    // Copies, for a texture may go while its pixels are being made.
    return Later{static_cast<int>(pixels.x), static_cast<int>(pixels.y),
                 [head = m_svgHead, tail = m_svgTail, pixels, name = name, scale] {
                     // Uses the captured copies and the shared placeholder, never `this`.
                     Bitmap bitmap = RasterizeSvg(head, tail, pixels, name);
                     return bitmap.IsEmpty() ? Placeholder()->Rasterize(scale) : bitmap;
                 }};
}

Vec2 Texture::PixelsAt(float scale) const {
    // A side of 32 gives 48 at scale 1.5, 1 at 0.01 and 4096 at 200. Each side is limited by
    // itself, so the proportions may change; `preserveAspectRatio="none"` makes the drawing fill
    // the result anyway.
    return glm::clamp(glm::round(m_size * scale), Vec2(1), Vec2(kLongestSide));
}

// Empty, with the picture reported as damaged unless it has no name, when the drawing cannot be read.
Bitmap Texture::RasterizeSvg(std::string_view head, std::string_view tail, Vec2 pixels, std::string_view name) {
    // Of an attribute that is given twice, the reader takes the last.
    Bitmap bitmap = Bitmap::Decode(
        fmt::format(R"({} width="{}" height="{}" preserveAspectRatio="none"{})", head, pixels.x, pixels.y, tail));
    if (bitmap.IsEmpty() && !name.empty()) Log::Problem(fmt::format("Damaged picture: {}", name));
    return bitmap;
}
