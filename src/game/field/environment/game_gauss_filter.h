// Game_GaussFilter: a blur over a camera's picture, drawn at a fraction of the screen's resolution; 0 draws the
// picture unchanged.
#pragma once

#include <vector>

#include "engine/render/image_effect.h"

class Game_GaussFilter : public BlurEffect {
public:
    // One side of a symmetric kernel of `count` weights, normalised over both sides.
    static std::vector<float> CalcWeight(float dispersion, int count);

    Game_GaussFilter() { resolution = 0; }
};
