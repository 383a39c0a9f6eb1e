// ProbabilityCalclator: client-side chances. A weighted pick of one key from a table, walked in the order the table
// was built, and a yes/no test with a percentage. They only decide how a result is shown, never what is drawn.
#pragma once

#include <string>

#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"

namespace ProbabilityCalclator {

// A value that falls on the boundary of two entries goes to the earlier one.
template <class T>
T DetermineFromDict(const OrderedMap<T, float>& table) {
    float sum = 0;
    for (const auto& [key, weight] : table) sum += weight;
    float r = Random::Range(0.0f, sum);
    for (const auto& [key, weight] : table) {
        r -= weight;
        if (r <= 0) return key;
    }
    Log::Problem("抽選ができませんでした");
    return table.begin() == table.end() ? T{} : (*table.begin()).first;
}

template <class T>
T DetermineFromDict(const OrderedMap<T, int>& table) {
    OrderedMap<T, float> weights = OrderedMap<T, float>::Empty();
    for (const auto& [key, weight] : table) weights.Add(key, static_cast<float>(weight));
    return DetermineFromDict(weights);
}

// True with a chance of `percent` in 100, counted in as many decimals as the percentage is written with.
bool DetectFromPercent(float percent);
inline bool DetectFromPercent(int percent) {
    return DetectFromPercent(static_cast<float>(percent));
}

}  // namespace ProbabilityCalclator
