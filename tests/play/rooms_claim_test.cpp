// Two players of one room meet one shared enemy together: real processes, one sandbox with its room server and two
// clients, each with a script of tests/play/rooms/.
#include <gtest/gtest.h>

#include <fstream>

#include "play/client_process.h"
#include "play/sandbox_process.h"
#include "sandbox/server/account.h"
#include "sandbox/server/store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMostTime = std::chrono::seconds(300);
// Enemies strong enough that the battle lasts until the second player is in.
constexpr int kLongBattles = 12;

struct Claim {
    std::string outcome;
    int64_t enemy = 0;
    int64_t user = 0;
};

std::optional<Claim> ClaimOf(PlayClient& client, Clock::time_point until) {
    const auto line = client.WaitForLine(R"(claim (won|lost) enemy (\d+) user (\d+))", until);
    if (!line) return std::nullopt;
    return Claim{line->at(1), std::stoll(line->at(2)), std::stoll(line->at(3))};
}

// Both walk into the lakeside's shared jelly while neither hears from the room, so that each claims it before the
// other's claim reaches it. The room server's order gives it to one of them, who opens the one battle on the game
// server; the other is offered to join that battle and fights in it.
TEST(OneEnemyTest, TwoPlayersWhoRunIntoItAtOnceOpenOneBattleAndTheSecondJoinsIt) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox", SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                           SandboxProcess::kDefaultTutorials, "0", kLongBattles);
    const auto until = Clock::now() + kMostTime;
    PlayClient first("claim_both.script", folder.Path() / "player1", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second("claim_both.script", folder.Path() / "player2", sandbox.ClientSettings());
    // Both stand by the enemy, then both hold their rooms, before either walks in.
    for (const char* moment : {"near", "held"}) {
        for (PlayClient* player : {&first, &second})
            ASSERT_TRUE(player->WaitForLine(fmt::format("claim {}", moment), until)) << first.Log() << second.Log();
        std::ofstream(folder.Path() / moment).close();
    }

    const std::optional<Claim> a = ClaimOf(first, until);
    const std::optional<Claim> b = ClaimOf(second, until);
    ASSERT_TRUE(a && b) << first.Log() << second.Log();
    EXPECT_EQ(a->enemy, b->enemy) << "the same shared enemy";
    ASSERT_NE(a->outcome, b->outcome) << "one claim won and one lost";
    const Claim& winner = a->outcome == "won" ? *a : *b;
    const Claim& loser = a->outcome == "won" ? *b : *a;
    std::printf("the claim went to user %lld, and user %lld was offered to join\n", static_cast<long long>(winner.user),
                static_cast<long long>(loser.user));

    // While both fight it, the game server holds one battle: the winner's, of which the other holds its copy.
    ASSERT_TRUE(first.WaitForLine("report together", until)) << first.Log();
    ASSERT_TRUE(second.WaitForLine("report together", until)) << second.Log();
    {
        sandbox::Store store(folder.Path() / "sandbox" / "accounts.sqlite");
        const Ref<sandbox::Account> opener = store.LoadAccount(winner.user);
        const Ref<sandbox::Account> joiner = store.LoadAccount(loser.user);
        ASSERT_TRUE(opener && joiner);
        ASSERT_TRUE(opener->battle && joiner->battle);
        EXPECT_EQ(opener->battle->OWN, winner.user);
        EXPECT_EQ(joiner->battle->OWN, winner.user) << "the second player's battle is the winner's";
        EXPECT_EQ(joiner->battle->BT, opener->battle->BT);
    }
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
}

// The second player in the room beats the lakeside's shared jelly alone, while the first, who runs that jelly and is
// the room's master, looks on: the jelly is dead and gone on the first player's field too, not back at its post.
TEST(OneEnemyTest, AnEnemyThatAnotherRunsIsGoneForItOnceBeaten) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    PlayClient first("beaten_host.script", folder.Path() / "player1", sandbox.ClientSettings());
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second("beaten_guest.script", folder.Path() / "player2", sandbox.ClientSettings());

    const auto met = second.WaitForLine(R"(meet enemy (\d+) run by (\d+) player (\d+))", until);
    ASSERT_TRUE(met) << second.Log();
    EXPECT_NE(met->at(2), met->at(3)) << "the enemy is run by the first player, not by the one who fights it";
    const auto beaten = first.WaitForLine(R"(beaten enemy (\d+))", until);
    EXPECT_TRUE(beaten) << first.Log() << second.Log();
    if (beaten) EXPECT_EQ(beaten->at(1), met->at(1));
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
}

}  // namespace
