/*
 * Ends effect objects on a timer, on being disabled or when their particles are done, and makes
 * randomly placed copies of templates. The timer and the two particle watchers check their
 * condition every frame, while EffectCoroutine and FX_LoopEffect wait in a routine once they are
 * told to. Each of these destroys the whole object, not just the component.
 */
#include "game/audiofx/effects/fx_lifetime.h"

#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"

COMPONENT(FX_Timer, Component, FIELDS(goRoot, fWaitSec))
COMPONENT(EffectCoroutine, Component)
COMPONENT(FX_LoopEffect, Component, METHODS(Stop))
COMPONENT(FX_ParticleKill, Component)
COMPONENT(System_ParticleKill, Component)
COMPONENT(FX_RandomGenerator, Component,
          FIELDS(templates, count, positionMin, positionMax, rotationMin, rotationMax, scaleMin, scaleMax))

namespace {

Vec3 RandomBetween(Vec3 min, Vec3 max) {
    return {Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z)};
}

}  // namespace

void FX_Timer::OnUpdate() {
    fWaitSec -= Time::Delta();
    if (fWaitSec > 0) return;
    Destroy(goRoot);
    Destroy(Object());
}

void EffectCoroutine::StartCoroutine(float time) {
    StartRoutine(DestroyCoroutine(time));
}

void EffectCoroutine::OnDisable() {
    Destroy(Object());
}

Routine EffectCoroutine::DestroyCoroutine(float time) {
    // A time of 0 or less skips the loop, so the object goes without waiting a frame.
    for (m_timer = 0; m_timer < time; m_timer += Time::Delta()) co_await NextFrame{};
    Destroy(Object());
}

void FX_LoopEffect::OnWake() {
    m_sParticle = GetInChildren<ParticleSystem>();
}

void FX_LoopEffect::Stop() {
    StartRoutine(DieOut());
}

Routine FX_LoopEffect::DieOut() {
    // The handle is tested again on each pass, as the system may be destroyed during the wait.
    // Without a system the object goes at once.
    if (m_sParticle) m_sParticle->Stop();
    while (m_sParticle && m_sParticle->IsPlaying()) co_await NextFrame{};
    Destroy(Object());
}

void FX_ParticleKill::OnStart() {
    m_asParticles = GetAllInChildren<ParticleSystem>();
    for (const Handle<ParticleSystem>& system : m_asParticles) system->Stop();
}

void FX_ParticleKill::OnUpdate() {
    // Systems that have since been destroyed count as stopped, and so does an empty list: an
    // object without particles goes on its first update.
    if (!m_asParticles.Exists([](const Handle<ParticleSystem>& system) { return system && !system->IsStopped(); }))
        Destroy(Object());
}

bool System_ParticleKill::FindParticle() {
    particle = GetInChildren<ParticleSystem>();
    // Once set, init stays true, which tells a system that was found and later destroyed from one
    // that has not turned up yet.
    return init = static_cast<bool>(particle);
}

void System_ParticleKill::OnWake() {
    FindParticle();
}

void System_ParticleKill::OnStart() {
    StartRoutine(KeepLooking());
}

Routine System_ParticleKill::KeepLooking() {
    while (!init && !FindParticle()) co_await NextFrame{};
}

void System_ParticleKill::OnLateUpdate() {
    // Nothing ends before a system has been found. After that, a destroyed system counts as run
    // out.
    if (init && !(particle && particle->IsAlive())) Destroy(Object());
}

void FX_RandomGenerator::OnStart() {
    for (int i = 0; i < count; ++i) CreateObject_Once();
}

void FX_RandomGenerator::CreateObject_Once() {
    if (templates.empty()) return;
    const Handle<SceneObject> model = templates[Random::Range(0, templates.Count())];
    // An empty entry uses up its turn, so count is the number of tries, not of copies.
    if (!model) return;
    const Vec3 position = RandomBetween(positionMin, positionMax);
    const Vec3 rotation = RandomBetween(rotationMin, rotationMax);
    // One draw serves all three axes, so the copy keeps its proportions.
    const float scale = Random::Range(scaleMin, scaleMax);

    // Below an inactive object the copy sleeps until it stands in its place, which some behaviours note as they wake.
    const Handle<SceneObject> cradle = SceneObject::Create("Cradle");
    cradle->SetActive(false);
    const Handle<SceneObject> copy = Instantiate(model, cradle);
    copy->SetLocalPosition(position);
    copy->SetLocalEuler(rotation);
    copy->SetLocalScale(Vec3(scale));
    // The pose set below the cradle is carried over as a world pose. The move must come before the
    // cradle is destroyed, or the copy would go with it.
    copy->SetParent(Object(), Keep::World);
    Destroy(cradle);
}
