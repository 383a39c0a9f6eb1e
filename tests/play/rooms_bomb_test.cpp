// Four players of one room of the lakeside: real processes, one sandbox with its room server and four clients, each
// with a script of tests/play/rooms/. Two throw a bomb at the shared rock in the same frame while two look on, and
// all four say a set phrase in the same frame.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>

#include "game/field/population/game_gimmick_use_bomb.h"
#include "play/client_process.h"
#include "play/sandbox_process.h"
#include "sandbox/server/account.h"
#include "sandbox/server/store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMostTime = std::chrono::seconds(300);
constexpr std::string_view kTaken = "このギミックは起動済みです。";

// What a client printed under one name: its own number, the shared gimmicks as it holds them, its bombs, and the
// players' set phrases in the order its chat holds them.
struct Seen {
    int me = 0;
    std::map<int64_t, std::string> gimmicks;
    int bombs = -1;
    int grants = -1;
    std::vector<std::string> phrases;
};

Seen SeenIn(const std::string& log, const std::string& name) {
    Seen seen;
    const std::string prefix = "report " + name + " ";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(prefix)) continue;
        std::istringstream words(line.substr(prefix.size()));
        std::string what;
        words >> what;
        if (what == "me") {
            words >> seen.me;
        } else if (what == "gimmick") {
            int64_t id = 0;
            words >> id;
            std::getline(words, seen.gimmicks[id]);
        } else if (what == "bombs") {
            std::string word;
            words >> seen.bombs >> word >> seen.grants;
        } else if (what == "chat") {
            int player = 0, type = 0;
            std::string text;
            words >> player >> type;
            std::getline(words, text);
            if (type == 0) seen.phrases.push_back(fmt::format("{}:{}", player, text));
        }
    }
    return seen;
}

// Waits until every client has printed that it came to `name`, then lets them all go on in the same frame.
bool Together(std::vector<std::unique_ptr<PlayClient>>& clients, const Files::Path& folder, const std::string& name,
              Clock::time_point until) {
    for (const auto& client : clients)
        if (!client->WaitForLine("together " + name, until)) return false;
    return !Files::Write(folder / name, "");
}

std::string Logs(const std::vector<std::unique_ptr<PlayClient>>& clients) {
    std::string logs;
    for (const auto& client : clients) logs += client->Log() + "\n----\n";
    return logs;
}

// The master and a watcher look on while the two others, who are not the master, throw at the rock at once: the
// master grants it to one of them, once; that one's bomb goes, the other is told that it is taken and keeps its bomb,
// the server books one activation, and all four see the rock executed and given back alike. The four phrases said at
// once stand in one order on every client.
TEST(FourPlayersTest, TwoBombTheSharedRockInOneFrameAndAllFourChatAtOnce) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const auto until = Clock::now() + kMostTime;
    const std::vector<std::string> settings = sandbox.ClientSettings();
    std::vector<std::unique_ptr<PlayClient>> clients;
    clients.push_back(std::make_unique<PlayClient>("rock_four_master.script", folder.Path() / "player1", settings));
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), *clients[0], until)) << clients[0]->Log();
    for (const auto& [script, data] :
         {std::pair{"rock_four_bomber_east.script", "player2"}, std::pair{"rock_four_bomber_west.script", "player3"},
          std::pair{"rock_four_watcher.script", "player4"}})
        clients.push_back(std::make_unique<PlayClient>(script, folder.Path() / data, settings));

    ASSERT_TRUE(Together(clients, folder.Path(), "talk", until)) << Logs(clients);
    ASSERT_TRUE(Together(clients, folder.Path(), "throw", until)) << Logs(clients);
    ASSERT_TRUE(Together(clients, folder.Path(), "done", until)) << Logs(clients);
    for (const auto& client : clients) EXPECT_EQ(client->Wait(until), 0) << client->Log();

    std::vector<Seen> talked, before, after;
    for (const auto& client : clients) {
        talked.push_back(SeenIn(client->Log(), "talked"));
        before.push_back(SeenIn(client->Log(), "before"));
        after.push_back(SeenIn(client->Log(), "after"));
    }

    // One order of the four phrases everywhere.
    ASSERT_EQ(talked[0].phrases.size(), 4u) << clients[0]->Log();
    for (size_t i = 0; i < clients.size(); ++i)
        EXPECT_EQ(talked[i].phrases, talked[0].phrases) << "client " << talked[i].me;
    std::printf("chat order: %s\n", fmt::format("{}", fmt::join(talked[0].phrases, " |")).c_str());

    // The master granted the rock once, and nobody else granted anything.
    EXPECT_EQ(after[0].grants, 1) << "the master";
    for (size_t i = 1; i < clients.size(); ++i) EXPECT_EQ(after[i].grants, 0) << "client " << after[i].me;

    // One of the two who threw used its bomb and heard nothing; the other was told that the rock is taken, and kept
    // its bomb.
    int won = 0;
    for (const size_t i : {1u, 2u}) {
        ASSERT_GT(before[i].bombs, 0) << clients[i]->Log();
        const bool used = after[i].bombs == before[i].bombs - 1;
        EXPECT_TRUE(used || after[i].bombs == before[i].bombs) << "client " << after[i].me;
        won += used ? 1 : 0;
        std::printf("client %d: %d bombs, then %d\n", after[i].me, before[i].bombs, after[i].bombs);
        const std::string told = fmt::format("told {} {}", kTaken, used ? "no" : "yes");
        EXPECT_NE(clients[i]->Log().find(told), std::string::npos) << clients[i]->Log();
    }
    EXPECT_EQ(won, 1) << "one bomb went";
    // The server's books agree: of the bombs that the four carried, one is gone.
    int carried = 0;
    for (const Seen& seen : before) carried += seen.bombs;
    sandbox::Store store(folder.Path() / "sandbox" / "accounts.sqlite");
    int left = 0;
    for (const int64_t user : store.UserIds()) {
        const Ref<sandbox::Account> account = store.LoadAccount(user);
        ASSERT_TRUE(account) << user;
        for (const Ref<InventoryInfo>& item : account->inventory.RCK)
            for (const auto& levels : Game_Gimmick_UseBombBase::sr_iNeedBombDFAry)
                left += item && std::ranges::find(levels, item->DF) != levels.end() ? 1 : 0;
    }
    EXPECT_EQ(left, carried - 1);

    // All four hold the one gimmick that went, executed and held by nobody, and every other as the master does.
    for (const Seen& seen : after) {
        const auto executed = std::ranges::count_if(
            seen.gimmicks, [](const auto& gimmick) { return gimmick.second.find("exec 1") != std::string::npos; });
        EXPECT_EQ(executed, 1) << "client " << seen.me;
        EXPECT_EQ(seen.gimmicks, after[0].gimmicks) << "client " << seen.me;
    }
}

}  // namespace
