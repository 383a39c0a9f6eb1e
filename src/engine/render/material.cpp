/*
 * Routes properties looked up by name to a material's own members or to its maps of stored values.
 * Getters and setters choose by the same names, so a value is read back from where it was written.
 */
#include "engine/render/material.h"

#include "engine/render/draw_list.h"

namespace {

constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kMainTexture = "_MainTex";
constexpr std::string_view kSecondTexture = "_SubTex";

}  // namespace

float Material::GetFloat(const std::string& name) const {
    return floats.At(name);
}

void Material::SetFloat(const std::string& name, float value) {
    floats[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    return name == kMainColor ? color : colors.At(name);
}

// A map entry is made only for other names, so setting the main colour adds nothing to the stored
// ones.
void Material::SetColor(const std::string& name, Color value) {
    (name == kMainColor ? color : colors[name]) = value;
}

Ref<Texture> Material::GetTexture(const std::string& name) const {
    return name == kMainTexture ? texture : name == kSecondTexture ? secondTexture : textures.At(name);
}

void Material::SetTexture(const std::string& name, Ref<Texture> value) {
    (name == kMainTexture ? texture : name == kSecondTexture ? secondTexture : textures[name]) = std::move(value);
}

bool Material::HasProperty(const std::string& name) const {
    // True even when nothing was stored, so a ratio can be reported here while GetFloat still
    // reads 0.
    for (const char* own : {"_Color", "_MainTex", "_SubTex", kRatio})
        if (name == own) return true;
    if (shader == kFaceShader)
        for (const char* own : {kEyeTexture, kMouthTexture, kEyeOffsetX, kEyeOffsetY, kMouthOffsetX, kMouthOffsetY})
            if (name == own) return true;
    return floats.Contains(name) || colors.Contains(name) || textures.Contains(name);
}

int Material::Queue() const {
    // Zero counts as a chosen queue; only negative values fall through to the blend.
    if (renderQueue >= 0) return renderQueue;
    return blend == Blend::Opaque   ? RenderQueue::kOpaque
           : blend == Blend::Cutout ? RenderQueue::kCutout
                                    : RenderQueue::kTransparent;
}
