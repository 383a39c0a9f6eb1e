// Pixels in memory: rows from the top, colours already multiplied by their alpha.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    static Pixel Premultiplied(const Color& color);
    bool operator==(const Pixel&) const = default;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = {});

    // A PNG, JPEG or SVG file at its own size; empty when damaged.
    static Bitmap Decode(std::string_view file);
    std::string EncodePng() const;

    bool IsEmpty() const { return pixels.empty(); }
    Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
