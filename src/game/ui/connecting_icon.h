// ConnectingIcon: the indicator that blocks touches during a wait. Whoever waits asks for it in every frame.
#pragma once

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

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    Handle<UICurveLabel> sLabel;
    float sfDispTime = 0;
    bool sbDisp = false;
};
