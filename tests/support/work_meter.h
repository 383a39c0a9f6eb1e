// WorkMeter: counts the work that a piece of code does in units that a busy machine cannot change, so that a test can
// hold an algorithm to a budget: bytes allocated, the most bytes held at once, string comparisons, and the elements
// that List searches looked at. The sanitizer's runtime reports allocations and comparisons; a build without it has
// no meter, and the test skips rather than pass unmeasured.
#pragma once

#include <cstddef>
#include <cstdint>

class WorkMeter {
public:
    // Whether allocations and comparisons can be counted in this build.
    static bool IsAvailable();

    // Counts from here until it is destroyed; one at a time.
    WorkMeter();
    ~WorkMeter();
    WorkMeter(const WorkMeter&) = delete;
    WorkMeter& operator=(const WorkMeter&) = delete;

    std::uint64_t AllocatedBytes() const;
    // Above what was held when the meter started.
    std::uint64_t PeakBytes() const;
    // Calls of memcmp, which every comparison of two strings of one length makes.
    std::uint64_t Comparisons() const;
    std::uint64_t Searched() const;

private:
    std::uint64_t m_searchedBefore;
};

// Skips the test when the build cannot count.
#define REQUIRE_WORK_METER()                                                        \
    do {                                                                            \
        if (!WorkMeter::IsAvailable()) GTEST_SKIP() << "this build counts no work"; \
    } while (false)
