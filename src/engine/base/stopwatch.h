// Measures how long work really takes, also inside one frame and on any thread. It ignores the engine's clock, so use
// it for reports only: a rule that depended on it would not repeat in a play-through.
#pragma once

#include <chrono>
#include <cstdint>

class Stopwatch {
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    // Stops and goes back to zero.
    void Reset() { *this = {}; }
    void Restart() { *this = StartNew(); }

    bool IsRunning() const { return m_running; }
    int64_t ElapsedMilliseconds() const;
    double ElapsedSeconds() const;

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration Elapsed() const;

    Clock::time_point m_started;
    Clock::duration m_before{};
    bool m_running = false;
};
