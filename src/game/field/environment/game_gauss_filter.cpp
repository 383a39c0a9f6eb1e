/*
 * Computes the normalised weights of one side of a blur kernel.
 */
#include "game/field/environment/game_gauss_filter.h"

#include <cmath>

#include "engine/scene/component_type.h"

COMPONENT(Game_GaussFilter, BlurEffect)

std::vector<float> Game_GaussFilter::CalcWeight(float dispersion, int count) {
    std::vector<float> weights(std::max(count, 0));
    if (weights.empty()) return weights;
    float total = 0;
    for (int i = 0; i < count; ++i) {
        weights[i] = std::exp(-0.5f * static_cast<float>(i * i) / dispersion);
        // Off-centre weights count twice, once per side: dispersion 1 and count 3 give about
        // 0.403, 0.244 and 0.054.
        total += i == 0 ? weights[i] : 2 * weights[i];
    }
    for (float& weight : weights) weight /= total;
    return weights;
}
