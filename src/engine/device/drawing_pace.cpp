#include "engine/device/drawing_pace.h"

bool DrawingPace::ShouldDraw(double now, float lastShare, double processSeconds) {
    if (now - m_touched < kAloneSeconds || lastShare > kWholeChangeShare) return Draw(now, processSeconds);
    if (++m_skipped < kAloneEvery) return false;
    // What the frames since the last drawn one cost, their logic included, over the time they took.
    const bool withinShare = processSeconds - m_processAtDraw <= kAloneCoreShare * (now - m_drawnAt);
    return withinShare || m_skipped >= kSlowestEvery ? Draw(now, processSeconds) : false;
}

bool DrawingPace::Draw(double now, double processSeconds) {
    m_skipped = 0;
    m_drawnAt = now;
    m_processAtDraw = processSeconds;
    return true;
}
