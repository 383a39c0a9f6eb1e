/*
 * Each draw moves one 64-bit state on and scrambles a copy of it, and both ranges build on such
 * draws. The free functions pass calls to one source made on first use, so every caller shares its
 * sequence.
 */
#include "engine/base/random.h"

#include <cmath>
#include <cstdlib>
#include <random>

// SplitMix64.
uint64_t RandomSource::Bits() {
    uint64_t bits = m_state += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

int RandomSource::Range(int min, int max) {
    // Equal bounds would make the modulo below divide by zero.
    if (min == max) return min;
    // The 64-bit difference cannot overflow. Range(5, 2) has a span of 3 and steps 0 to 2, giving
    // 5, 4 or 3.
    const auto step = static_cast<int64_t>(Bits() % std::abs(int64_t{max} - min));
    return static_cast<int>(min < max ? min + step : min - step);
}

float RandomSource::Range(float min, float max) {
    return std::lerp(min, max, Value());
}

float RandomSource::Value() {
    constexpr uint32_t kLargest = (1 << 24) - 1;  // As many bits as a float holds exactly.
    return static_cast<float>(Bits() & kLargest) / kLargest;
}

namespace Random {

void Seed(uint64_t seed) {
    Source() = RandomSource(seed);
}

RandomSource& Source() {
    static RandomSource source(uint64_t{std::random_device()()} << 32 | std::random_device()());
    return source;
}

int Range(int min, int max) {
    return Source().Range(min, max);
}

float Range(float min, float max) {
    return Source().Range(min, max);
}

float Value() {
    return Source().Value();
}

}  // namespace Random
