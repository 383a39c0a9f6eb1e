// Random numbers for play, not for secrets. A seed gives the same sequence on every machine.
#pragma once

#include <cstdint>

class RandomSource {
public:
    explicit RandomSource(uint64_t seed) : m_state(seed) {}

    uint64_t Bits();
    // From min up to but without max; min when the two are equal. Reversed bounds count down from min.
    int Range(int min, int max);
    // Both bounds included.
    float Range(float min, float max);
    // From 0 to 1, both included.
    float Value();

private:
    uint64_t m_state;
};

// The game's shared source, for the main thread. It differs from run to run until it is seeded.
namespace Random {

void Seed(uint64_t seed);
RandomSource& Source();

int Range(int min, int max);
float Range(float min, float max);
float Value();

}  // namespace Random
