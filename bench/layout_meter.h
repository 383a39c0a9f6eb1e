// LayoutMeter: how many rects the frame's layout placed a frame, beside how many active rects the rules place, all of
// which it would place in every frame if it did not keep what each one was placed from.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/scene/scene_object.h"
#include "engine/widgets/ui_rect.h"

class LayoutMeter {
public:
    void Report(benchmark::State& state, int frames) const {
        const auto rects = SceneObject::FindAll<UiRect>();
        const auto byRules = std::ranges::count_if(
            rects, [](const Handle<UiRect>& rect) { return rect->IsEnabled() && rect->IsPlacedByRules(); });
        state.counters["rects_placed_a_frame"] =
            static_cast<double>(UiRect::Placements() - m_placements) / std::max(frames, 1);
        state.counters["rects_by_rules"] = static_cast<double>(byRules);
    }

private:
    uint64_t m_placements = UiRect::Placements();
};
