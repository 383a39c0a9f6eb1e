#include "engine/device/drawing_pace.h"

bool DrawingPace::ShouldDraw(double now, float lastShare) {
    if (now - m_touched < kAloneSeconds || lastShare > kWholeChangeShare || ++m_skipped >= kAloneEvery) {
        m_skipped = 0;
        return true;
    }
    return false;
}
