// The game's time scale: battles change it, and every scene change puts it back.
#pragma once

namespace System_TimeManager {

inline constexpr float sc_fTimeScale_Menu = 1;

float GetTimeScale();
void SetTimeScale(float fScale);
void SetTimeScale_Default();

float GetDeltaTime();
// The frame time with the scale taken out again.
float GetDeltaTime_RealTime();
float GetMoverTimeScale();
// The speed at which a clip plays as if time were not scaled; 1 while time stands still.
float GetAnimationTimeScale();

}  // namespace System_TimeManager
