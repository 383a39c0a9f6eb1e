// VideoPlayer: plays a film from an address into the screen, with its sound.
#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/scene/component.h"

class VideoPlayer : public Component {
public:
    std::string url;

    // Ready once enough has arrived to start; the end comes once, an error with two values.
    Callback<> onReady;
    Callback<> onEnd;
    Callback<int, int> onError;

    void Play();
    void Stop();
    void Unload();
    bool IsPlaying() const { return m_playing; }

protected:
    void OnUpdate() override;

private:
    bool m_playing = false;
    bool m_endPending = false;
};
