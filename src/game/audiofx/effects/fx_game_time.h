// Effect behaviours that follow the in-game clock. Each holds a value per two-hour slot of the day (eTimeKind), and
// rests outside the field.
#pragma once

#include "engine/scene/component.h"

class ParticleSystem;
class Renderer;

// A lamp or a window that lights up at night.
class FX_GameTime_Color : public Component {
public:
    FX_GameTime_Color();

    void SetAlpha(float alpha);
    static bool IsDisp(float alpha);

    List<float> alphaValArray;
    float changeSpeed = 0.02f;  // the share of the gap that is closed in a frame

private:
    void OnWake() override;
    void OnUpdate() override;

    float alphaVal_Now = 0;
    List<Handle<Renderer>> targetRendererList;
};

// Blends a material between its day and its night texture.
class FX_GameTime_MultiTexture : public Component {
public:
    FX_GameTime_MultiTexture();

    List<float> ratioValArray;
    float changeSpeed = 0.02f;

private:
    void OnWake() override;
    void OnUpdate() override;

    float ratioVal_Now = 0;
    Handle<Renderer> targetRenderer;
};

// Emits more or less by the time of day.
class FX_GameTime_ParticleRate : public Component {
public:
    FX_GameTime_ParticleRate();

    // Only the first call counts.
    void Initialize(bool checkChild);
    float GetEmissionRate_Original() const { return emissionNum_Original; }
    void SetEmissionRate(int time, float rate);
    void SetEmissionRateAll(float rate);

    bool updateChild = false;
    List<int> emissionNumArray;
    float changeSec_Max = 1;

private:
    void OnStart() override;
    void OnUpdate() override;
    void UpdateRate(bool force);

    float emissionNum_Original = 0;
    int emissionNum_Now = 0;
    int emissionNum_Prev = 0;
    float changeSec_Now = 0;
    List<Handle<ParticleSystem>> targetParticleList;
    bool initialized = false;
};
