/*
 * Turns picture files into premultiplied pixels and back into PNG through SDL surfaces. Decode
 * multiplies the colours by their alpha after copying them, and EncodePng divides them out again
 * on a copy, so the bitmap itself is unchanged. Both round to bytes, so a translucent colour may
 * come back slightly different.
 */
#include "engine/render/bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

std::uint8_t ToByte(float value) {
    // Written so that NaN gives 0.
    return value > 0 ? static_cast<std::uint8_t>(std::min(value, 1.0f) * 255 + 0.5f) : 0;
}

}  // namespace

Pixel Pixel::Premultiplied(const Color& color) {
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    return {ToByte(color.r * alpha), ToByte(color.g * alpha), ToByte(color.b * alpha), ToByte(alpha)};
}

Bitmap::Bitmap(int width, int height, Pixel fill)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}

Bitmap Bitmap::Decode(std::string_view file) {
    if (file.empty()) return {};
    const SurfacePointer loaded(IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1),
                                SDL_FreeSurface);
    if (!loaded) return {};
    // Whatever the file's format, the bytes then lie as r, g, b, a, the order of Pixel's members,
    // so rows can be copied whole.
    const SurfacePointer rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    if (!rgba) return {};

    Bitmap bitmap(rgba->w, rgba->h);
    if (bitmap.IsEmpty()) return {};
    for (int y = 0; y < bitmap.height; ++y) {
        // Row by row, as a surface's pitch may be wider than its pixels.
        std::memcpy(&bitmap.At(0, y), static_cast<const char*>(rgba->pixels) + y * rgba->pitch,
                    bitmap.width * sizeof(Pixel));
    }
    for (Pixel& pixel : bitmap.pixels) {
        if (pixel.a == 255) continue;
        for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) *channel = (*channel * pixel.a + 127) / 255;
    }
    return bitmap;
}

std::string Bitmap::EncodePng() const {
    std::vector<Pixel> straight = pixels;
    for (Pixel& pixel : straight) {
        if (pixel.a == 0 || pixel.a == 255) continue;
        // At alpha 128, 200 was stored as 100 and comes back as 199. The cap is for channels
        // brighter than their alpha.
        for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) *channel = std::min(*channel * 255 / pixel.a, 255);
    }
    const SurfacePointer surface(SDL_CreateRGBSurfaceWithFormatFrom(straight.data(), width, height, 32,
                                                                    width * sizeof(Pixel), SDL_PIXELFORMAT_RGBA32),
                                 SDL_FreeSurface);

    // Roomy enough for a picture that does not compress at all.
    constexpr size_t kHeaderRoom = 4096;
    std::string file(straight.size() * (sizeof(Pixel) + 1) + kHeaderRoom, '\0');
    // The stream cannot grow, so the string is sized beforehand. Saving leaves it open, and its
    // position then gives the file's length.
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(
        SDL_RWFromMem(file.data(), static_cast<int>(file.size())), SDL_RWclose);
    if (!surface || IMG_SavePNG_RW(surface.get(), stream.get(), 0) != 0) {
        throw std::runtime_error(std::string("Cannot encode a picture: ") + SDL_GetError());
    }
    file.resize(SDL_RWtell(stream.get()));
    return file;
}
