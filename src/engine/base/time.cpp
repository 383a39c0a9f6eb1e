/*
 * BeginFrame advances all frame clocks once, and the getters then return the same values until the
 * next frame. Real() and UnixSeconds() read the system's clocks until Simulate() ties them to the
 * unscaled frame time. The state is shared and unlocked, so calls from several threads need
 * outside ordering.
 */
#include "engine/base/time.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace Time {
namespace {

// After a stall the game takes one long step and no more, so that nothing flies through a wall.
constexpr float kLongestScaledFrame = 1.0f / 3;

const auto s_processStart = std::chrono::steady_clock::now();
float s_scale = 1;
float s_delta = 0;
float s_unscaledDelta = 0;
// The sums are doubles, so that short frames still count after a long run; the float getters round
// only the result.
double s_now = 0;
double s_unscaled = 0;
int64_t s_frameCount = 0;
std::optional<double> s_simulatedEpoch;

template <class Duration>
double Seconds(Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

float Delta() {
    return s_delta;
}

float UnscaledDelta() {
    return s_unscaledDelta;
}

float Now() {
    return static_cast<float>(s_now);
}

float Unscaled() {
    return static_cast<float>(s_unscaled);
}

double Real() {
    return s_simulatedEpoch ? s_unscaled : Seconds(std::chrono::steady_clock::now() - s_processStart);
}

double UnixSeconds() {
    return s_simulatedEpoch ? *s_simulatedEpoch + s_unscaled
                            : Seconds(std::chrono::system_clock::now().time_since_epoch());
}

int64_t FrameCount() {
    return s_frameCount;
}

float Scale() {
    return s_scale;
}

void SetScale(float scale) {
    // Negative values and NaN both fail the comparison and become 0.
    s_scale = scale > 0 ? scale : 0;
}

void Simulate(double unixSeconds) {
    // Subtracts the time already run, so the date starts at `unixSeconds`: 1000 given at 10
    // seconds stores 990.
    s_simulatedEpoch = unixSeconds - s_unscaled;
}

bool IsSimulated() {
    return s_simulatedEpoch.has_value();
}

void Restart() {
    if (s_simulatedEpoch) *s_simulatedEpoch += s_unscaled;
    s_scale = 1;
    s_delta = 0;
    s_unscaledDelta = 0;
    s_now = 0;
    s_unscaled = 0;
    s_frameCount = 0;
}

void BeginFrame(float elapsed) {
    ++s_frameCount;
    s_unscaledDelta = elapsed;
    // Capped before scaling, and only here: a 1 second stall at scale 2 gives a Delta() of 2/3 but
    // an UnscaledDelta() of 1.
    s_delta = std::min(elapsed, kLongestScaledFrame) * s_scale;
    s_unscaled += s_unscaledDelta;
    s_now += s_delta;
}

}  // namespace Time
