// Three players in one room when the first closes its game, as one who started the sandbox with ./run does: ./run
// then stops the sandbox and its room server. The others see the first go at once, and are told once, as soon as the
// server has gone, that the connection to it was lost, in a battle too, and go back to the title, which asks nothing
// more. Real processes: a sandbox and three clients playing scripts of tests/play/rooms/.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "play/client_process.h"
#include "play/sandbox_process.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMostTime = std::chrono::seconds(300);
// ./run stops the sandbox this long after its game has ended.
constexpr auto kRunWaits = std::chrono::seconds(3);
// The others see the first's avatar go before then, and hear that the server has gone as soon as it has.
constexpr double kMostSecondsToBeTold = 2;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(ClosingTest, WhenTheFirstOfThreeClosesTheOthersSeeItGoAndAreToldThatTheServerIsGone) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient first("closing_first.script", folder.Path() / "first", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    // The lobby lists the first's room, which both others find.
    PlayClient second("closing_other.script", folder.Path() / "second", sandbox.ClientSettings());
    PlayClient third("closing_fighter.script", folder.Path() / "third", sandbox.ClientSettings());
    for (PlayClient* player : {&first, &second, &third})
        ASSERT_TRUE(player->WaitForLine("together three", until)) << player->Log();

    // The first's script ends, and its game with it; ./run then stops the sandbox.
    std::ofstream(folder.Path() / "three").close();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    const auto stopping = Clock::now() + kRunWaits;
    EXPECT_TRUE(second.WaitForLine("report left", stopping)) << "the first still stands there\n" << second.Log();
    std::this_thread::sleep_until(stopping);
    const auto stopped = Clock::now();
    EXPECT_TRUE(sandbox.Stop()) << "the sandbox ended badly";
    // Both are told before either is waited for: the way back to the title and the end of a process are not part of
    // being told, and on a busy machine the first to end could take the other's two seconds.
    for (PlayClient* other : {&second, &third}) {
        ASSERT_TRUE(other->WaitForLine("report told", until)) << other->Log();
        EXPECT_LT(SecondsSince(stopped), kMostSecondsToBeTold) << other->Log();
    }
    for (PlayClient* other : {&second, &third}) EXPECT_EQ(other->Wait(until), 0) << other->Log();
}

}  // namespace
