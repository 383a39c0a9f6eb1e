/*
 * Holds the game's time scale and hands each change to the engine's clock, so the getters here
 * agree with it as long as changes go through SetTimeScale.
 */
#include "game/core/system/system_time_manager.h"

#include "engine/base/time.h"

namespace System_TimeManager {
namespace {

float s_fTimeScale_Now = sc_fTimeScale_Menu;

}  // namespace

float GetTimeScale() {
    return s_fTimeScale_Now;
}

void SetTimeScale(float fScale) {
    s_fTimeScale_Now = fScale;
    Time::SetScale(fScale);
}

void SetTimeScale_Default() {
    SetTimeScale(sc_fTimeScale_Menu);
}

float GetDeltaTime() {
    return Time::Delta();
}

float GetDeltaTime_RealTime() {
    // At scale 0 the division would fail. At scale 2, a scaled 0.04 becomes 0.02.
    return GetMoverTimeScale() == 0 ? Time::UnscaledDelta() : Time::Delta() / GetMoverTimeScale();
}

float GetMoverTimeScale() {
    return s_fTimeScale_Now;
}

float GetAnimationTimeScale() {
    return s_fTimeScale_Now == 0 ? 1 : 1 / s_fTimeScale_Now;
}

}  // namespace System_TimeManager
