// FrameMeter: the figures of a run of frames that a person would feel: the slowest frame, and how many in a thousand
// took over 2 ms, both in elapsed time and in the processor time of the game's thread, which leaves out the time that
// a busy machine gave to others. A meter given a name also writes each frame over 2 ms of processor to the log, with
// what its parts took (FrameParts), so that a slow frame's work can be found again.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/base/stopwatch.h"

// The game thread's processor time in each part of one frame, with the memory it faulted in and the objects it made.
class FrameParts {
public:
    enum Part { Before, Input, Answers, Layout, Draw, Cleanup, Count };
    using Marks = std::array<double, Count>;

    void Begin();
    void End();
    // "input 0.02, answers, … 1.31, …; 12 page faults, +3 objects, began at … s monotonic", the last for a profile
    // recorded with that clock (perf record -k CLOCK_MONOTONIC).
    std::string Describe() const;

private:
    static const char* const kNames[Count];
    Marks m_marks{};
    double m_stop = 0;
    double m_monotonic = 0;
    long m_faults = 0;
    int m_objects = 0;
};

class FrameMeter {
public:
    static constexpr double kBudgetMs = 2;

    FrameMeter() = default;
    explicit FrameMeter(std::string logAs) : m_logAs(std::move(logAs)) {}

    void Start() {
        if (!m_logAs.empty()) m_parts.Begin();
        m_cpu = ThreadCpuMs();
        m_watch.Restart();
    }
    struct Frame {
        double ms = 0, cpu = 0;
    };
    // Counts the frame since Start, and gives its times.
    Frame Stop() {
        const Frame frame{m_watch.ElapsedSeconds() * 1000, ThreadCpuMs() - m_cpu};
        if (!m_logAs.empty()) {
            m_parts.End();
            if (frame.cpu > kBudgetMs)
                std::fprintf(stderr, "%s frame %d: %.2f ms of processor, %.2f ms elapsed: %s\n", m_logAs.c_str(),
                             m_frames, frame.cpu, frame.ms, m_parts.Describe().c_str());
        }
        Add(frame);
        return frame;
    }
    // Counts a frame that another meter measured.
    void Add(const Frame& frame) {
        ++m_frames;
        m_slowest = std::max(m_slowest, frame.ms);
        m_slowestCpu = std::max(m_slowestCpu, frame.cpu);
        m_over += frame.ms > kBudgetMs ? 1 : 0;
        m_overCpu += frame.cpu > kBudgetMs ? 1 : 0;
    }

    // Under `prefix`: slowest_ms, over_2ms_per_1000, and the same of the processor.
    void Report(benchmark::State& state, const std::string& prefix = "") const {
        const double frames = std::max(m_frames, 1);
        state.counters[prefix + "slowest_ms"] = m_slowest;
        state.counters[prefix + "over_2ms_per_1000"] = 1000.0 * m_over / frames;
        state.counters[prefix + "slowest_cpu_ms"] = m_slowestCpu;
        state.counters[prefix + "over_2ms_cpu_per_1000"] = 1000.0 * m_overCpu / frames;
    }

    static double ThreadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
    }

private:
    std::string m_logAs;
    FrameParts m_parts;
    Stopwatch m_watch;
    double m_cpu = 0;
    int m_frames = 0;
    double m_slowest = 0;
    double m_slowestCpu = 0;
    int m_over = 0;
    int m_overCpu = 0;
};
