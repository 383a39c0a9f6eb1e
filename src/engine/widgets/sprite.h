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
    // Shown for a name that neither has. Only for names made from data, which may run ahead of the pictures.
    std::string fallback;

protected:
    const Texture* ShownTexture() const override;

private:
    mutable std::string m_foundSprite, m_foundAtlas;
    mutable Ref<Texture> m_found;
};
