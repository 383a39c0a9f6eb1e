/*
 * Drives a renderer's alpha, a texture blend and a particle rate from tables indexed by the
 * current time slot. In each OnUpdate the three components ask CurrentSlotOf for a target and move
 * their present value towards it; without a target they leave everything as it stands. Alpha and
 * blend close a fixed share of the gap per frame, while the particle rate ramps over seconds. The
 * particle systems are collected once, in Initialize, and UpdateRate then writes to that list.
 */
#include "game/audiofx/effects/fx_game_time.h"

#include <cmath>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"
#include "game/field/game_sunlight.h"

COMPONENT(FX_GameTime_Color, Component, FIELDS(alphaValArray, changeSpeed))
COMPONENT(FX_GameTime_MultiTexture, Component, FIELDS(ratioValArray, changeSpeed))
COMPONENT(FX_GameTime_ParticleRate, Component, FIELDS(updateChild, emissionNumArray, changeSec_Max))

namespace {

constexpr int kSlotCount = static_cast<int>(eTimeKind::EnumMax);
constexpr float kFaintestShown = 0.005f;
constexpr float kRestingGap = 0.01f;

// On from 18:00 to 06:00.
List<float> NightTable() {
    return {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
}

// Nothing outside the field, and for a table that is too short.
template <class T>
std::optional<T> CurrentSlotOf(const List<T>& table, Handle<SceneObject> object) {
    if (!Game_Sunlight_FilterManager::GetInst()) return std::nullopt;
    if (table.Count() < kSlotCount) {
        Log::Error("時間帯の設定が足りません。開発担当者に報告してください（ゲームは続行できます）\n{} \t{}",
                   object->Parent() ? object->Parent()->Name() : "", object->Name());
        return std::nullopt;
    }
    return table[static_cast<int>(Game_Sunlight_TimeManager::GetTimeKind())];
}

// With a share of 0.02, a value at 0 heading for 1 goes to 0.02 and then to 0.0396. The step
// counts frames, not seconds.
float Approach(float now, float target, float share) {
    return target * share + now * (1 - share);
}

}  // namespace

FX_GameTime_Color::FX_GameTime_Color() : alphaValArray(NightTable()) {}

void FX_GameTime_Color::OnWake() {
    if (const Handle<Renderer> renderer = Get<Renderer>()) targetRendererList = {renderer};
    // Starts dark at any hour, so an object made at night fades in.
    SetAlpha(0);
}

void FX_GameTime_Color::OnUpdate() {
    const std::optional<float> target = CurrentSlotOf(alphaValArray, Object());
    // The approach alone would never quite arrive, so within the resting gap the materials are
    // left alone.
    if (target && std::abs(alphaVal_Now - *target) >= kRestingGap)
        SetAlpha(Approach(alphaVal_Now, *target, changeSpeed));
}

void FX_GameTime_Color::SetAlpha(float alpha) {
    alphaVal_Now = alpha;
    for (const Handle<Renderer>& renderer : targetRendererList) {
        if (!renderer) continue;
        renderer->OwnMaterial()->color.a = alpha;
        renderer->SetEnabled(IsDisp(alpha));
    }
}

bool FX_GameTime_Color::IsDisp(float alpha) {
    return alpha > kFaintestShown;
}

FX_GameTime_MultiTexture::FX_GameTime_MultiTexture() : ratioValArray(NightTable()) {}

void FX_GameTime_MultiTexture::OnWake() {
    targetRenderer = Get<Renderer>();
}

void FX_GameTime_MultiTexture::OnUpdate() {
    const std::optional<float> target = CurrentSlotOf(ratioValArray, Object());
    if (!target) return;
    ratioVal_Now = Approach(ratioVal_Now, *target, changeSpeed);
    if (targetRenderer) targetRenderer->OwnMaterial()->SetFloat(Material::kRatio, ratioVal_Now);
}

FX_GameTime_ParticleRate::FX_GameTime_ParticleRate() : emissionNumArray(List<int>::Filled(kSlotCount)) {}

void FX_GameTime_ParticleRate::OnStart() {
    // If a caller has already run Initialize, its choice about the children stands and this call
    // returns at once.
    Initialize(updateChild);
}

void FX_GameTime_ParticleRate::OnUpdate() {
    UpdateRate(false);
}

void FX_GameTime_ParticleRate::Initialize(bool checkChild) {
    if (initialized) return;
    initialized = true;
    updateChild = checkChild;
    targetParticleList =
        checkChild ? GetAllInChildren<ParticleSystem>(Inactive::Include) : Object()->GetAll<ParticleSystem>();
    if (targetParticleList.empty()) return;
    // Read before UpdateRate overwrites the rate. The first system speaks for all of them; without
    // one the original stays 0.
    emissionNum_Original = targetParticleList.front()->rate;
    UpdateRate(true);
}

void FX_GameTime_ParticleRate::SetEmissionRate(int time, float rate) {
    emissionNumArray[time] = Math::ToInt(rate);
}

void FX_GameTime_ParticleRate::SetEmissionRateAll(float rate) {
    std::ranges::fill(emissionNumArray, Math::ToInt(rate));
}

void FX_GameTime_ParticleRate::UpdateRate(bool force) {
    const std::optional<int> target = CurrentSlotOf(emissionNumArray, Object());
    if (!target) return;

    // The first count has nothing to ramp from, so it jumps straight to the slot's value.
    if (force) {
        changeSec_Now = 0;
        emissionNum_Now = emissionNum_Prev = *target;
    } else if (*target == emissionNum_Prev) {
        // The target is back at the value the last ramp began with. With 20 now and a target of
        // 10, this frame only makes 20 the new start; the ramp down begins on the next.
        emissionNum_Prev = emissionNum_Now;
        changeSec_Now = 0;
        return;
    } else if (changeSec_Now < changeSec_Max) {
        // From 10 to 20 with changeSec_Max 1, half a second in gives 15. A changeSec_Max of 0
        // never gets here, so nothing is divided by zero.
        const float done = Math::Clamp01(changeSec_Now / changeSec_Max);
        changeSec_Now += Time::Delta();
        emissionNum_Now = Math::ToInt(emissionNum_Prev + (*target - emissionNum_Prev) * done);
    } else {
        emissionNum_Now = *target;
    }

    for (const Handle<ParticleSystem>& system : targetParticleList) {
        if (system) system->rate = emissionNum_Now;
    }
}
