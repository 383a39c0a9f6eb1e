// What the attribution service's stand-in is told, as the game's start reports it.
#include "sandbox/platform/reports.h"

#include <gmock/gmock.h>
#include <signal.h>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/device/device.h"

namespace {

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
