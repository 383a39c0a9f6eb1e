// Two people who play together on one machine, as the README starts them, meet at a gate of the lakeside; then one
// hides its window, as a minimise does. Its game draws nothing and takes no input meanwhile, yet goes on with its part
// of the room: the first, the room's master, hidden for two minutes, keeps its place, and back, finds itself in the
// field with its friend, told of nothing; a battle's owner hidden while its friend fights beside it holds nothing up,
// and the friend wins. A window destroyed from outside, as a window manager's kill does, ends its game as the close
// button does, and its friend is left alone in the room; so is one whose game is killed outright, within seconds. When
// the first, whose ./run holds the sandbox, closes while the two fight together, its friend is told once that the
// server has gone and goes back to the title. Every address is a loopback one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/regex.h"
#include "first_day.h"
#include "sandbox/rooms/wire_client.h"
#include "support/hands.h"
#include "together.h"

namespace {

using Side = Hands::Side;
using namespace first_day;

const Hands::Sight kDownload{"download", {135, -171}};
const Hands::Sight kOk{"ok", {0, -152}};
// The gate list: its first bar shows once the map is in, and the second leads to the pier.
const Hands::Sight kAcademyGate{"academy_gate", {-380, -143}, Side::Bottom};
const Hands::Sight kPierGate{"pier_gate", {-380, -197}, Side::Bottom};
const Hands::Sight kInTheField{"coop_alchemy", {318, 47}, Side::TopRight};
const Hands::Sight kChat{"chat", {-520, 12}, Side::Left};
const Hands::Sight kPhrase{"phrase", {-200, 67}};
const Hands::Sight kLogTab{"log_tab", {25, 128}};
const Hands::Sight kPhraseLine{"phrase_line", {-294, 2}};
constexpr int kLineRise = 110;

constexpr double kOpenSeconds = 10;
constexpr double kChatSeconds = 20;
// As long as the issue's players hid theirs, four times over: far longer than the room server waits for a silent peer
// (twelve seconds), or the game's link for a main thread away (half a minute).
constexpr auto kHidden = std::chrono::minutes(2);
// Once shown again, the game draws its field within a few frames; a busy machine may take a while longer.
constexpr double kBackSeconds = 20;
// The field comes back after a battle, which on a busy machine can take a while.
constexpr double kBackToFieldSeconds = 120;
// A game that is closed leaves its room at once, and the room server tells the lobby within a second or two.
constexpr double kGoneSeconds = 10;
// ./run stops the first's sandbox three seconds after its game, and a friend hears of it at once.
constexpr double kServerGoneSeconds = 20;
// A message that came again, or the title's question of a server that has gone, would come within this: the curtain,
// the title's loading, and a second for the question.
constexpr double kQuietSeconds = 15;
// A game killed outright says nothing, but its closed port answers the room server at once, which then holds its place
// for the game's second of time-to-live: well under this, where a silent peer would take the server twelve seconds.
constexpr double kKilledGoneSeconds = 6;

// From a first start to the academy, as a new player, then what a first day brings up, closed.
void WalkHome(Hands& hands) {
    ASSERT_NO_FATAL_FAILURE(AgreeAndEnrol(hands));
    ASSERT_TRUE(hands.TapUntil(kToTheField, {kYes, kSkip, kCloseMissions, kCloseNews}, kToHomeSeconds)) << hands.Log();
}

// Two players started as the README starts them, side by side, each on a display of its own, at home.
void BothHome(Hands& first, Hands& second) {
    std::thread beside([&] { WalkHome(second); });
    WalkHome(first);
    beside.join();
}

// The academy's gate map, which fetches what online play needs the first time, to 学院の桟橋 of the lakeside.
void TravelToThePier(Hands& hands) {
    hands.Tap(kHomeGate);
    ASSERT_TRUE(hands.TapUntil(kAcademyGate, {kDownload, kOk}, kToFieldSeconds)) << hands.Log();
    hands.Tap(kPierGate);
    ASSERT_TRUE(hands.WaitToSee(kYes, kOpenSeconds)) << hands.Log();
    hands.Tap(kYes);
    ASSERT_TRUE(hands.WaitToSee(kInTheField, kToFieldSeconds)) << hands.Log();
}

// What the lobby lists of the game's rooms, as the room server counts their players: the whole list once the watcher
// joins, then each room that changed, where one no longer listed comes as an invisible one. Only the game's rooms are
// listed, and only those that others may join.
class ListedRooms {
public:
    explicit ListedRooms(const std::string& server) : m_lobby(server, "watcher") {
        m_lobby.Send({.op = RoomWire::kJoinLobby});
    }

    // The players of each room, by the rooms' names, once the list has come; nothing before.
    std::optional<std::vector<int>> Players() {
        for (const RoomWire::Message& message : m_lobby.Collect(kCollectMilliseconds)) {
            if (message.op != RoomWire::kRoomList && message.op != RoomWire::kRoomListChanged) continue;
            m_heard = true;
            for (const RoomWire::Room& room : message.rooms) {
                if (room.visible)
                    m_players[room.name] = room.count;
                else
                    m_players.erase(room.name);
            }
        }
        if (!m_heard) return std::nullopt;
        std::vector<int> counts;
        for (const auto& [name, count] : m_players) counts.push_back(count);
        return counts;
    }

    // Until the rooms hold these players, at most that long; the last list seen.
    std::optional<std::vector<int>> WaitFor(const std::vector<int>& players, double seconds) {
        std::optional<std::vector<int>> listed;
        Hands::WaitFor([&] { return (listed = Players()) == players; }, seconds);
        return listed;
    }

private:
    static constexpr int kCollectMilliseconds = 1000;
    WireClient m_lobby;
    std::map<std::string, int> m_players;
    bool m_heard = false;
};

// Two players started as the README starts them, side by side, each on a display of its own, who have met at
// 学院の桟橋 of the lakeside.
class HandsHiddenTest : public testing::Test {
protected:
    void SetUp() override {
        HANDS_OR_SKIP();
        std::filesystem::permissions(m_runtime.Path(), std::filesystem::perms::owner_all);
        m_first.emplace(Hands::Options{.run = {"--tutorials", "all"}, .runtime = m_runtime.Path(), .name = "first_"});
        m_second.emplace(Hands::Options{.run = {"--join"}, .runtime = m_runtime.Path(), .name = "second_"});
        BothHome(*m_first, *m_second);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(TravelToThePier(*m_first));
        ASSERT_NO_FATAL_FAILURE(TravelToThePier(*m_second));
    }

    // Watches the lobby of the first's room server until it lists the two in one room.
    void WatchTheLobby() {
        const std::vector<std::string> rooms =
            Regex(R"(its room server is at (127\.0\.0\.1:\d+))").Match(m_first->Log());
        ASSERT_EQ(rooms.size(), 2u) << m_first->Log();
        m_lobby.emplace(rooms[1]);
        ASSERT_EQ(m_lobby->WaitFor({2}, kOpenSeconds), std::vector{2}) << "the two are not in one room\n"
                                                                       << m_first->Log() << m_second->Log();
    }

    TemporaryFolder m_runtime;
    std::optional<Hands> m_first, m_second;
    std::optional<ListedRooms> m_lobby;
};

}  // namespace

TEST_F(HandsHiddenTest, AMasterWhoseWindowIsHiddenForTwoMinutesKeepsItsRoom) {
    Hands& first = *m_first;
    Hands& second = *m_second;

    ASSERT_NO_FATAL_FAILURE(WatchTheLobby());
    ListedRooms& lobby = *m_lobby;

    first.Hide(true);
    const auto until = std::chrono::steady_clock::now() + kHidden;
    while (std::chrono::steady_clock::now() < until)
        ASSERT_EQ(lobby.Players(), std::vector{2}) << "the room lost its hidden player\n"
                                                   << first.Log() << second.Log();
    second.Keep(second.Shot(), "while_hidden");
    first.Hide(false);

    // Back in the field with nothing to answer: no word of a cut connection, no question of how to go on.
    ASSERT_TRUE(first.WaitToSee(kInTheField, kBackSeconds)) << first.Log();
    first.Keep(first.Shot(), "back");
    EXPECT_FALSE(Hands::WaitFor([&] { return first.Sees(kYes) || first.Sees(kOk); }, 3)) << first.Log();
    EXPECT_EQ(lobby.Players(), std::vector{2});

    // Still in one room: a phrase of the first reaches the second's log of the room's chat.
    ASSERT_TRUE(first.TapUntil(kPhrase, {kChat}, kOpenSeconds)) << first.Log();
    first.Tap(kPhrase);
    ASSERT_TRUE(second.TapUntil(kLogTab, {kChat}, kOpenSeconds)) << second.Log();
    second.Tap(kLogTab);
    const bool seen =
        Hands::WaitFor([&] { return second.SeesNear(second.Shot(), kPhraseLine, kLineRise); }, kChatSeconds);
    second.Keep(second.Shot(), "chat_phrase");
    EXPECT_TRUE(seen) << "the second does not see the first's phrase\n" << first.Log() << second.Log();
    EXPECT_EQ(first.Log().find("[fault]"), std::string::npos) << first.Log();
    EXPECT_EQ(second.Log().find("[fault]"), std::string::npos) << second.Log();
    // Nothing is sent for a room that a client is not in, as the host's terminal would say.
    EXPECT_EQ(first.Log().find("not in a room"), std::string::npos) << first.Log();
}

namespace {

// One of the two hides its window for a minute in the field beside its friend, shows it again and takes it to the
// front, then closes it as a window manager's close button does: its game, and its ./run, end at once.
void HideAMinuteAndClose(Hands& hands) {
    hands.Hide(true);
    std::this_thread::sleep_for(std::chrono::minutes(1));
    hands.Hide(false);
    hands.Focus();
    ASSERT_TRUE(hands.WaitToSee(kInTheField, kBackSeconds)) << hands.Log();
    ASSERT_TRUE(hands.AskToClose());
    EXPECT_TRUE(Hands::WaitFor([&] { return !hands.IsRunning(); }, kGoneSeconds))
        << "the game went on after its window was asked to close\n"
        << hands.Log();
    EXPECT_EQ(hands.ExitStatus(), 0) << hands.Log();
}

}  // namespace

TEST_F(HandsHiddenTest, AMasterHiddenAMinuteInARoomEndsWhenAskedToClose) {
    ASSERT_NO_FATAL_FAILURE(WatchTheLobby());
    HideAMinuteAndClose(*m_first);
}

TEST_F(HandsHiddenTest, AJoinerHiddenAMinuteInARoomEndsWhenAskedToClose) {
    ASSERT_NO_FATAL_FAILURE(WatchTheLobby());
    HideAMinuteAndClose(*m_second);
    EXPECT_EQ(m_lobby->WaitFor({1}, kGoneSeconds), std::vector{1}) << m_first->Log() << m_second->Log();
}

// The owner of a battle hides its window as soon as the battle shows, and stays hidden while its friend walks into the
// battle's dust and joins it: the friend comes in and fights on to the victory all the same, and the owner, back, finds
// that its own battle went on too.
TEST_F(HandsHiddenTest, AFriendsBattleGoesOnWhileItsOwnersWindowIsHidden) {
    Hands& first = *m_first;
    Hands& second = *m_second;

    const Files::Path books = first.SandboxFolder() / "accounts.sqlite";
    const std::map<int64_t, together::Holdings> before = together::ReadHoldings(books);
    ASSERT_EQ(before.size(), 2u);
    const together::Joined joined =
        together::WalkIntoTheDust(first, second, books, before, [](Hands& owner) { owner.Hide(true); });
    ASSERT_EQ(joined.open.size(), 2u) << joined.failure << "\n" << first.Log() << second.Log();
    Hands& owner = *joined.starter;
    Hands& friendly = *joined.joiner;
    const bool won = Hands::WaitFor([&] { return friendly.Sees(together::kVictory); }, together::kWinSeconds);
    friendly.Keep(friendly.Shot(), "owner_hidden");
    EXPECT_TRUE(won) << "the friend's battle stood still while its owner was hidden\n" << owner.Log() << friendly.Log();
    owner.Hide(false);
    EXPECT_TRUE(owner.WaitToSee(together::kVictory, kBackSeconds)) << owner.Log();
    owner.Keep(owner.Shot(), "owner_back");
    ASSERT_TRUE(won);

    for (Hands* hands : {&owner, &friendly})
        ASSERT_TRUE(hands->TapUntil(kInTheField, {together::kEndBattle, kOk}, kBackToFieldSeconds)) << hands->Log();
    for (const auto& [user, held] : together::ReadHoldings(books)) {
        EXPECT_FALSE(held.inBattle) << "user " << user;
        EXPECT_GT(held.ether, before.at(user).ether) << "user " << user;
    }
    EXPECT_EQ(first.Log().find("[fault]"), std::string::npos) << first.Log();
    EXPECT_EQ(second.Log().find("[fault]"), std::string::npos) << second.Log();
}

// The second's window is destroyed from outside while the two stand together in the field: no close comes, yet its game
// ends as at its close button, saving and leaving the room, so that the first is soon alone there and plays on.
TEST_F(HandsHiddenTest, AGameWhoseWindowIsClosedFromOutsideEndsAndLeavesItsRoom) {
    Hands& first = *m_first;
    Hands& second = *m_second;
    ASSERT_NO_FATAL_FAILURE(WatchTheLobby());
    ListedRooms& lobby = *m_lobby;

    second.CloseFromOutside();
    EXPECT_TRUE(Hands::WaitFor([&] { return !second.IsRunning(); }, kGoneSeconds))
        << "the game runs on without its window\n"
        << second.Log();
    EXPECT_EQ(second.ExitStatus(), 0) << second.Log();
    EXPECT_EQ(lobby.WaitFor({1}, kGoneSeconds), std::vector{1}) << "the room still holds the closed game's player\n"
                                                                << first.Log() << second.Log();
    first.Keep(first.Shot(), "friend_gone");
    EXPECT_TRUE(first.IsRunning());
    EXPECT_TRUE(first.Sees(kInTheField)) << first.Log();
    EXPECT_EQ(second.Log().find("the picture is drawn again"), std::string::npos) << second.Log();
    EXPECT_EQ(first.Log().find("[fault]"), std::string::npos) << first.Log();
    EXPECT_EQ(second.Log().find("[fault]"), std::string::npos) << second.Log();
}

// The second's game is killed outright while the two stand together in the field: it says goodbye to nobody, yet the
// room lets its player go within seconds, the first sees its avatar and bar go, and plays on, told of nothing.
TEST_F(HandsHiddenTest, AGameKilledOutrightLeavesItsRoomWithinSeconds) {
    Hands& first = *m_first;
    Hands& second = *m_second;
    ASSERT_NO_FATAL_FAILURE(WatchTheLobby());
    ListedRooms& lobby = *m_lobby;
    first.Keep(first.Shot(), "friend_there");

    const auto killed = std::chrono::steady_clock::now();
    second.KillGame();
    const std::optional<std::vector<int>> listed = lobby.WaitFor({1}, kKilledGoneSeconds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::printf("the room let the killed game's player go after %.1f s\n", seconds);
    EXPECT_EQ(listed, std::vector{1}) << "the room still holds the killed game's player\n"
                                      << first.Log() << second.Log();
    first.Keep(first.Shot(), "friend_killed");
    EXPECT_TRUE(first.Sees(kInTheField)) << first.Log();
    EXPECT_FALSE(Hands::WaitFor([&] { return first.Sees(kYes) || first.Sees(kOk); }, 3)) << first.Log();
    EXPECT_EQ(first.Log().find("[fault]"), std::string::npos) << first.Log();
}

// The two fight a battle together when the first, whose ./run started the sandbox, closes its window: the friend is
// told over its battle, once, that the connection to the server was lost, and its OK leads to the title, which asks
// nothing of the server that has gone until a tap.
TEST_F(HandsHiddenTest, AFriendInABattleWhenTheFirstClosesIsToldOnceAndGoesToTheTitle) {
    Hands& first = *m_first;
    Hands& second = *m_second;
    const Files::Path books = first.SandboxFolder() / "accounts.sqlite";
    const std::map<int64_t, together::Holdings> before = together::ReadHoldings(books);
    ASSERT_EQ(before.size(), 2u);
    const together::Joined joined = together::WalkIntoTheDust(first, second, books, before);
    ASSERT_EQ(joined.open.size(), 2u) << joined.failure << "\n" << first.Log() << second.Log();

    first.CloseFromOutside();
    ASSERT_TRUE(second.WaitToSee(kOk, kServerGoneSeconds)) << "the friend is not told\n" << second.Log();
    second.Keep(second.Shot(), "told");
    EXPECT_FALSE(second.Sees(kYes)) << "asked rather than told\n" << second.Log();
    second.Tap(kOk);
    ASSERT_TRUE(Hands::WaitFor([&] { return !second.Sees(kOk); }, kOpenSeconds)) << second.Log();
    EXPECT_FALSE(Hands::WaitFor([&] { return second.Sees(kOk) || second.Sees(kYes); }, kQuietSeconds))
        << "told or asked again\n"
        << second.Log();
    second.Keep(second.Shot(), "title");
    EXPECT_FALSE(second.Sees(kInTheField)) << second.Log();
    EXPECT_TRUE(Hands::WaitFor([&] { return !first.IsRunning(); }, kGoneSeconds)) << first.Log();
    EXPECT_EQ(second.Log().find("[fault]"), std::string::npos) << second.Log();
}
