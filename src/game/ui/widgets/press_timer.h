// PressTimer: how long a finger has rested on a button, in real time by the engine's clock.
#pragma once

#include <optional>

#include "engine/base/time.h"

class PressTimer {
public:
    void Restart() { m_started = Time::Real(); }
    void Stop() { m_started.reset(); }
    bool IsRunning() const { return m_started.has_value(); }
    // In whole milliseconds.
    bool Exceeds(float seconds) const { return m_started && Time::Real() - *m_started >= seconds + 0.001; }

private:
    std::optional<double> m_started;
};
