// Effect behaviours that end their object, or scatter new ones.
#pragma once

#include "engine/scene/component.h"

class ParticleSystem;

// Destroys its object, and `goRoot` with it, after scaled seconds.
class FX_Timer : public Component {
public:
    void SetTimer(float sec) { fWaitSec = sec; }

    Handle<SceneObject> goRoot;
    float fWaitSec = 1;

private:
    void OnUpdate() override;
};

// Destroys its object after scaled seconds, or as soon as it is disabled.
class EffectCoroutine : public Component {
public:
    void StartCoroutine(float time);

private:
    void OnDisable() override;
    Routine DestroyCoroutine(float time);

    float m_timer = 0;
};

// An effect that runs until Stop, and then lets its particles die out.
class FX_LoopEffect : public Component {
public:
    void Stop();

private:
    void OnWake() override;
    Routine DieOut();

    Handle<ParticleSystem> m_sParticle;
};

// Add it to end an effect: the emission stops, and the object goes with its last particle.
class FX_ParticleKill : public Component {
private:
    void OnStart() override;
    void OnUpdate() override;

    List<Handle<ParticleSystem>> m_asParticles;
};

// Destroys its object once the first particle system on or below it has run out by itself.
class System_ParticleKill : public Component {
private:
    void OnWake() override;
    void OnStart() override;
    void OnLateUpdate() override;
    bool FindParticle();
    Routine KeepLooking();

    Handle<ParticleSystem> particle;
    bool init = false;
};

// Scatters copies of templates as its children. The ranges are in world space, not offsets.
class FX_RandomGenerator : public Component {
public:
    void CreateObject_Once();

    List<Handle<SceneObject>> templates = List<Handle<SceneObject>>::Filled(1);
    int count = 64;
    Vec3 positionMin{-20, 0, -20};
    Vec3 positionMax{20, 0, 20};
    Vec3 rotationMin{0, -180, 0};
    Vec3 rotationMax{0, 180, 0};
    float scaleMin = 1;
    float scaleMax = 2;

private:
    void OnStart() override;
};
