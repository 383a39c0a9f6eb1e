/*
 * Checks settings files, the data folder, web addresses and notifications, all of which work on
 * state shared by the whole process. Where earlier tests could have changed that state, a test
 * first reads the current value or clears it.
 */
#include <gmock/gmock.h>

#include "engine/base/files.h"
#include "engine/base/time.h"
#include "engine/device/browser.h"
#include "engine/device/device.h"
#include "engine/device/notifications.h"
#include "engine/device/settings.h"
#include "engine/scene/frame.h"

TEST(Settings, AFileOverridesOnlyWhatItLists) {
    const TemporaryFolder folder;
    const std::string web = Settings::Get("web_url");
    ASSERT_FALSE(Files::Write(folder.Path() / "own.pem", "pem"));
    ASSERT_FALSE(Files::Write(folder.Path() / "s.yaml", "api_url: https://a.example/\nca_file: own.pem\n"));
    // A file with nothing but a comment is accepted and undoes nothing that the one before it set.
    ASSERT_FALSE(Files::Write(folder.Path() / "comments.yaml", "# nothing yet\n"));

    Settings::Override(folder.Path() / "s.yaml");
    Settings::Override(folder.Path() / "comments.yaml");
    EXPECT_EQ(Settings::Get("api_url"), "https://a.example/");
    // A relative path is taken from the folder of the settings file, not from the working
    // directory.
    EXPECT_EQ(Settings::Get("ca_file"), folder.Path() / "own.pem");
    EXPECT_EQ(Settings::Get("web_url"), web);
}

TEST(Settings, AMistakeNamesFileAndLine) {
    const TemporaryFolder folder;
    // In turn: an unknown key, spelled with the digit 1, a scheme that is not accepted, a file
    // that does not exist, and a list where text belongs.
    for (std::string line :
         {"api_ur1: https://a.example/", "api_url: ftp://a.example/", "ca_file: absent.pem", "api_url: [a]"}) {
        ASSERT_FALSE(Files::Write(folder.Path() / "s.yaml", "# mine\n" + line));
        EXPECT_THAT([&] { Settings::Override(folder.Path() / "s.yaml"); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("s.yaml:2: ")))
            << line;
    }
}

TEST(DataFolder, IsRefusedWithItsNameWhenItTakesNoFiles) {
    // Even the superuser cannot put a file there.
    try {
        Device::SetDataFolder("/proc");
        ADD_FAILURE() << "a folder that takes no files was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("cannot write to the data folder /proc: "));
    }
    const Files::Path folder = Files::Path(testing::TempDir()) / "quillmere-data-folder";
    Device::SetDataFolder(folder);
    // canonical() throws for a path that does not exist, so this also requires the folder to be
    // there.
    EXPECT_EQ(Device::DataFolder(), std::filesystem::canonical(folder));
    EXPECT_FALSE(Files::IsFile(folder / ".writable"));
    Files::Remove(folder);
}

TEST(Browser, OpensOnlyWebAddresses) {
    EXPECT_TRUE(Browser::Open("https://a.example/?q=1"));
    for (const char* url : {"file:///etc/passwd", "--help", "a.example", "https://", "https://a.example/\nx"}) {
        EXPECT_FALSE(Browser::Open(url)) << url;
    }
    // The refused addresses left the last opened one in place.
    EXPECT_EQ(Browser::LastAddress(), "https://a.example/?q=1");
}

TEST(Notifications, ComeOnceWhenDueUnlessReplacedOrCancelled) {
    // With none pending and no badge, as a new process starts, whatever tests before this one scheduled.
    Notifications::CancelAll();
    Notifications::SetBadgeCount(0);
    Time::Simulate(0);
    for (int id : {1, 2, 3}) Notifications::Schedule(id, 1, "title", "text");
    // The same id again replaces the first notification, moving it from 1 to 60.
    Notifications::Schedule(2, 60, "title", "later");
    Notifications::Cancel(3);

    // Within these frames 1 comes due, 2 is still waiting and 3 was cancelled, hence one on the
    // badge and one pending.
    for (int frame = 0; frame < 60; ++frame) Frame::Step();
    EXPECT_EQ(Notifications::BadgeCount(), 1);
    ASSERT_EQ(Notifications::Pending().size(), 1u);
    EXPECT_EQ(Notifications::Pending()[0].text, "later");
}
