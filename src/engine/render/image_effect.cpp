/*
 * Gathers a camera's enabled effects and prepares the values they are drawn with. Colour matrices
 * are checked and then rounded, blur weights are normalised, and motion blur keeps a flag that
 * enabling raises and TakeRestart lowers.
 */
#include "engine/render/image_effect.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"

COMPONENT(ImageEffect, Component)
COMPONENT(ColorMatrixEffect, ImageEffect, FIELDS(red, green, blue))
COMPONENT(BlurEffect, ImageEffect, FIELDS(resolution, dispersion))
COMPONENT(MotionBlurEffect, ImageEffect, FIELDS(amount))

List<Handle<ImageEffect>> ImageEffect::Of(const Camera& camera) {
    auto effects = List<Handle<ImageEffect>>::Empty();
    for (const Handle<ImageEffect>& effect : camera.Object()->GetAll<ImageEffect>()) {
        if (effect->IsActiveAndEnabled()) effects.Add(effect);
    }
    return effects;
}

ColorMatrix ColorMatrixEffect::CheckedMatrix() const {
    const ColorMatrix wanted = Matrix();
    for (const Vec4& row : wanted) {
        // An infinity or NaN in any of the four carries into the sum, so one test covers the row.
        if (!std::isfinite(row.x + row.y + row.z + row.w)) {
            // Logged once, not on each call; a finite matrix rearms the report.
            if (!std::exchange(m_reported, true))
                Log::Problem("A colour matrix that is not finite leaves the picture unchanged: " + Name());
            return kIdentity;
        }
    }
    m_reported = false;
    return wanted;
}

ColorMatrix ColorMatrixEffect::DrawnMatrix() const {
    constexpr float kSteps = 256;
    ColorMatrix rows = CheckedMatrix();
    // For example 0.501 becomes 128.256 steps, rounds to 128 and is drawn as 0.5.
    for (Vec4& row : rows) row = glm::round(row * kSteps) / kSteps;
    return rows;
}

std::vector<float> BlurEffect::Weights(float dispersion, int count) {
    std::vector<float> weights(std::max(count, 0));
    if (weights.empty()) return weights;
    const float spread = dispersion > 0 && std::isfinite(dispersion) ? dispersion : 1;
    float total = 0;
    for (int i = 0; i < count; ++i) {
        weights[i] = std::exp(-0.5f * float(i * i) / spread);
        // The centre counts once and the others twice, for both sides. With two weights and
        // dispersion 4, 1 and 0.882 total 2.765 and become about 0.362 and 0.319.
        total += i == 0 ? weights[i] : 2 * weights[i];
    }
    for (float& weight : weights) weight /= total;
    return weights;
}

void MotionBlurEffect::OnEnable() {
    m_restart = true;
}

bool MotionBlurEffect::TakeRestart() {
    return std::exchange(m_restart, false);
}
