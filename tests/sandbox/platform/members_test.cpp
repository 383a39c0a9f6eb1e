// The platform's members as devices that share one directory see them.
#include "sandbox/platform/members.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "sandbox/platform_ticket.h"

namespace {

// Devices started together make their guests at the same moment of their clocks, each in a process of its own, and
// still get a number each.
TEST(PlatformMembersTest, DevicesThatMakeTheirMembersAtOnceGetDifferentNumbers) {
    constexpr int kDevices = 8;
    TemporaryFolder shared;
    Settings::Set("sandbox_platform_folder", shared.Path().string());
    Time::Simulate(1'711'940'400);

    int start[2], results[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(results), 0);
    std::vector<pid_t> devices;
    for (int i = 0; i < kDevices; ++i) {
        const pid_t device = fork();
        if (device == 0) {
            close(start[1]);
            char go = 0;
            const bool released = read(start[0], &go, 1) == 0;  // all at once, when the test closes its end
            const int64_t member = released ? sandbox::Members::Create() : sandbox::Members::kNobody;
            _exit(write(results[1], &member, sizeof member) == sizeof member ? 0 : 1);
        }
        ASSERT_GT(device, 0);
        devices.push_back(device);
    }
    close(start[0]);
    close(start[1]);
    close(results[1]);
    std::set<int64_t> members;
    for (int64_t member = 0; read(results[0], &member, sizeof member) == sizeof member;) members.insert(member);
    close(results[0]);
    for (const pid_t device : devices) {
        int status = 0;
        waitpid(device, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(members.size(), static_cast<size_t>(kDevices)) << "numbers given twice";
    EXPECT_FALSE(members.contains(sandbox::Members::kNobody));
}

// A member's ticket is the same at each of its logins and on each device that shares its directory, differs from
// every other member's, and lies where only the owner can read it.
TEST(PlatformMembersTest, AMembersTicketIsItsOwnAndKeptPrivate) {
    TemporaryFolder shared;
    Settings::Set("sandbox_platform_folder", shared.Path().string());
    const int64_t ann = sandbox::Members::Create(), bob = sandbox::Members::Create();
    const std::string ticket = sandbox::Members::TicketOf(ann);
    EXPECT_TRUE(sandbox::IsTicket(ticket));
    EXPECT_EQ(sandbox::Members::TicketOf(ann), ticket);
    EXPECT_NE(sandbox::Members::TicketOf(bob), ticket);
    for (const Files::Path& file :
         {shared.Path() / "platform_members.json", Device::DataFolder() / "platform_device.json"}) {
        SCOPED_TRACE(file.string());
        struct stat status{};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 077, 0u);
    }
}

// Players of one machine share the directory, but each device keeps its members' tickets: the others find none of
// them, but for a member that holds a social account, whose ticket a device that logs in with that account takes up.
TEST(PlatformMembersTest, ADevicesTicketsAreItsOwnUntilItsMemberHoldsAnAccount) {
    TemporaryFolder shared, first, second;
    Settings::Set("sandbox_platform_folder", shared.Path().string());
    const auto directory = [&] { return Files::Read(shared.Path() / "platform_members.json").value_or(""); };
    Device::SetDataFolder(first.Path());
    const int64_t ann = sandbox::Members::Create(), bob = sandbox::Members::Create();
    const std::string annTicket = sandbox::Members::TicketOf(ann), bobTicket = sandbox::Members::TicketOf(bob);
    EXPECT_EQ(directory().find(annTicket), std::string::npos) << "in the directory that the others share";
    sandbox::Members::Link("social:ann", ann);
    EXPECT_NE(directory().find(annTicket), std::string::npos) << "with its account";
    EXPECT_EQ(directory().find(bobTicket), std::string::npos);

    Device::SetDataFolder(second.Path());
    ASSERT_EQ(sandbox::Members::HolderOf("social:ann"), ann);
    EXPECT_EQ(sandbox::Members::TicketOf(ann), annTicket) << "a device that logs in with the account";
    EXPECT_NE(sandbox::Members::TicketOf(sandbox::Members::Guest()), bobTicket);
}

}  // namespace
