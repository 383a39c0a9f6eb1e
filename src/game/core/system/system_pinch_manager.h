// System_PinchManager: follows the distance between the first two touches, whether or not they are on the UI.
#pragma once

#include "game/core/boot/singleton_base.h"

class System_PinchManager : public SingletonBase<System_PinchManager> {
public:
    bool IsPinch() const { return m_bPinch; }
    // Not a number before the first pinch, which fails every comparison.
    float GetPinchPer_Began() const { return m_fNowDist / m_fBeganDist; }
    float GetPinchPer_Prev() const { return m_fNowDist / m_fPrevDist; }
    void ResetBeganDist() { m_fBeganDist = m_fNowDist; }

protected:
    void OnUpdate() override;

private:
    bool m_bPinch = true;
    float m_fBeganDist = 0;
    float m_fPrevDist = 0;
    float m_fNowDist = 0;
};
