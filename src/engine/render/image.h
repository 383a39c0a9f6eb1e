// Something that can be drawn on a quad: a texture or a glyph. It becomes pixels only when it is first
// drawn, at the size it has on the display. Small images share sheets, so that they batch together.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/bitmap.h"

class Surface;

class Image {
public:
    // Where the pixels lie: `origin` is the bottom left corner and `origin + extent` the top right one.
    struct Placement {
        std::shared_ptr<Surface> surface;
        Vec2 origin{0};
        Vec2 extent{1};
    };

    virtual ~Image() = default;

    // In design units.
    virtual Vec2 Size() const = 0;

    // For the renderer: the image at `scale` pixels a unit, on a shared sheet if it is small enough.
    virtual const Placement& Place(float scale) const;
    // The same on a surface of its own, where it can repeat.
    virtual const Placement& PlaceRepeating(float scale) const;
    // Between frames: starts the sheets afresh once too many have filled up.
    static void TrimSheets();

protected:
    virtual Bitmap Rasterize(float scale) const = 0;
    // Work that can make the pixels on another thread, and how many it makes. An image of its own surface then takes
    // them only where it is first drawn, so that several large ones are made at once; the default has none.
    struct Later {
        int width = 0, height = 0;
        std::function<Bitmap()> rasterize;
    };
    virtual std::optional<Later> RasterizeLater(float scale) const { return std::nullopt; }
    // False for an image that has only one size in pixels.
    virtual bool IsScalable() const { return true; }

private:
    struct Cached {
        float scale;
        bool repeats;
        int generation;
        Placement placement;
    };
    const Placement& Find(float scale, bool repeats) const;

    mutable std::vector<Cached> m_placements;
};
