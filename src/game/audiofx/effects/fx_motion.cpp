/*
 * Moves, turns and scales objects a little each frame, by steady speeds, by waves or by copying
 * another object's pose. The waves go through AdvanceWave, which moves a stored phase on and
 * returns its sine, except for FX_SinScale, which counts seconds itself. Most of the swaying kinds
 * note a resting pose first and set the pose from it anew each frame, so errors do not add up.
 */
#include "game/audiofx/effects/fx_motion.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/component_type.h"
#include "game/core/system/system_camera_resizer.h"

COMPONENT(FX_AddPosition, Component, FIELDS(addPosPerSecond))
COMPONENT(FX_AddRotation, Component, FIELDS(rotationSpeedPerSecond))
COMPONENT(FX_Billboard, Component, FIELDS(firstTimeOnly))
COMPONENT(FX_FixPosition, Component, FIELDS(worldAddPosition))
COMPONENT(FX_FixRotation, Component, FIELDS(rotationFix))
COMPONENT(FX_RandomRotation, Component, FIELDS(addRandomRange))
COMPONENT(FX_SinPosition, Component, FIELDS(sinWave_Scale, sinWave_Now, sinWave_AddPerSecond))
COMPONENT(FX_RandomSinWave, Component, FIELDS(sinWave_Scale, sinWave_AddPerSecond))
COMPONENT(FX_Game_WaterWave, FX_RandomSinWave, FIELDS(targetRenderer))
COMPONENT(FX_RoundMove, Component, FIELDS(sinWave_Scale, cosWave_Scale, sinWave_Now, sinWave_AddPerSecond))
COMPONENT(FX_SinScale, Component,
          FIELDS(sinWave_Scale_Min, sinWave_Scale_Max, sinWave_RoundSec_Now, sinWave_RoundSec_Max))

namespace {

// Moves a phase on by one frame and gives its sine.
float AdvanceWave(float& radians, float degreesPerSecond) {
    // Speeds are in degrees and the phase in radians. At 60 degrees per second a wave takes 6
    // seconds, and from phase 0 its sine peaks after 1.5.
    radians += glm::radians(degreesPerSecond) * Time::Delta();
    return std::sin(radians);
}

}  // namespace

void FX_AddPosition::OnUpdate() {
    Object()->SetPosition(Object()->Position() + addPosPerSecond * Time::Delta());
}

void FX_AddRotation::OnStart() {
    rotationNow = Object()->Euler();
}

void FX_AddRotation::OnUpdate() {
    // The angles are kept here and not read back, because one rotation can be written as several
    // sets of Euler angles and a reading could jump. Turns made by others are overwritten.
    rotationNow += rotationSpeedPerSecond * Time::Delta();
    Object()->SetEuler(rotationNow);
}

void FX_Billboard::SetBillboard() {
    if (const Handle<Camera> camera = System_CameraResizer_3D::GetCamera())
        Object()->SetRotation(camera->Object()->Rotation());
}

void FX_Billboard::OnStart() {
    SetBillboard();
    if (firstTimeOnly) Destroy(this);
}

void FX_Billboard::OnUpdate() {
    SetBillboard();
}

void FX_FixPosition::OnUpdate() {
    if (const Handle<SceneObject> parent = Object()->Parent())
        Object()->SetPosition(parent->Position() + worldAddPosition);
}

void FX_FixRotation::OnUpdate() {
    Object()->SetEuler(rotationFix);
}

void FX_RandomRotation::OnStart() {
    // Each axis gets its own share; an axis with range 0 keeps its angle.
    const Vec3 shares{Random::Value(), Random::Value(), Random::Value()};
    Object()->SetLocalEuler(Object()->LocalEuler() + shares * addRandomRange);
    Destroy(this);
}

void FX_SinPosition::OnStart() {
    // A world position, so the sway does not follow a parent that moves later.
    originalPos = Object()->Position();
}

void FX_SinPosition::OnUpdate() {
    Object()->SetPosition(originalPos + AdvanceWave(sinWave_Now, sinWave_AddPerSecond) * sinWave_Scale);
}

void FX_RandomSinWave::OnWake() {
    // The speed serves as the width of the draw: at 60 the phase starts somewhere from 0 to 60
    // radians, more than nine turns. A preset phase is overwritten.
    sinWave_Now = Random::Value() * sinWave_AddPerSecond;
    // The object must stand in its place before it wakes, as FX_RandomGenerator sees to for its
    // copies.
    originalPos = Object()->Position();
}

void FX_RandomSinWave::OnUpdate() {
    Object()->SetPosition(originalPos + AdvanceWave(sinWave_Now, sinWave_AddPerSecond) * sinWave_Scale);
}

void FX_Game_WaterWave::OnWake() {
    FX_RandomSinWave::OnWake();
    if (targetRenderer) targetMaterial = targetRenderer->OwnMaterial();
}

void FX_Game_WaterWave::OnUpdate() {
    constexpr float kHalfSwing = 0.25f;
    FX_RandomSinWave::OnUpdate();
    // The base update has already moved the phase, so blend and sway stay in step. The ratio runs
    // from 0 in the trough to 0.5 at the crest.
    if (targetMaterial)
        targetMaterial->SetFloat(Material::kRatio, Math::Clamp01(std::sin(sinWave_Now) * kHalfSwing + kHalfSwing));
}

void FX_RoundMove::OnUpdate() {
    // Taken on a line of its own, as it moves the phase that the cosine below reads.
    const float sine = AdvanceWave(sinWave_Now, sinWave_AddPerSecond);
    Object()->SetLocalPosition(sinWave_Scale * sine + cosWave_Scale * std::cos(sinWave_Now));
}

void FX_SinScale::OnWake() {
    originalScale = Object()->LocalScale();
}

void FX_SinScale::OnUpdate() {
    sinWave_RoundSec_Now += Time::Delta();
    // One round is 360 degrees, so sinWave_RoundSec_Max must not be 0. With 6 seconds the largest
    // scale comes at 1.5 and the smallest at 4.5.
    const float wave = std::sin(glm::radians(sinWave_RoundSec_Now * 360 / sinWave_RoundSec_Max));
    // The swing is added to the original scale: with the defaults, a width of 1 goes between 1 and
    // 2.
    Object()->SetLocalScale(originalScale + Math::Lerp(sinWave_Scale_Min, sinWave_Scale_Max, (wave + 1) * 0.5f));
}
