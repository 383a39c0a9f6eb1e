// How a model or a particle is coloured. Materials are unlit: vertex colour, times colour, times texture.
//
//   material: {blend: Additive, color: "#ffd080", texture: Effect/Texture/star}
#pragma once

#include <string>
#include <string_view>

#include "engine/base/fields.h"
#include "engine/base/ordered_map.h"
#include "engine/render/texture.h"

class Material : public Asset {
public:
    enum class Blend { Opaque, Cutout, Transparent, Additive };

    static constexpr const char* kRatio = "_Ratio";
    // A face: cells of a repeating atlas of two columns and four rows, drawn over the main look. The offsets move
    // the cell, in texture units: (0, 0.75) is the top left cell, (0.5, 0) or (0.5, 1) the bottom right.
    static constexpr const char* kEyeTexture = "_EyeTex";
    static constexpr const char* kMouthTexture = "_MouthTex";
    static constexpr const char* kEyeOffsetX = "_EyeOffsetX";
    static constexpr const char* kEyeOffsetY = "_EyeOffsetY";
    static constexpr const char* kMouthOffsetX = "_MouthOffsetX";
    static constexpr const char* kMouthOffsetY = "_MouthOffsetY";
    static constexpr const char* kFaceShader = "Face";

    // By name. "_Color" is `color`, "_MainTex" is `texture` and "_SubTex" is `secondTexture`, which the float
    // "_Ratio" blends in; "_EyeTex" and "_MouthTex" are drawn as a face. Other names are only stored. An unknown
    // name reads as 0, white or null.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value);
    Ref<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Ref<Texture> value);

    // The shader has it, or it was stored. Every shader has "_Color", "_MainTex", "_SubTex" and "_Ratio"; the face
    // shader also has the face's textures and offsets.
    bool HasProperty(const std::string& name) const;

    // `renderQueue`, or the blend's own queue while that is negative.
    int Queue() const;
    // Hides what lies behind it.
    bool IsSolid() const { return blend == Blend::Opaque || blend == Blend::Cutout; }

    std::string shader = "Unlit";  // a label to tell materials apart by; `blend` decides the look
    Blend blend = Blend::Opaque;
    int renderQueue = -1;
    bool twoSided = false;
    Color color;
    Ref<Texture> texture;
    Ref<Texture> secondTexture;
    Vec2 textureOffset{0};
    Vec2 textureScale{1};
    OrderedMap<std::string, float> floats;
    OrderedMap<std::string, Color> colors;
    OrderedMap<std::string, Ref<Texture>> textures;

    FIELDS(name, shader, blend, renderQueue, twoSided, color, texture, secondTexture, textureOffset, textureScale,
           floats, colors, textures)
};

ENUM_NAMES(Material::Blend, Opaque, Cutout, Transparent, Additive)
