/*
 * Adds up finished stretches in m_before, plus the time since m_started while running.
 */
#include "engine/base/stopwatch.h"

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

void Stopwatch::Start() {
    // Starting a running watch must not lose the time since its first start.
    if (!m_running) m_started = Clock::now();
    m_running = true;
}

void Stopwatch::Stop() {
    // Read before the flag drops, or the current stretch would be lost.
    m_before = Elapsed();
    m_running = false;
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
}

double Stopwatch::ElapsedSeconds() const {
    return std::chrono::duration<double>(Elapsed()).count();
}

Stopwatch::Clock::duration Stopwatch::Elapsed() const {
    return m_running ? m_before + (Clock::now() - m_started) : m_before;
}
