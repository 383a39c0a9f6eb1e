// What sits on equipment and character models: a hue shift of their masked parts to one of eight presets
// (EquipColorConversion), a tint of masked parts (EquipMulColorConvertion), and the aura of high-quality equipment
// (EquipQualityEffect).
#pragma once

#include <string>

#include "engine/base/fields.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

class Material;

class EquipColorConversion : public Component {
public:
    enum class EColor { eRED, ePINK, ePURPLE, eBLUE, eSKY, eGREEN, eYELLOW, eORANGE };
    static constexpr int kColorCount = 8;
    static constexpr const char* csSHADER_NAME = "Custom/MaskHueConvertion";
    static constexpr const char* kHue = "_Hue";

    void Change(EColor color);
    void Default();
    // From the base colour.
    void CalcHue();
    void CalcSaturation();
    void CalcValue();

    float BaseHue() const { return m_fBaseHue; }
    float BaseSaturation() const { return m_fBaseSaturation; }
    float BaseValue() const { return m_fBaseValue; }
    const List<Ref<Material>>& Materials() const { return m_vsMaterials; }

protected:
    void OnWake() override;

private:
    float m_fBaseHue = 0;
    float m_fBaseSaturation = 0;
    float m_fBaseValue = 0;
    Color m_sBaseColor = Color::White();
    EColor m_eColorKind = EColor::eRED;
    List<Ref<Material>> m_vsMaterials;
};

ENUM_NAMES(EquipColorConversion::EColor, eRED, ePINK, ePURPLE, eBLUE, eSKY, eGREEN, eYELLOW, eORANGE)

class EquipMulColorConvertion : public Component {
public:
    static constexpr const char* csSHADER_NAME = "Custom/MaskMulColorConvertion";
    static constexpr const char* csDEFAULT_SHADER_NAME = "Tavrel/Fresnel/Default/Texture";
    static constexpr const char* kMaskFolder = "Resources/Game/Chara/Textures/";

    void ClearMaterial() { m_vsMaterials.Clear(); }
    void AddMaterial(const Ref<Material>& mat);
    // Tints with the mask of each material's main texture.
    void Init(Color col);
    // Back to the default shader.
    void Init();
    void Change(Color color);
    void Default();

private:
    Color m_sMulColor = Color::White();
    List<Ref<Material>> m_vsMaterials;
};

class EquipQualityEffect : public Component {
public:
    void SetEnable(bool sw);

private:
    List<Handle<SceneObject>> m_vEffectList;
};
