// Picture: shows a whole texture, such as a portrait, a banner or an icon from a bundle.
#pragma once

#include "engine/widgets/image_widget.h"

class Picture : public ImageWidget {
public:
    // Empty draws nothing.
    Ref<Texture> texture;

protected:
    const Texture* ShownTexture() const override { return texture.Get(); }
};
