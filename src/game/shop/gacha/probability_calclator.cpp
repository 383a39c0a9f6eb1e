/*
 * Turns a percentage into a whole-number test, scaled up by the decimals in its printed form.
 */
#include "game/shop/gacha/probability_calclator.h"

#include <cmath>

#include "engine/base/format.h"
#include "engine/base/math.h"

bool ProbabilityCalclator::DetectFromPercent(float percent) {
    // 12.5 is written with one decimal, so it is tested as 125 in 1000.
    const std::string text = Format::Number(percent);
    const std::size_t mark = text.find('.');
    // Without a decimal point the scale stays 1, so 30 is tested as 30 in 100.
    const int decimals = mark == std::string::npos || mark == 0 ? 0 : static_cast<int>(text.size() - mark - 1);
    const int scale = static_cast<int>(std::pow(10.0, decimals));
    return Random::Range(0, 100 * scale) < Math::ToInt(percent * static_cast<float>(scale));
}
