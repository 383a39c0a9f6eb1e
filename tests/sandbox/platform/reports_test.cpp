// What the attribution service's stand-in is told, as the game's start reports it.
#include "sandbox/platform/reports.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "engine/base/files.h"
#include "engine/device/device.h"

namespace {

// Calls itself until the stack runs out: no depth is the last.
volatile int s_lastDepth = -1;
[[gnu::noinline]] int Overflow(int depth) {
    if (depth == s_lastDepth) return 0;
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    return Overflow(depth + 1) + frame[0];
}

using testing::HasSubstr;
using testing::Not;

std::string Start() {
    testing::internal::CaptureStderr();
    sandbox::Reports::Attribution("trackInstall", {});
    sandbox::Reports::Attribution("trackLaunch", {});
    return testing::internal::GetCapturedStderr();
}

// Every start reports the install and a launch: the install counts only on a device's first start, a launch on each.
TEST(PlatformReportsTest, ADeviceIsInstalledOnceAndLaunchedAtEveryStart) {
    // From a device that has never started, whatever tests before this one started in the same data folder.
    const Files::Path installed = Device::DataFolder() / "platform_installed";
    if (Files::IsFile(installed)) ASSERT_FALSE(Files::Remove(installed));
    const std::string first = Start();
    EXPECT_THAT(first, HasSubstr("[attribution] trackInstall\n"));
    EXPECT_THAT(first, HasSubstr("[attribution] trackLaunch\n"));
    const std::string again = Start();
    EXPECT_THAT(again, Not(HasSubstr("trackInstall")));
    EXPECT_THAT(again, HasSubstr("[attribution] trackLaunch\n"));
    // A device whose data is gone is installed anew.
    ASSERT_FALSE(Files::Remove(installed));
    EXPECT_THAT(Start(), HasSubstr("[attribution] trackInstall\n"));
}

// An event is reported with what the game tells of it.
TEST(PlatformReportsTest, AnEventIsReportedWithItsNumber) {
    testing::internal::CaptureStderr();
    sandbox::Reports::Attribution("trackEvent", {Value(12)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[attribution] trackEvent 12\n");
}

// A crash is written down and reaches the handler that was there before, with the fault's own context: the same
// faulting address and cause. A stack that overflowed leaves room for the report too.
TEST(PlatformReportsTest, AFaultIsReportedAndReachesTheEarlierHandlerWithItsOwnCause) {
    const auto anyEnd = [](int) { return true; };
    EXPECT_EXIT(
        {
            struct sigaction earlier{};
            earlier.sa_flags = SA_SIGINFO;
            earlier.sa_sigaction = [](int, siginfo_t* info, void*) {
                const bool own = info->si_code == SEGV_MAPERR && info->si_addr == reinterpret_cast<void*>(16);
                const char* said = own ? "earlier handler: the fault's own\n" : "earlier handler: another cause\n";
                if (write(STDERR_FILENO, said, std::strlen(said)) < 0) _exit(4);
                _exit(3);
            };
            sigaction(SIGSEGV, &earlier, nullptr);
            sandbox::Reports::WatchForCrashes("9.9.9");
            *reinterpret_cast<volatile int*>(16) = 1;
        },
        anyEnd, "\\[crash\\] SIGSEGV in version 9\\.9\\.9\n(.|\n)*earlier handler: the fault's own\n");
    EXPECT_EXIT(
        {
            sandbox::Reports::WatchForCrashes("9.9.9");
            Overflow(0);
        },
        anyEnd, "\\[crash\\] SIGSEGV in version 9\\.9\\.9\n");
}

// A crash signal that another process sends, as a watchdog or a person at the terminal does, is written down and then
// ends the game as it would have without the collector, rather than being swallowed.
TEST(PlatformReportsTest, ASignalSentFromOutsideIsReportedAndStillEndsTheProcess) {
    EXPECT_EXIT(
        {
            sandbox::Reports::WatchForCrashes("9.9.9");
            kill(getpid(), SIGABRT);
        },
        testing::KilledBySignal(SIGABRT), "\\[crash\\] SIGABRT in version 9\\.9\\.9\n");
}

}  // namespace
