// Effect behaviours that change how their object is drawn.
#pragma once

#include "engine/scene/component.h"
#include "game/audiofx/layer_kind.h"

class Material;
class Renderer;

// Scrolls the texture of the renderer on its object or on a direct child. Without one it removes the object.
class FX_AddUV : public Component {
public:
    Vec2 addUvPerSecond{1, 0};

private:
    void OnWake() override;
    void OnUpdate() override;

    Vec2 uvOffsetNow{0};
    Ref<Material> targetMaterial;
};

// The same, but the texture jumps about.
class FX_RandomUV : public Component {
private:
    void OnWake() override;
    void OnUpdate() override;

    Ref<Material> targetMaterial;
};

// Hides its renderer and its children at the start of every cycle.
class FX_Blink : public Component {
public:
    float waitSec_All = 0.5f;
    float waitSec_Invisible = 0.1f;
    float waitSec_Now = 0;
    bool visibleFlag = true;

private:
    void OnUpdate() override;
};

// Pulses its material's alpha: towards the least until waitSec_Full of each cycle, then towards the most.
class FX_FadeIO : public Component {
public:
    float waitSec_All = 1.5f;
    float waitSec_Full = 0.5f;
    float waitSec_Now = 0;
    float alphaPercent_Fade = 0.95f;  // the share of the gap that is left after a frame
    float alphaPercent_Max = 1;
    float alphaPercent_Min = 0;
    float alphaPercent_Now = 0;

private:
    void OnWake() override;
    void OnUpdate() override;

    Handle<Renderer> targetRenderer;
};

// Lets the particle systems below it scale with their ancestors, as soon as there are any.
class FX_SetEffectScale : public Component {
private:
    void OnUpdate() override;
};

class FX_LayerChanger : public Component {
public:
    void SetLayer(eLayerKind kind);

    eLayerKind layerKind = eLayerKind::Default;

private:
    void OnStart() override;
};

// Gives every renderer below it one material; without a material it hides them.
class FX_MaterialChanger : public Component {
private:
    void OnWake() override;

    Ref<Material> m_changeMaterial;
};
