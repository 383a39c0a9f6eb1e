// ImageWidget: what Sprite and Picture share. An image that has a border is drawn sliced, and a widget that was given
// no size has the image's own.
#pragma once

#include "engine/widgets/widget.h"

class Texture;

// Which way a partly filled image grows: rightwards, upwards, or clockwise from the top.
NAMED_ENUM(Fill, Horizontal, Vertical, Radial)

class ImageWidget : public Widget {
public:
    float fillAmount = 1;
    Fill fill = Fill::Horizontal;
    bool fillInverted = false;
    bool flipX = false;
    bool flipY = false;
    // Fits the image into the rectangle without distorting it.
    bool keepAspect = false;
    // Covers the rectangle without distorting the image, and cuts off the rest: for backgrounds.
    bool crop = false;
    // Shows only the ellipse inscribed in the rectangle, as round maps and portraits are.
    bool round = false;
    // The part of the image that is shown, from its bottom left corner.
    Rect uv{0, 0, 1, 1};

    Vec2 Size() const override;
    // Takes the size of the image it shows now, if any.
    void SetNativeSize();

    void Draw(DrawList& list, Color tint) const override;

protected:
    virtual const Texture* ShownTexture() const = 0;
};
