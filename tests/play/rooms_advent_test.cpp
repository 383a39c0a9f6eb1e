// The flower festival's advent battle in a room of players: the score that the host's result shows, and a friend who
// joins it while the host has paused it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/format.h"
#include "play/client_process.h"
#include "play/sandbox_process.h"

namespace {

constexpr auto kMostTime = std::chrono::seconds(900);

// The count of a row of the score as the last dump of a client's log shows it: a row's count and points come in the
// dump just before its name.
std::optional<std::string> ScoreCount(const std::string& log, const std::string& row) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (size_t at = lines.size(); at-- > 2;) {
        if (lines[at].find("\"" + row + "\"  Achieve_Item_Lab") == std::string::npos) continue;
        const std::string& count = lines[at - 2];
        if (count.find("Achievement_Num_Lab") == std::string::npos) return std::nullopt;
        const size_t open = count.find('"'), close = count.find('"', open + 1);
        return count.substr(open + 1, close - open - 1);
    }
    return std::nullopt;
}

}  // namespace

// A friend who came into the field first is the room's master and builds the turns of the host's advent battle while it
// stands outside it: the host's result counts the damage that the party dealt, where it showed 総ダメージ 0.
TEST(AdventTogetherTest, TheHostsScoreCountsTheDamageWhileAFriendOutsideTheBattleIsTheRoomsMaster) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient watcher("advent_watcher.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), watcher, until)) << watcher.Log();
    PlayClient host("advent_host.script", folder.Path() / "player2", settings);
    ASSERT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(watcher.Wait(until), 0) << watcher.Log();
    const std::optional<std::string> damage = ScoreCount(host.Log(), "総ダメージ");
    ASSERT_TRUE(damage) << host.Log();
    const std::optional<int> dealt = Parse::Int(*damage);
    ASSERT_TRUE(dealt) << *damage;
    EXPECT_GT(*dealt, 0) << host.Log();
}

// The host pauses its advent battle as it opens, and holds the turn that the master writes next; a friend who joins
// meanwhile sees its own party and the pause button at once, not only once the host goes on. Then both fell the boss.
TEST(AdventTogetherTest, AFriendWhoJoinsThePausedBattleSeesItsOwnPartyAtOnce) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient host("advent_pause_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient joiner("advent_pause_joiner.script", folder.Path() / "player2", settings);
    for (const char* moment : {"held", "joined"}) {
        ASSERT_TRUE(host.WaitForLine(fmt::format("together {}", moment), until)) << host.Log() << joiner.Log();
        ASSERT_TRUE(joiner.WaitForLine(fmt::format("together {}", moment), until)) << joiner.Log() << host.Log();
        ASSERT_FALSE(Files::Write(folder.Path() / moment, ""));
    }
    EXPECT_EQ(joiner.Wait(until), 0) << joiner.Log() << host.Log();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
}

// The boss that the first player felled stays in the room as dead, and the friend who stays when that player leaves,
// the room's master now, never took the quest: a player who takes the quest after found nothing by the lakeside, as the
// room's dead copy overrode the boss that the game server put in its field.
TEST(AdventTogetherTest, TheBossStandsForAPlayerWhoTakesTheQuestAfterAFriendFelledItInTheRoom) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    std::optional<PlayClient> first(std::in_place, "advent_first.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), *first, until)) << first->Log();
    PlayClient master("advent_master.script", folder.Path() / "player2", settings);
    ASSERT_EQ(first->Wait(until), 0) << first->Log();
    first.reset();
    PlayClient late("advent_late.script", folder.Path() / "player3", settings);
    ASSERT_EQ(late.Wait(until), 0) << late.Log();
    EXPECT_EQ(master.Wait(until), 0) << master.Log();
}
