/*
 * Saves, damages and reloads the preferences file to check that values come back exactly, that an
 * unreadable file is moved aside and that a failed write leaves the disk as it was. Changes stay
 * in memory until Save(), and Load() replaces them with what the file holds, which is how a
 * restart is imitated.
 */
#include "engine/device/preferences.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "engine/device/device.h"
#include "support/engine_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

Files::Path File() {
    return Device::DataFolder() / "preferences";
}

// Returns what the work writes to stderr. GoogleTest allows one such capture at a time, so calls
// must not be nested.
template <class Work>
std::string Printed(Work work) {
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
}

// Each test with a data folder of its own, whose preferences are loaded anew.
using PreferencesFile = EngineTest;

}  // namespace

TEST_F(PreferencesFile, SurviveARestartExactlyAndPrivately) {
    // The length is explicit because the text holds a zero byte: 3 bytes for 名, 9 up to the last
    // line break, then \0 and \xFF.
    const std::string awkward("名 +%\r\nend\n\0\xFF", 14);
    Preferences::SetString(awkward, awkward);
    Preferences::SetString("empty", "");
    Preferences::SetInt("int", -7);
    Preferences::SetFloat("float", 1.0f / 3);
    Preferences::SetInt("deleted", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::DeleteKey("deleted");
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("unsaved", 1);

    Preferences::Load();
    EXPECT_EQ(Preferences::GetString(awkward), awkward);
    EXPECT_EQ(Preferences::GetString("empty", "fallback"), "");
    EXPECT_EQ(Preferences::GetInt("int"), -7);
    EXPECT_EQ(Preferences::GetFloat("float"), 1.0f / 3);
    // A value stored as another type counts as absent and gives the fallback.
    EXPECT_EQ(Preferences::GetFloat("int", 2), 2);
    EXPECT_FALSE(Preferences::HasKey("deleted"));
    EXPECT_FALSE(Preferences::HasKey("unsaved"));

    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(File()).permissions(), perms::owner_read | perms::owner_write);
}

TEST_F(PreferencesFile, EveryDamagedFileIsSetAsideWithAMessage) {
    Preferences::SetInt("a", 1);
    Preferences::SetString("b", "secret");
    ASSERT_TRUE(Preferences::Save());
    const std::string good = *Files::Read(File());

    // The order matters: files set aside earlier stay in the folder, so each case gets the next
    // number.
    const std::pair<std::string, const char*> cases[] = {
        {good.substr(0, good.rfind("end")), "preferences.damaged"},
        {Strings::Replace(good, "a 1", "a x"), "preferences.damaged2"},
        {"", "preferences.damaged3"},
    };
    for (const auto& [damaged, aside] : cases) {
        // Files::Write returns something that is false on success, the reverse of
        // Preferences::Save().
        ASSERT_FALSE(Files::Write(File(), damaged));
        EXPECT_THAT(Printed(Preferences::Load), testing::AllOf(HasSubstr(aside), testing::Not(HasSubstr("secret"))));
        EXPECT_FALSE(Preferences::HasKey("b"));
        EXPECT_FALSE(Files::IsFile(File()));
        EXPECT_EQ(Files::Read(Device::DataFolder() / aside), damaged);
    }
}

TEST_F(PreferencesFile, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
    Preferences::SetString("UUID", "old");
    ASSERT_TRUE(Preferences::Save());
    const auto before = Files::Read(File());

    // As on a full disk, the write breaks off in the middle.
    rlimit usual;
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit is lowered; the hard one is kept, so that the usual limit can be
    // restored.
    const rlimit small{4096, usual.rlim_max};
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    Preferences::SetString("UUID", std::string(8192, 'n'));
    const std::string message = Printed([&] {
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = Preferences::Save();
        setrlimit(RLIMIT_FSIZE, &usual);
        EXPECT_FALSE(saved);
    });
    EXPECT_THAT(message, HasSubstr("could not be saved"));
    EXPECT_EQ(Files::Read(File()), before);
    EXPECT_THAT(Files::List(Device::DataFolder()), ElementsAre("preferences"));

    // The failed save kept the new value in memory, so saving again is enough.
    ASSERT_TRUE(Preferences::Save());
    Preferences::Load();
    EXPECT_EQ(Preferences::GetString("UUID").size(), 8192u);
}
