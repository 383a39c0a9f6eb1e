// A picture that a camera draws into, shown by any widget or material that takes a texture. Its pixels live only on
// the graphics device, so it costs nothing until something draws.
//
//   - {name: RadarCamera, Camera: {orthographic: true, targetTexture: {width: 140, height: 140}}}
#pragma once

#include <memory>

#include "engine/base/fields.h"
#include "engine/render/texture.h"

class RenderTexture : public Texture {
public:
    static constexpr int kLargestSide = 4096;

    // A size below 1 or above the largest side is a logged problem and becomes the nearest one allowed.
    static Ref<RenderTexture> Create(int width, int height);
    // Not a file format: written in YAML by its fields.
    static Ref<Texture> Decode(const ContentFile& file) = delete;

    // What was drawn before is lost.
    void SetSize(int width, int height);

    Vec2 Size() const override;
    const Placement& Place(float scale) const override;
    const Placement& PlaceRepeating(float scale) const override;

    // For the device: the surface that cameras draw into, made again after a change of size.
    const std::shared_ptr<Surface>& DrawSurface() const;

    int width = 256;
    int height = 256;

    FIELDS(name, width, height)

private:
    glm::ivec2 Checked() const;

    mutable Placement m_placement;
    mutable glm::ivec2 m_made{0};
};
