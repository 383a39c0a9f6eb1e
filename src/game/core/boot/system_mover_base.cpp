/*
 * Runs one of two update hooks each frame according to the pause state, then stops or restarts the
 * object's clips to match. Derived movers supply the hooks and may replace the pause tests. The
 * static getters pass on System_TimeManager's values, so movers share one clock.
 */
#include "game/core/boot/system_mover_base.h"

#include "engine/animation/clip_player.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"
#include "game/core/system/system_time_manager.h"

COMPONENT(System_Mover_Base, Component)

void System_Mover_Base::OnUpdate() {
    if (IsPause_Move())
        MoverUpdate_Pause();
    else
        MoverUpdate_Normal();
    // Animation has its own test, so an override can keep clips playing while movement is paused.
    SetAnimationFlag(IsPause_Anime());
}

void System_Mover_Base::SetAnimationFlag(bool bStop) {
    // The remembered state starts as running, so a mover that is never paused does not have its
    // clip speeds written from here.
    if (bStop == m_bAnimeStopFlag_Log) return;
    m_bAnimeStopFlag_Log = bStop;
    SetAnimationFlag_All(bStop);
}

void System_Mover_Base::SetAnimationFlag_All(bool bStop) {
    SetAnimationFlag_Model(Object(), bStop);
}

void System_Mover_Base::SetAnimationFlag_Model(Handle<SceneObject> target, bool bStop) {
    const Handle<ClipPlayer> player = target->Get<ClipPlayer>();
    if (!player) return;
    // Resuming sets the global animation speed, not the speed the clip had before the stop.
    for (const Ref<ClipState>& state : player->States()) state->speed = bStop ? 0 : GetGlobalAnimationSpeed();
}

void System_Mover_Base::SetAnimationFlag_Particle(Handle<SceneObject> target, bool bStop) {
    const Handle<ParticleSystem> particles = target->Get<ParticleSystem>();
    if (!particles) return;
    if (bStop) {
        particles->Pause();
    } else {
        particles->simulationSpeed = GetGlobalAnimationSpeed();
        particles->Play();
    }
}

float System_Mover_Base::GetDeltaTime() {
    return System_TimeManager::GetDeltaTime();
}

float System_Mover_Base::GetDeltaTime_Real() {
    return System_TimeManager::GetDeltaTime_RealTime();
}

float System_Mover_Base::GetGlobalTimeScale() {
    return System_TimeManager::GetTimeScale();
}

float System_Mover_Base::GetGlobalAnimationSpeed() {
    return System_TimeManager::GetAnimationTimeScale();
}
