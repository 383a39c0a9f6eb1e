/*
 * Spawns small models and reads the colours, shaders and active flags that the equipment's colour
 * and effect components leave on their materials and children. The hue conversion first works out
 * the base colour's hue, saturation and value, and a preset then turns the matching materials from
 * that hue, so CalcHue runs before Change. The tint component swaps the shader of materials handed
 * to it, and the aura switches a list of effect objects.
 */
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/equipment/equip_color_conversion.h"
#include "support/engine_fixture.h"

namespace {

using EColor = EquipColorConversion::EColor;

class ModelColours : public EngineTest {
protected:
    // Reads the hue from the renderer's own material, where a preset has to arrive to be seen.
    static float HueOf(const Handle<SceneObject>& part) {
        return part->Get<MeshRenderer>()->OwnMaterial()->GetFloat(EquipColorConversion::kHue);
    }
};

TEST_F(ModelColours, TheBaseColourGivesTheHueThatEachPresetTurnsFrom) {
    struct Case {
        const char* base;
        float hue, saturation, value;
    };
    // The hue is 60 times the difference of the other two channels over the spread, from the
    // brightest channel's base angle. [0.8, 0.4, 0.6] gives 60 * (0.4 - 0.6) / 0.4 = -30 and a
    // saturation of 0.4 / 0.8 = 0.5; blue starts at 240, so [0, 0.5, 1] gives 240 - 30 = 210. Grey
    // has no spread to divide by and gives 0.
    const Case cases[] = {
        {"[1, 0.5, 0, 1]", 30, 1, 1},
        {"[1, 0, 0.5, 1]", -30, 1, 1},
        {"[0, 0.5, 1, 1]", 210, 1, 1},
        {"[0.5, 0.5, 0.5, 1]", 0, 0, 0.5f},
        // A darker base: the saturation is taken against the brightest channel.
        {"[0.5, 0.25, 0, 1]", 30, 1, 0.5f},
        {"[0.8, 0.4, 0.6, 1]", -30, 0.5f, 0.8f},
        // Red and blue both brightest: red, the first of them, decides, and the hue stays below 0.
        {"[1, 0.5, 1, 1]", -60, 0.5f, 1},
    };
    for (const Case& each : cases) {
        // Doubled braces are literal ones to fmt; the single pair takes the colour.
        const auto model = Spawn(fmt::format("{{EquipColorConversion: {{m_sBaseColor: {}}}}}", each.base));
        const auto colours = model->Get<EquipColorConversion>();
        colours->CalcHue();
        colours->CalcSaturation();
        colours->CalcValue();
        EXPECT_FLOAT_EQ(colours->BaseHue(), each.hue) << each.base;
        EXPECT_FLOAT_EQ(colours->BaseSaturation(), each.saturation) << each.base;
        EXPECT_FLOAT_EQ(colours->BaseValue(), each.value) << each.base;
    }
}

TEST_F(ModelColours, OnlyTheMaterialsOfTheHueShaderTurn) {
    const auto model = Spawn(R"(
EquipColorConversion: {m_sBaseColor: [1, 0.5, 0, 1]}
children:
  - {name: Masked, MeshRenderer: {material: {shader: Custom/MaskHueConvertion}}}
  - {name: Hidden, active: false, MeshRenderer: {material: {shader: Custom/MaskHueConvertion}}}
  - {name: Plain, MeshRenderer: {material: {shader: Unlit}}}
)");
    const auto colours = model->Get<EquipColorConversion>();
    colours->CalcHue();
    // The inactive part counts too, so a piece hidden now has the right colour when it is shown
    // later.
    EXPECT_EQ(colours->Materials().Count(), 2);
    colours->Change(EColor::eORANGE);
    // The base hue is 30. Red gives just that, and orange gives 345, which lies 45 below it on the
    // circle.
    EXPECT_FLOAT_EQ(HueOf(model->FindChild("Masked")), 345);
    EXPECT_FLOAT_EQ(HueOf(model->FindChild("Hidden")), 345);
    EXPECT_FLOAT_EQ(HueOf(model->FindChild("Plain")), 0);
    colours->Change(EColor::eRED);
    EXPECT_FLOAT_EQ(HueOf(model->FindChild("Masked")), 30);
    colours->Default();
    EXPECT_FLOAT_EQ(HueOf(model->FindChild("Masked")), 0);
}

TEST_F(ModelColours, ATintSwitchesTheShaderAndKeepsWorkingWithoutAMask) {
    const auto model = Spawn(R"({EquipMulColorConvertion: {}, MeshRenderer: {material: {shader: Unlit}}})");
    const auto tint = model->Get<EquipMulColorConvertion>();
    const Ref<Material> material = model->Get<MeshRenderer>()->OwnMaterial();
    // A missing material added first must not keep the one behind it from being tinted.
    tint->AddMaterial(nullptr);
    tint->AddMaterial(material);
    const Color red{1, 0, 0, 1};
    tint->Init(red);
    EXPECT_EQ(material->shader, EquipMulColorConvertion::csSHADER_NAME);
    EXPECT_FALSE(material->GetTexture("_MaskTex"));
    EXPECT_EQ(material->GetColor("_Color"), red);
    tint->Default();
    EXPECT_EQ(material->GetColor("_Color"), Color::White());
    // Without a colour, Init puts the material on the default shader instead of the tinting one.
    tint->Init();
    EXPECT_EQ(material->shader, EquipMulColorConvertion::csDEFAULT_SHADER_NAME);
}

TEST_F(ModelColours, TheAuraSkipsAnEffectThatIsGone) {
    const auto model = Spawn(R"(
EquipQualityEffect: {m_vEffectList: [A, B]}
children: [{name: A}, {name: B}]
)");
    // The list still has its entry for A, whose object is gone. B stands behind it, so SetEnable
    // must go on past the gap in both directions.
    DestroyImmediate(model->FindChild("A"));
    model->Get<EquipQualityEffect>()->SetEnable(false);
    EXPECT_FALSE(model->FindChild("B")->IsActive());
    model->Get<EquipQualityEffect>()->SetEnable(true);
    EXPECT_TRUE(model->FindChild("B")->IsActive());
}

}  // namespace
