/*
 * Checks a clip's keys when it is read and interpolates a track's value between them. ValueAt
 * relies on AfterRead having dropped tracks with empty, uneven or unsorted keys.
 */
#include "engine/animation/clip.h"

#include <algorithm>

#include "engine/base/log.h"

namespace {

constexpr int kMaxElements = 4;

Vec4 ValueOf(const List<float>& key) {
    return {key.At(1), key.At(2), key.At(3), key.At(4)};
}

bool HasSoundKeys(const ClipTrack& track) {
    const auto fits = [&](const List<float>& key) { return key.Count() == track.Width() + 1; };
    // The order matters: an empty track has width 0 and fails first, and key[0] is read for
    // sorting only once the lengths are known.
    return track.Width() >= 1 && track.Width() <= kMaxElements && std::ranges::all_of(track.keys, fits) &&
           std::ranges::is_sorted(track.keys, {}, [](const List<float>& key) { return key[0]; });
}

}  // namespace

int ClipTrack::Width() const {
    return keys.empty() ? 0 : keys[0].Count() - 1;
}

Vec4 ClipTrack::ValueAt(float time, bool stepped) const {
    const auto next = std::ranges::upper_bound(keys, time, {}, [](const List<float>& key) { return key[0]; });
    if (next == keys.begin()) return ValueOf(*next);
    const List<float>& previous = *(next - 1);
    if (next == keys.end() || stepped) return ValueOf(previous);
    // Back passes 1 on its way, so the blend must not clamp: half-way from 0.9 to 1 it gives about
    // 1.009.
    const float amount = Eased(ease, Math::InverseLerp(previous[0], (*next)[0], time));
    return Math::LerpUnclamped(ValueOf(previous), ValueOf(*next), amount);
}

void Clip::AfterRead() {
    tracks.RemoveAll([](const ClipTrack& track) {
        if (HasSoundKeys(track)) return false;
        Log::Problem(fmt::format("The keys of the track '{}' of '{}' must be of one length and in rising time",
                                 track.property, track.path));
        return true;
    });
    // Removal comes first, since back() needs a key.
    for (const ClipTrack& track : tracks) length = std::max(length, track.keys.back()[0]);
    for (const ClipEvent& event : events) length = std::max(length, event.time);
}
