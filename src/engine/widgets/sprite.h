// Sprite: shows an image of an atlas by name.
#pragma once

#include "engine/widgets/image_widget.h"

class Sprite : public ImageWidget {
public:
    static constexpr const char* kKitAtlas = "kit/sprites";

    // Empty draws nothing.
    std::string sprite;
    // A folder of the built-in content. A name that it lacks is looked for in the kit's.
    std::string atlas = kKitAtlas;

protected:
    const Texture* ShownTexture() const override;

private:
    mutable std::string m_foundSprite, m_foundAtlas;
    mutable Ref<Texture> m_found;
};
