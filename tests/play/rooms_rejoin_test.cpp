// A client killed in a shared room and started again: within its time-to-live the room takes it back as the same
// player, after it as a new one. A client that goes silent for a while rejoins by itself. Real processes: one sandbox
// with its room server and two clients.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "play/client_process.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/wire_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMostTime = std::chrono::seconds(300);
constexpr const char* kMe = R"(report (\w+) me (\d+) master (\d+))";
// Held this long, rather than the room's own second: a client started again goes through its title, home and field
// before it asks for its place, which takes several seconds on a busy machine. The rule is the same at any length,
// and it counts from when the server notices the drop, which is its own business.
constexpr int kTtlMilliseconds = 30'000;

int ActorIn(const std::optional<std::vector<std::string>>& line) {
    return line ? std::stoi(line->at(2)) : 0;
}

TEST(RejoinTest, AClientKilledAndStartedAgainInTimeComesBackAsItselfAndLaterAsANewPlayer) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox", SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                           SandboxProcess::kDefaultTutorials, "0", 0, kTtlMilliseconds);
    const auto until = Clock::now() + kMostTime;
    PlayClient host("rejoin_host.script", folder.Path() / "host", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();

    PlayClient guest("rejoin_guest.script", folder.Path() / "guest", sandbox.ClientSettings());
    const int first = ActorIn(guest.WaitForLine(R"(report (first) me (\d+))", until));
    ASSERT_GT(first, 0) << guest.Log();

    // Killed, and at once started again: home, the field, the lobby, the same room.
    const auto killed = Clock::now();
    guest.Kill();
    guest.Start("rejoin_back.script");
    const std::optional<std::vector<std::string>> back = guest.WaitForLine(kMe, until);
    ASSERT_TRUE(back) << guest.Log();
    const double seconds = std::chrono::duration<double>(Clock::now() - killed).count();
    std::printf("back in the room %.1f s after the kill\n", seconds);
    ASSERT_LT(seconds, kTtlMilliseconds / 1000.0) << "started again too slowly to test the rule\n" << guest.Log();
    EXPECT_EQ(ActorIn(back), first) << "the same actor number";
    EXPECT_EQ(host.Log().find("report gone"), std::string::npos) << "nobody was told of a leave";

    // Killed again, and started only once the host has been told that it left: a new player.
    guest.Kill();
    ASSERT_TRUE(host.WaitForLine("report gone", until)) << host.Log();
    guest.Start("rejoin_back.script");
    const int later = ActorIn(guest.WaitForLine(kMe, until));
    ASSERT_GT(later, 0) << guest.Log();
    EXPECT_GT(later, first) << "actor numbers are not reused";
    std::ofstream(folder.Path() / "end").close();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
}

// A client held still in the field, as a phone in a tunnel: the server takes its connection for lost and keeps its
// place; once the client runs again it finds the drop, rejoins as the same player, and neither it nor the host takes
// anyone for gone or is told of a leave.
TEST(RejoinTest, AClientThatWentSilentRejoinsAsItselfAndNobodyIsTakenForGone) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox", SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                           SandboxProcess::kDefaultTutorials, "0", 0, kTtlMilliseconds);
    const auto until = Clock::now() + kMostTime;
    PlayClient host("silent_host.script", folder.Path() / "host", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient guest("silent_guest.script", folder.Path() / "guest", sandbox.ClientSettings());
    const int first = ActorIn(guest.WaitForLine(R"(report (first) me (\d+))", until));
    ASSERT_GT(first, 0) << guest.Log();
    ASSERT_TRUE(guest.WaitForLine("together silent", until)) << guest.Log();

    // Silent until the server has taken the connection for lost, as the host is told: from 30 s to about a minute, as
    // the transport looks at a silent peer only when a resend falls due and its resends back off.
    guest.Pause();
    const bool dropped = host.WaitForLine("together dropped", until).has_value();
    std::ofstream(folder.Path() / "dropped").close();
    std::ofstream(folder.Path() / "silent").close();
    guest.Resume();
    ASSERT_TRUE(dropped) << host.Log();
    const std::optional<std::vector<std::string>> rejoined =
        guest.WaitForLine(R"(rejoined as (\d+), (\d+) before the drop)", until);
    ASSERT_TRUE(rejoined) << guest.Log();
    EXPECT_EQ(std::stoi(rejoined->at(1)), first) << "the same actor number";
    ASSERT_TRUE(guest.WaitForLine(R"(report back me)", until)) << guest.Log();
    std::ofstream(folder.Path() / "back").close();
    // The guest stays until the host has seen both in the room again: one who ends its game leaves at once.
    ASSERT_TRUE(host.WaitForLine("report end", until)) << host.Log();
    std::ofstream(folder.Path() / "end").close();

    EXPECT_EQ(guest.Wait(until), 0) << guest.Log();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(host.Log().find("が退室しました"), std::string::npos) << "the host was told of a leave\n" << host.Log();
}

// A client held still for longer than the room holds its place: the host is told that it left. Once it runs again it
// finds its room lost and goes on with others; the lobby leads it back into the host's room, as a new player beside
// its friend, rather than into a room of its own.
TEST(RejoinTest, AClientWhosePlaceWasGivenUpComesBackIntoItsFriendsRoomWithOthers) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient host("lost_place_host.script", folder.Path() / "host", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient guest("lost_place_guest.script", folder.Path() / "guest", sandbox.ClientSettings());
    const int first = ActorIn(guest.WaitForLine(R"(report (first) me (\d+))", until));
    ASSERT_GT(first, 0) << guest.Log();
    ASSERT_TRUE(guest.WaitForLine("together silent", until)) << guest.Log();

    guest.Pause();
    const bool dropped = host.WaitForLine("together dropped", until).has_value();
    // Past the room's second for a dropped player, however late the host heard of the leave.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::ofstream(folder.Path() / "dropped").close();
    std::ofstream(folder.Path() / "silent").close();
    guest.Resume();
    ASSERT_TRUE(dropped) << host.Log();
    const std::optional<std::vector<std::string>> back =
        guest.WaitForLine(R"(report (back) me (\d+) master (\d+))", until);
    ASSERT_TRUE(back) << guest.Log();
    const std::optional<std::vector<std::string>> end =
        host.WaitForLine(R"(report (end) me (\d+) master (\d+))", until);
    ASSERT_TRUE(end) << host.Log();
    EXPECT_GT(ActorIn(back), first) << "a new player of the same room";
    EXPECT_EQ(std::stoi(back->at(3)), std::stoi(end->at(2))) << "the host is the master of both";
    std::ofstream(folder.Path() / "end").close();
    EXPECT_EQ(guest.Wait(until), 0) << guest.Log();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
}

// The maker and master of a room stopped for fifteen seconds, as a loaded machine or a disk wait can stall a game: the
// room holds its place meanwhile, so that once it runs again it is in the same room as the same player, where it had
// walked to, and nobody is told of a leave.
TEST(RejoinTest, AMasterStoppedForFifteenSecondsGoesOnInItsRoomWhereItStood) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    KeptLogs kept(folder.Path());
    const auto until = Clock::now() + kMostTime;
    PlayClient host("stall_host.script", folder.Path() / "host", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient guest("stall_guest.script", folder.Path() / "guest", sandbox.ClientSettings());
    const std::optional<std::vector<std::string>> first =
        host.WaitForLine(R"(report first chara (\d+) user \d+ at (\S+) (\S+))", until);
    ASSERT_TRUE(first) << host.Log();
    ASSERT_TRUE(host.WaitForLine("together stalled", until)) << host.Log();
    ASSERT_TRUE(guest.WaitForLine("together stalled", until)) << guest.Log();

    host.Pause();
    std::this_thread::sleep_for(std::chrono::seconds(15));
    host.Resume();
    std::ofstream(folder.Path() / "stalled").close();

    const std::string where = fmt::format(R"(report back chara {} user \d+ at (\S+) (\S+))", first->at(1));
    const std::optional<std::vector<std::string>> back = host.WaitForLine(where, until);
    ASSERT_TRUE(back) << host.Log();
    EXPECT_EQ(ActorIn(host.WaitForLine(R"(report (back) me (\d+))", until)), std::stoi(first->at(1)))
        << "the same player";
    const std::optional<std::vector<std::string>> seen = guest.WaitForLine(where, until);
    ASSERT_TRUE(seen) << guest.Log();
    std::ofstream(folder.Path() / "end").close();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(guest.Wait(until), 0) << guest.Log();
    for (const auto& line : {back, seen}) {
        EXPECT_NEAR(std::stod(line->at(1)), std::stod(first->at(2)), 0.5) << "where it stood";
        EXPECT_NEAR(std::stod(line->at(2)), std::stod(first->at(3)), 0.5) << "where it stood";
    }
    EXPECT_EQ(guest.Log().find("が退室しました"), std::string::npos) << "the guest was told of a leave\n"
                                                                     << guest.Log();
}

// The room outlives its maker: the maker goes home while the other stays, and on coming back it enters that room
// again, beside the other, who now holds the room.
TEST(RejoinTest, TheMakerOfARoomComesBackIntoItWhileTheOtherStays) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient maker("maker_away.script", folder.Path() / "maker", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), maker, until)) << maker.Log();
    PlayClient guest("rejoin_guest.script", folder.Path() / "guest", sandbox.ClientSettings());
    ASSERT_TRUE(maker.WaitForLine("report together", until)) << maker.Log() << guest.Log();
    EXPECT_EQ(maker.Wait(until), 0) << maker.Log();
    EXPECT_NE(maker.Log().find("report back"), std::string::npos) << maker.Log();
    EXPECT_EQ(maker.Log().find("その部屋には入っていません。"), std::string::npos) << maker.Log();
    EXPECT_TRUE(guest.IsRunning()) << guest.Log();
}

}  // namespace
