/*
 * Recolours models by writing shader values into materials. The hue component gathers its own
 * materials once, on waking, while the tint component works on those handed to it and swaps their
 * shader in its two Init overloads. The base hue is an input to Change, so recalculating it shows
 * only at the next Change.
 */
#include "game/equipment/equip_color_conversion.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"

COMPONENT(EquipColorConversion, Component,
          FIELDS(m_fBaseHue, m_fBaseSaturation, m_fBaseValue, m_sBaseColor, m_eColorKind))
COMPONENT(EquipMulColorConvertion, Component, FIELDS(m_sMulColor))
COMPONENT(EquipQualityEffect, Component, FIELDS(m_vEffectList))

namespace {

constexpr const char* kColor = "_Color";
constexpr const char* kMask = "_MaskTex";

}  // namespace

void EquipColorConversion::OnWake() {
    // Inactive children count too, so parts switched on later already carry the hue. Renderers
    // added after waking are not reached.
    for (const Handle<Renderer>& renderer : GetAllInChildren<Renderer>(Inactive::Include)) {
        const Ref<Material>& material = renderer->OwnMaterial();
        if (material && material->shader == csSHADER_NAME) m_vsMaterials.Add(material);
    }
}

void EquipColorConversion::Change(EColor color) {
    m_eColorKind = color;
    // The presets lie 45 degrees apart, counted from the base hue: base 30 with eBLUE (3) gives 30
    // + 135 = 165. The sum is not wrapped: base 60 with eORANGE gives 375.
    const float hue = m_fBaseHue + 360.0f / kColorCount * static_cast<float>(color);
    for (const Ref<Material>& material : m_vsMaterials) material->SetFloat(kHue, hue);
}

void EquipColorConversion::Default() {
    // The stored colour kind keeps the last choice.
    for (const Ref<Material>& material : m_vsMaterials) material->SetFloat(kHue, 0);
}

// A grey base has no hue: it reads as 0.
void EquipColorConversion::CalcHue() {
    const float r = m_sBaseColor.r, g = m_sBaseColor.g, b = m_sBaseColor.b;
    const float max = std::max({r, g, b});
    const float range = max - std::min({r, g, b});
    // With equal channels the divisions below would be by zero.
    if (range <= 0) {
        m_fBaseHue = 0;
    } else if (r == max) {
        // Red wins ties, so yellow (1, 1, 0) gives 60 here. More blue than green gives a negative
        // hue: (1, 0, 0.5) reads as -30.
        m_fBaseHue = (g - b) / range * 60;
    } else if (g == max) {
        m_fBaseHue = 120 + (b - r) / range * 60;
    } else {
        m_fBaseHue = 240 + (r - g) / range * 60;
    }
}

void EquipColorConversion::CalcSaturation() {
    const float max = std::max({m_sBaseColor.r, m_sBaseColor.g, m_sBaseColor.b});
    const float min = std::min({m_sBaseColor.r, m_sBaseColor.g, m_sBaseColor.b});
    // Black would divide by zero, so it counts as unsaturated; (0.8, 0.4, 0.2) gives 0.6 / 0.8 =
    // 0.75.
    m_fBaseSaturation = max > 0 ? (max - min) / max : 0;
}

void EquipColorConversion::CalcValue() {
    m_fBaseValue = std::max({m_sBaseColor.r, m_sBaseColor.g, m_sBaseColor.b});
}

void EquipMulColorConvertion::AddMaterial(const Ref<Material>& mat) {
    if (mat) m_vsMaterials.Add(mat);
}

void EquipMulColorConvertion::Init(Color col) {
    for (const Ref<Material>& material : m_vsMaterials) {
        if (!material) continue;
        material->shader = csSHADER_NAME;
        const Ref<Texture> main = material->texture;
        // The mask is found by the main texture's name, so both must be named alike; without a
        // main texture the mask is cleared.
        material->SetTexture(kMask, main ? Resources::Load<Texture>(kMaskFolder + main->name) : nullptr);
    }
    Change(col);
}

void EquipMulColorConvertion::Init() {
    for (const Ref<Material>& material : m_vsMaterials)
        if (material) material->shader = csDEFAULT_SHADER_NAME;
}

void EquipMulColorConvertion::Change(Color color) {
    m_sMulColor = color;
    for (const Ref<Material>& material : m_vsMaterials)
        if (material) material->SetColor(kColor, color);
}

void EquipMulColorConvertion::Default() {
    for (const Ref<Material>& material : m_vsMaterials)
        if (material) material->SetColor(kColor, Color::White());
}

void EquipQualityEffect::SetEnable(bool sw) {
    for (const Handle<SceneObject>& effect : m_vEffectList)
        if (effect) effect->SetActive(sw);
}
