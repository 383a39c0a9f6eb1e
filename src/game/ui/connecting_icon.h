// ConnectingIcon: the indicator that blocks touches during a wait. Whoever waits asks for it in every frame. It stays a
// moment after the last request, so that it does not flicker between requests, and blocks touches all the while; a tap
// on it in that moment, when nothing is waited for any more, is not lost but made again once it has gone.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "game/core/boot/singleton_base.h"

class UICurveLabel;

class ConnectingIcon : public SingletonBase<ConnectingIcon> {
public:
    // Shows it from the next frame on, until 0.3 s pass without a request.
    static void DispRequest(std::string_view content);
    // Whether it shows now: a wait asked for it within the last 0.3 s.
    static bool IsDisp();

    void SetDisp(bool sw);
    // Its blocker's click.
    void OnBlockedTap();

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    // Whether a request came within the last frames: one that runs asks in every frame.
    bool IsWaiting() const;
    void TapAgain();

    Handle<UICurveLabel> sLabel;
    int64_t m_iRequestFrame = std::numeric_limits<int64_t>::min() / 2;
    // Where a tap that came after the wait touched the blocker, in screen pixels.
    std::optional<Vec2> m_vLateTap;
    float sfDispTime = 0;
    bool sbDisp = false;
};
