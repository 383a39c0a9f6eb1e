// Effect behaviours that move, turn and scale their object. They count scaled time.
#pragma once

#include "engine/scene/component.h"

class Material;
class Renderer;

class FX_AddPosition : public Component {
public:
    Vec3 addPosPerSecond{0, 0, 60};

private:
    void OnUpdate() override;
};

class FX_AddRotation : public Component {
public:
    Vec3 rotationSpeedPerSecond{0, 0, 60};

private:
    void OnStart() override;
    void OnUpdate() override;

    Vec3 rotationNow{0};
};

// Faces the 3D camera.
class FX_Billboard : public Component {
public:
    void SetBillboard();

    bool firstTimeOnly = true;

private:
    void OnStart() override;
    void OnUpdate() override;
};

// Keeps an offset from its parent in world space, however the parent turns.
class FX_FixPosition : public Component {
public:
    Vec3 worldAddPosition{0, 1, 0};

private:
    void OnUpdate() override;
};

class FX_FixRotation : public Component {
public:
    Vec3 rotationFix{0};

private:
    void OnUpdate() override;
};

class FX_RandomRotation : public Component {
public:
    Vec3 addRandomRange{0, 360, 0};

private:
    void OnStart() override;
};

// Sways about the place it started at.
class FX_SinPosition : public Component {
public:
    Vec3 sinWave_Scale{0, 0, 1};
    float sinWave_Now = 0;            // radians
    float sinWave_AddPerSecond = 60;  // degrees

private:
    void OnStart() override;
    void OnUpdate() override;

    Vec3 originalPos{0};
};

// The same from a random phase.
class FX_RandomSinWave : public Component {
public:
    Vec3 sinWave_Scale{1, 0, 1};
    float sinWave_Now = 0;
    float sinWave_AddPerSecond = 60;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    Vec3 originalPos{0};
};

// Also blends its material's two textures with the wave.
class FX_Game_WaterWave : public FX_RandomSinWave {
public:
    Handle<Renderer> targetRenderer;

private:
    void OnWake() override;
    void OnUpdate() override;

    Ref<Material> targetMaterial;
};

// Circles its parent.
class FX_RoundMove : public Component {
public:
    Vec3 sinWave_Scale{1, 0, 0};
    Vec3 cosWave_Scale{0, 0, 1};
    float sinWave_Now = 0;
    float sinWave_AddPerSecond = 60;

private:
    void OnUpdate() override;
};

// Swells and shrinks once every sinWave_RoundSec_Max seconds.
class FX_SinScale : public Component {
public:
    Vec3 sinWave_Scale_Min{0};
    Vec3 sinWave_Scale_Max{1, 1, 0};
    float sinWave_RoundSec_Now = 0;
    float sinWave_RoundSec_Max = 6;

private:
    void OnWake() override;
    void OnUpdate() override;

    Vec3 originalScale{1};
};
