// A half line in the world.
#pragma once

#include "engine/base/math.h"

struct Ray {
    Vec3 origin{0};
    Vec3 direction = Math::kForward;  // of length 1

    Vec3 At(float distance) const { return origin + direction * distance; }
};

// In a layer mask, bit n stands for layer n.
inline constexpr int kAllLayers = ~0;

constexpr int LayerBit(int layer) {
    return static_cast<int>(1u << (layer & 31));
}
