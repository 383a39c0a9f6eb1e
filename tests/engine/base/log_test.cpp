// The log remembers each problem it printed, so that one that recurs is printed once; messages that differ each time,
// as those that quote what a peer or a file said, must not fill memory for as long as the game runs.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "support/work_meter.h"

namespace {

TEST(LogTest, ProblemsThatDifferEachTimeStopBeingRememberedButFaultsAreStillTold) {
    REQUIRE_WORK_METER();
    // From a log that remembers nothing yet, as a new process's: what tests before this one printed counts too.
    Log::Restart();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 10'000; ++i) Log::Problem("a peer said " + std::to_string(i));
    {
        WorkMeter meter;
        for (int i = 10'000; i < 60'000; ++i) Log::Problem("a peer said " + std::to_string(i));
        EXPECT_LT(meter.PeakBytes(), 64 * 1024);
    }
    Log::Problem("a peer said 7");
    Log::Fault("a fault after them");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("[problem] a peer said 9999\n"), std::string::npos);
    EXPECT_EQ(printed.find("a peer said 10000\n"), std::string::npos);
    EXPECT_EQ(printed.find("a peer said 7\n"), printed.rfind("a peer said 7\n"));
    EXPECT_NE(printed.find("too many different problems"), std::string::npos);
    EXPECT_NE(printed.find("[fault] a fault after them"), std::string::npos);
    EXPECT_EQ(Log::TakeFaults(), std::vector<std::string>{"a fault after them"});
}

}  // namespace
