// The engine's clocks, in seconds.
#pragma once

#include <cstdint>

namespace Time {

inline constexpr float kFixedStep = 0.02f;

// Length of this frame, with and without the time scale.
float Delta();
float UnscaledDelta();
// The sum of those lengths: both stand still during a frame.
float Now();
float Unscaled();
// Since start-up, running on within a frame.
double Real();
// Since 1970-01-01 UTC.
double UnixSeconds();
int64_t FrameCount();

float Scale();
void SetScale(float scale);

// From now on Real() and UnixSeconds() move only with the frames, so that a run repeats exactly.
void Simulate(double unixSeconds);
bool IsSimulated();

// Called by the frame loop.
void BeginFrame(float elapsed);

// The frame clocks and the frame count back at zero and the scale at one, as at start-up; a simulated date stays,
// moved back with them.
void Restart();

}  // namespace Time
