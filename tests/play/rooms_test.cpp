// Four real clients, each playing its own script, share one room of one sandbox and its room server.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/base/files.h"
#include "game/alchemy/alter_keyword_define.h"
#include "game/net/schema/party.h"
#include "play/client_process.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/server/account.h"
#include "sandbox/server/store.h"

namespace {

constexpr int kFollowers = 3;
// A test of two or three players takes 75 to 150 s alone; on 8 cores shared by two whole test runs, over 240 s.
constexpr auto kMostTime = std::chrono::seconds(600);
// Three who fight a battle of the usual length, the last of them walking up late, take 250 to 310 s alone and ran out
// of the time above at five times as many busy processes as cores.
constexpr auto kLongBattleTime = std::chrono::seconds(1000);
// The road of four takes a minute; three is what it may take at most.
constexpr auto kRoadMostTime = std::chrono::seconds(180);
// What the road's chat says.
constexpr std::string_view kGreeting = "こんにちは！";
constexpr std::string_view kAnswer = "よろしくお願いします！";
// Enemies strong enough that a battle lasts while others walk up and join it.
constexpr int kLongBattles = 12;
// A seed whose sandbox draws a single jelly for the first battle west of the guide.
constexpr int kOneJellySeed = 5;

// What a client reported of the room under one name: each shared enemy's owner and place, and its own number.
struct Report {
    struct Enemy {
        int owner = 0;
        bool dead = false;
        float x = 0, z = 0;
    };
    std::map<int64_t, Enemy> enemies;
    int me = 0, master = 0;
    double logicMs = 0, maxMs = 0, at = 0;
    int64_t frames = 0, deltas = 0, bytes = 0;
};

Report ReadReport(const std::string& log, const std::string& name) {
    Report report;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, kind, what;
        if (!(words >> word >> kind >> what) || word != "report" || kind != name) continue;
        if (what == "enemy") {
            int64_t id = 0;
            Report::Enemy enemy;
            int dead = 0;
            words >> id >> word >> enemy.owner >> word >> dead >> word >> enemy.x >> enemy.z;
            enemy.dead = dead != 0;
            report.enemies[id] = enemy;
        } else if (what == "me") {
            words >> report.me >> word >> report.master >> word >> report.frames >> word >> report.logicMs >> word >>
                report.maxMs >> word >> report.deltas >> word >> report.bytes >> word >> report.at;
        }
    }
    return report;
}

// Each shared enemy has one owner, the same on every client, which is one of `present`, and they place it alike.
void ExpectOneOwner(const std::vector<Report>& reports, const std::vector<int>& present) {
    constexpr float kApart = 3.0f;
    ASSERT_FALSE(reports.empty());
    for (const Report& report : reports) {
        EXPECT_EQ(report.enemies.size(), reports.front().enemies.size()) << "client " << report.me;
        for (const auto& [id, enemy] : reports.front().enemies) {
            const auto found = report.enemies.find(id);
            ASSERT_NE(found, report.enemies.end()) << "client " << report.me << " lacks enemy " << id;
            EXPECT_EQ(found->second.owner, enemy.owner) << "enemy " << id << " on client " << report.me;
            EXPECT_EQ(found->second.dead, enemy.dead) << "enemy " << id << " on client " << report.me;
            if (!enemy.dead) {
                EXPECT_NE(std::ranges::find(present, enemy.owner), present.end()) << "enemy " << id;
                EXPECT_LT(std::hypot(found->second.x - enemy.x, found->second.z - enemy.z), kApart) << "enemy " << id;
            }
        }
    }
}

// What a client's room object cost between two of its reports: its frames' logic time, its longest frame, and the
// record deltas it sent, a second.
void PrintCosts(const Report& from, const Report& to) {
    const double seconds = to.at - from.at;
    const int64_t frames = to.frames - from.frames;
    if (seconds <= 0 || frames <= 0) {
        ADD_FAILURE() << "client " << to.me << " reported no frames";
        return;
    }
    const double logicMs =
        (to.logicMs * static_cast<double>(to.frames) - from.logicMs * static_cast<double>(from.frames)) /
        static_cast<double>(frames);
    std::printf(
        "client %d%s: %.1f s, %lld frames, logic %.3f ms a frame, at most %.3f ms; %.1f deltas, %.0f bytes a "
        "second\n",
        to.me, to.me == to.master ? " (master)" : "", seconds, static_cast<long long>(frames), logicMs, to.maxMs,
        static_cast<double>(to.deltas - from.deltas) / seconds, static_cast<double>(to.bytes - from.bytes) / seconds);
}

TEST(FourPlayersTest, FindOneRoomThroughTheLobbyTakeTheirIndicesAndHandTheMasterOn) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;

    // The others set out once the first one's room is in the lobby with the game server's id.
    PlayClient first("first_of_four.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();

    // A second apart, as players come; the lobby leads each to the same room.
    std::vector<std::unique_ptr<PlayClient>> followers;
    for (int i = 0; i < kFollowers; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
        followers.push_back(std::make_unique<PlayClient>("other_of_four.script",
                                                         folder.Path() / ("player" + std::to_string(i + 2)), settings));
    }
    // The first leaves once each has told of the room with all four in it: one who ends its game leaves at once.
    for (const auto& follower : followers)
        ASSERT_TRUE(follower->WaitForLine("report before me", until)) << follower->Log();
    std::ofstream(folder.Path() / "before").close();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    for (const auto& follower : followers) EXPECT_EQ(follower->Wait(until), 0) << follower->Log();

    std::vector<Report> before{ReadReport(first.Log(), "before")};
    std::printf("four players in the lakeside:\n");
    PrintCosts(ReadReport(first.Log(), "four"), before.front());
    std::vector<Report> after;
    std::vector<int> stayed;
    for (const auto& follower : followers) {
        before.push_back(ReadReport(follower->Log(), "before"));
        PrintCosts(ReadReport(follower->Log(), "four"), before.back());
        after.push_back(ReadReport(follower->Log(), "after"));
        stayed.push_back(after.back().me);
    }
    std::vector<int> everyone = stayed;
    everyone.push_back(before.front().me);
    ExpectOneOwner(before, everyone);
    ExpectOneOwner(after, stayed);
    EXPECT_FALSE(before.front().enemies.empty()) << "the lakeside shares an enemy";
    std::printf("three once the first has gone:\n");
    for (std::size_t i = 0; i < after.size(); ++i) PrintCosts(before[i + 1], after[i]);
}

// Two players chat in one room: a set phrase, a stamp and a typed line go through the server and the room, and each
// shows on both screens, as its script checks.
TEST(TwoPlayersTest, ChatWithAPhraseAStampAndATypedLine) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;

    PlayClient first("chat_first.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();

    PlayClient second("chat_second.script", folder.Path() / "player2", settings);
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
}

// Two clients in one room, the second started once the lobby lists the first one's room; both must end well.
void PlayPair(const std::string& firstScript, const std::string& secondScript) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient first(firstScript, folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), first, until)) << first.Log();
    PlayClient second(secondScript, folder.Path() / "player2", settings);
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
}

// One player goes to another's room from the friends screen: the one who will go exists first, the other asks it to
// be friends and makes its room, and once that room is in the lobby the first accepts and follows.
TEST(TwoPlayersTest, OneGoesToAFriendsRoomFromTheFriendsScreen) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    {
        PlayClient setup("friend_setup.script", folder.Path() / "player2", settings);
        ASSERT_EQ(setup.Wait(until), 0) << setup.Log();
    }
    PlayClient host("friend_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient visitor("friend_visitor.script", folder.Path() / "player2", settings);
    EXPECT_EQ(visitor.Wait(until), 0) << visitor.Log();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
}

// A friend who comes from the friends screen has its bar at the side of the visited one's screen within a second of
// the room's line that it came in: the line and the bar both come of its record, served by the master.
TEST(TwoPlayersTest, AVisitorsBarShowsAsTheRoomTellsThatItCameIn) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    {
        PlayClient setup("friend_setup.script", folder.Path() / "player2", settings);
        ASSERT_EQ(setup.Wait(until), 0) << setup.Log();
    }
    PlayClient host("friend_host_bar.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient visitor("friend_visitor.script", folder.Path() / "player2", settings);
    const auto bars = host.WaitForLine(R"(bars 2 after ([0-9.]+) s at)", until);
    ASSERT_TRUE(bars) << host.Log() << visitor.Log();
    std::printf("the visitor's bar %s s after the line\n", bars->at(1).c_str());
    EXPECT_LT(std::stod(bars->at(1)), 1.0);
    EXPECT_EQ(visitor.Wait(until), 0) << visitor.Log();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
}

// A friend comes from the friends screen to a room of two: the member who is not the master, told of it by the master
// after the newcomer's record, has its bar within a second of the master's.
TEST(ThreePlayersTest, AVisitorsBarShowsOnAMemberWhoIsNotTheMasterAsOnTheMaster) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    {
        PlayClient setup("friend_setup.script", folder.Path() / "player2", settings);
        ASSERT_EQ(setup.Wait(until), 0) << setup.Log();
    }
    PlayClient host("friend_host_three.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient member("friend_member.script", folder.Path() / "player3", settings);
    ASSERT_TRUE(member.WaitForLine("together visitor", until)) << host.Log() << member.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "visitor", ""));
    PlayClient visitor("friend_visitor_three.script", folder.Path() / "player2", settings);
    const auto onMaster = host.WaitForLine(R"(bars 3 after [0-9.]+ s at (\d+) ms)", until);
    const auto onMember = member.WaitForLine(R"(bars 3 after [0-9.]+ s at (\d+) ms)", until);
    ASSERT_TRUE(onMaster && onMember) << host.Log() << member.Log() << visitor.Log();
    const long long late = std::stoll(onMember->at(1)) - std::stoll(onMaster->at(1));
    std::printf("the visitor's bar on the member %lld ms after the master's\n", late);
    EXPECT_LT(late, 1000);
    EXPECT_EQ(visitor.Wait(until), 0) << visitor.Log();
    EXPECT_EQ(member.Wait(until), 0) << member.Log();
    EXPECT_EQ(host.Wait(until), 0) << host.Log();
}

// Each of two players sees the other's plate over its head and a bar for both at the side, the master's with its
// crown; the second opens the first one's profile from its bar.
TEST(TwoPlayersTest, SeeEachOthersPlatesAndBars) {
    PlayPair("plates_first.script", "plates_second.script");
}

// What a client printed of one battle, turn by turn: the log, and each combatant's HP and states by its id.
struct TurnLines {
    std::string log;
    std::map<int, std::string> members;
    // The same turn shown again with another log.
    bool doubled = false;
};

std::map<int, TurnLines> ReadTurns(const std::string& log) {
    std::map<int, TurnLines> turns;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, kind, what;
        int battle = 0, turn = 0, member = 0;
        if (!(words >> word >> battle >> kind >> turn >> what) || word != "battle" || kind != "turn") continue;
        if (what == "log") {
            TurnLines& seen = turns[turn];
            seen.doubled = seen.doubled || (!seen.log.empty() && seen.log != line);
            seen.log = line;
        } else if (what == "member" && words >> member)
            turns[turn].members[member] = line;
    }
    return turns;
}

// Each turn that both show has the same log and the same figures of every combatant that both hold; a joiner's
// members stand in its own copy a turn before the master's takes them in. Returns how many turns agree in full.
int ExpectSameTurns(const std::map<int, TurnLines>& master, const std::map<int, TurnLines>& other,
                    bool masterShowsEvery = true) {
    int whole = 0;
    for (const auto& [turn, lines] : other) {
        const auto found = master.find(turn);
        if (found == master.end()) {
            if (masterShowsEvery) ADD_FAILURE() << "the master never showed turn " << turn;
            continue;
        }
        EXPECT_EQ(found->second.log, lines.log) << "turn " << turn;
        for (const auto& [member, line] : lines.members)
            if (const auto same = found->second.members.find(member); same != found->second.members.end())
                EXPECT_EQ(same->second, line) << "turn " << turn;
        if (found->second.members.size() == lines.members.size()) ++whole;
    }
    return whole;
}

// A skill that a client reserved for one of its members: which member, which skill, and the turn it was reserved in.
struct Reservation {
    int member = 0;
    int turn = 0;
    std::string skill;
};

std::optional<Reservation> ReadReservation(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, kind, label;
        int battle = 0, slot = 0;
        Reservation reserved;
        if (words >> word >> battle >> kind && word == "battle" && kind == "reserve" &&
            words >> label >> reserved.member >> label >> slot >> label >> reserved.turn >> label >> reserved.skill)
            return reserved;
    }
    return std::nullopt;
}

// The first turn after the reservation whose log has the member act with that skill.
int TurnThatUses(const std::map<int, TurnLines>& turns, const Reservation& reserved) {
    for (const auto& [turn, lines] : turns)
        if (turn > reserved.turn && lines.log.find("@SkillName," + reserved.skill + "\\n") != std::string::npos &&
            lines.log.find(fmt::format("@ActionMember0,{}\\n", reserved.member)) != std::string::npos)
            return turn;
    return 0;
}

// The chara id of the battle's owner, which is its index, and the user of the client, as its watch printed them.
int ReadBattleOwner(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        int battle = 0;
        if (words >> word >> battle && word == "battle" && battle > 0) return battle;
    }
    return 0;
}

int CountLines(const std::string& log, std::string_view wanted) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line == wanted;
    return count;
}

int64_t ReadUser(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        int64_t user = 0;
        if (words >> word >> user && word == "user") return user;
    }
    return 0;
}

// The client's number in the room, as its watch printed it beside the user.
int ReadPlayer(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, label;
        int64_t user = 0;
        int player = 0;
        if (words >> word >> user >> label >> player && word == "user" && label == "player") return player;
    }
    return 0;
}

// Whether a turn holds a member of that player's party; enemies have numbers of 65536 and up.
bool HoldsMembersOf(const TurnLines& turn, int player) {
    return std::ranges::any_of(
        turn.members, [&](const auto& entry) { return (entry.first >> 16) == 0 && (entry.first >> 8) == player; });
}

// The chat as a client reported it under one name, oldest first: each line's speaker, kind and text.
std::vector<std::string> ReadChat(const std::string& log, const std::string& name) {
    const std::string head = "report " + name + " chat ";
    std::vector<std::string> chat;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(head)) chat.push_back(line.substr(head.size()));
    return chat;
}

// The last victory a client printed: its user, the experience, the ether and the ids of the items dropped.
struct Victory {
    int64_t user = 0;
    int exp = -1;
    int ether = -1;
    std::vector<int64_t> drops;
};

Victory ReadVictory(const std::string& log) {
    Victory victory;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, kind, label;
        if (!(words >> word >> kind) || word != "battle" || kind != "result") continue;
        Victory now;
        words >> label >> now.exp >> label >> now.ether >> label;
        for (int64_t id = 0; words >> id;) now.drops.push_back(id);
        if (now.exp > 0) victory = now;
    }
    victory.user = ReadUser(log);
    return victory;
}

// The winner's members gained the victory's experience once over one who left the battle with nothing, each drop
// lies once in its rucksack or container, and the winner keeps no battle open, nor the other unless it vanished.
void ExpectBookedOnce(const std::filesystem::path& sandbox, const Victory& victory, int64_t escaped,
                      bool otherVanished = false) {
    sandbox::Store store(sandbox / "accounts.sqlite");
    const Ref<sandbox::Account> winner = store.LoadAccount(victory.user);
    const Ref<sandbox::Account> other = store.LoadAccount(escaped);
    ASSERT_TRUE(winner && other) << victory.user << " " << escaped << " of "
                                 << ::testing::PrintToString(store.UserIds());
    EXPECT_FALSE(winner->battle);
    EXPECT_EQ(static_cast<bool>(other->battle), otherVanished);
    int compared = 0;
    for (const Ref<PartyMember>& member : winner->party.GetBattleMember()) {
        const Ref<PartyMember> before = other->party.GetBattleMember().Find(
            [&](const Ref<PartyMember>& held) { return held && held->DF == member->DF; });
        if (!before) continue;
        EXPECT_EQ(member->EXP, before->EXP + victory.exp) << "member " << member->DF;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    // Each drop once, and nothing more of its kind than the drops: both started with the same things.
    const auto held = [](const sandbox::Account& account, const auto& matches) {
        std::vector<Ref<InventoryInfo>> found;
        for (const auto* items : {&account.inventory.RCK, &account.inventory.CON})
            for (const Ref<InventoryInfo>& item : *items)
                if (item && matches(*item)) found.push_back(item);
        return found;
    };
    std::map<int, int> dropsOfKind;
    for (const int64_t id : victory.drops) {
        const std::vector<Ref<InventoryInfo>> drop =
            held(*winner, [&](const InventoryInfo& item) { return item.ID == id; });
        EXPECT_EQ(drop.size(), 1u) << "drop " << id;
        if (!drop.empty()) ++dropsOfKind[drop.front()->DF];
    }
    for (const auto& [kind, count] : dropsOfKind) {
        const auto ofKind = [kind](const InventoryInfo& item) { return item.DF == kind; };
        EXPECT_EQ(held(*winner, ofKind).size(), held(*other, ofKind).size() + count) << "item " << kind;
    }
}

// The host walks into the lakeside's jelly, the guest walks up to it and joins; both show the turns that the master
// computes alike; the guest escapes alone and the host wins.
TEST(TwoPlayersTest, ShareOneBattleWhichTheGuestJoinsAndLeaves) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox", SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                           SandboxProcess::kDefaultTutorials, "0", kLongBattles);
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;

    PlayClient host("battle_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();

    PlayClient guest("battle_guest.script", folder.Path() / "player2", settings);
    // A guest that waited in vain most often waited for a host that had given up first.
    ASSERT_EQ(guest.Wait(until), 0) << guest.Log() << host.Log();
    ASSERT_EQ(host.Wait(until), 0) << host.Log();

    const std::map<int, TurnLines> hosts = ReadTurns(host.Log());
    const std::map<int, TurnLines> guests = ReadTurns(guest.Log());
    EXPECT_GE(ExpectSameTurns(hosts, guests), 2) << "the guest played turns of the battle it joined";
    // The guest's reservation reached the master, whose turn used it, and both played that turn alike.
    const std::optional<Reservation> reserved = ReadReservation(guest.Log());
    ASSERT_TRUE(reserved) << guest.Log();
    const int used = TurnThatUses(hosts, *reserved);
    EXPECT_GT(used, 0) << "no turn of the master's used " << reserved->skill << " of member " << reserved->member
                       << "\n"
                       << host.Log() << guest.Log();
    EXPECT_TRUE(guests.contains(used)) << "the guest did not play turn " << used;
    EXPECT_GT(hosts.size(), guests.size()) << "the host fought on after the guest escaped";
    // Only the guest's members left: the host's last turn holds its own and the enemies, none of the guest's.
    ASSERT_FALSE(hosts.empty());
    const int owner = ReadBattleOwner(host.Log());
    for (const auto& [member, line] : hosts.rbegin()->second.members)
        EXPECT_TRUE((member >> 16) != 0 || (member >> 8) == owner) << line;
    EXPECT_GT(hosts.begin()->second.members.size(), 0u);

    const Victory victory = ReadVictory(host.Log());
    ASSERT_GT(victory.exp, 0) << "the host won\n" << host.Log();
    EXPECT_EQ(ReadVictory(guest.Log()).exp, -1) << "the guest escaped with nothing";
    ExpectBookedOnce(folder.Path() / "sandbox", victory, ReadUser(guest.Log()));
}

// The host and a friend who joins win a battle at the jelly west of the guide; while their victory shows, the third
// meets its own jelly there. Back in the field, both see the dust of the third's battle where the third stands.
TEST(ThreePlayersTest, TwoBackFromAVictorySeeTheDustOfTheBattleThatTheThirdBeganMeanwhile) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient host("dust_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient joiner("dust_joiner.script", folder.Path() / "player2", settings);
    PlayClient third("dust_other.script", folder.Path() / "player3", settings);
    for (PlayClient* player : {&host, &joiner, &third})
        ASSERT_TRUE(player->WaitForLine("together seen", until)) << host.Log() << joiner.Log() << third.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "seen", ""));
    for (PlayClient* player : {&host, &joiner, &third}) EXPECT_EQ(player->Wait(until), 0) << player->Log();
}

// The guest's join is taken while an enemy of the host's battle still stands, but what the guest sends to the room
// reaches the host only once it has written the turn in which the last enemy falls: the guest's members never come in.
// The guest gives its place back, is told that the battle is over and stands in the field again, with nothing won and
// no battle open; the host wins alone, once.
TEST(TwoPlayersTest, AJoinThatComesAsTheLastEnemyFallsIsGivenBack) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient host("late_join_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient guest("late_join_guest.script", folder.Path() / "player2", settings);
    for (const char* moment : {"offered", "joined", "won"}) {
        ASSERT_TRUE(host.WaitForLine(fmt::format("together {}", moment), until)) << host.Log() << guest.Log();
        ASSERT_TRUE(guest.WaitForLine(fmt::format("together {}", moment), until)) << guest.Log() << host.Log();
        ASSERT_FALSE(Files::Write(folder.Path() / moment, ""));
    }
    EXPECT_EQ(guest.Wait(until), 0) << guest.Log() << host.Log();
    ASSERT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(ReadVictory(guest.Log()).exp, -1) << "the guest shows no result";
    const Victory victory = ReadVictory(host.Log());
    ASSERT_GT(victory.exp, 0) << host.Log();
    ExpectBookedOnce(folder.Path() / "sandbox", victory, ReadUser(guest.Log()));
}

// Three in one battle of the usual length, held by nothing of the test's: the host meets the jelly, one friend walks
// up and joins, and only once it fights does the second set out, walk up and join too. All three win, each once.
TEST(ThreePlayersTest, ASecondFriendWhoWalksUpLaterJoinsTheBattleToo) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kLongBattleTime;
    PlayClient host("three_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient first("three_first_friend.script", folder.Path() / "player2", settings);
    PlayClient second("three_second_friend.script", folder.Path() / "player3", settings);
    ASSERT_TRUE(first.WaitForLine("together joined", until)) << first.Log() << host.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "joined", ""));
    EXPECT_EQ(second.Wait(until), 0) << second.Log() << host.Log();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    ASSERT_EQ(host.Wait(until), 0) << host.Log();
    const Victory won = ReadVictory(host.Log());
    ASSERT_GT(won.exp, 0) << host.Log();
    for (const PlayClient* friendOf : {&first, &second}) {
        const Victory also = ReadVictory(friendOf->Log());
        EXPECT_GT(also.exp, 0) << friendOf->Log();
        EXPECT_NE(also.user, won.user);
    }
}

// One friend stands in the host's dust reading the offer to join while another walks up and says yes: the one who said
// yes has its own party in the battle within seconds, not only once the first has answered too. Then the first joins
// as well, and all three fight.
TEST(ThreePlayersTest, AFriendWhoJoinsWhileAnotherReadsTheOfferHasItsPartyAtOnce) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient host("arrive_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient reader("arrive_second.script", folder.Path() / "player2", settings);
    PlayClient joiner("arrive_first.script", folder.Path() / "player3", settings);
    ASSERT_TRUE(reader.WaitForLine("together offered", until)) << reader.Log() << host.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "offered", ""));
    ASSERT_TRUE(joiner.WaitForLine("together answered", until)) << joiner.Log() << host.Log();
    const auto answered = std::chrono::steady_clock::now();
    ASSERT_FALSE(Files::Write(folder.Path() / "answered", ""));
    ASSERT_TRUE(joiner.WaitForLine("together in", until)) << joiner.Log() << host.Log();
    // The join's own turn waits for nobody who still reads the offer.
    EXPECT_LT(std::chrono::steady_clock::now() - answered, std::chrono::seconds(20)) << joiner.Log() << host.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "in", ""));
    for (PlayClient* player : {&host, &reader, &joiner})
        ASSERT_TRUE(player->WaitForLine("together three", until)) << host.Log() << reader.Log() << joiner.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "three", ""));
    for (PlayClient* player : {&host, &reader, &joiner}) EXPECT_EQ(player->Wait(until), 0) << player->Log();
}

// A friend who stands a way off when the host meets the jelly sets out for its dust and walks up: the battle, at double
// speed against enemies with a point of life each, waits for it until it is offered to join, though the friend came
// within reach while a turn played. The friend leaves the question standing; after a while the battle goes on, the host
// wins alone, and the friend is told that the battle is over.
TEST(TwoPlayersTest, AFriendWhoWalksUpFromAWayOffIsOfferedABattleOfAFewTurnsThatEndsWhileItReads) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient host("far_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient friendOf("far_friend.script", folder.Path() / "player2", settings);
    ASSERT_TRUE(friendOf.WaitForLine("together apart", until)) << friendOf.Log() << host.Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "apart", ""));
    EXPECT_EQ(friendOf.Wait(until), 0) << friendOf.Log() << host.Log();
    ASSERT_EQ(host.Wait(until), 0) << host.Log();
    const Victory won = ReadVictory(host.Log());
    ASSERT_GT(won.exp, 0) << host.Log();
    EXPECT_EQ(ReadVictory(friendOf.Log()).exp, -1) << friendOf.Log();
}

// A friend walks up to the host's battle against one jelly and says yes a second after the offer shows, while the first
// blow would fell the jelly: the battle waits while the question stands and then for the join, the friend fights in it,
// and both win. The jelly's spot is beaten for both, and the friend's own jelly there does not run into it after.
TEST(TwoPlayersTest, AFriendWhoSaysYesAtOnceJoinsABattleOfOneEnemy) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox", kOneJellySeed);
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient host("quick_yes_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
    PlayClient friendOf("quick_yes_friend.script", folder.Path() / "player2", settings);
    EXPECT_EQ(friendOf.Wait(until), 0) << friendOf.Log() << host.Log();
    ASSERT_EQ(host.Wait(until), 0) << host.Log();
    const Victory won = ReadVictory(host.Log());
    ASSERT_GT(won.exp, 0) << host.Log();
    ASSERT_GT(won.ether, 0) << host.Log();
    // The friend was in before the jelly fell, so the one enemy of the battle is paid to it as to the host: its result
    // shows as much, and its books hold it, with no battle left open.
    const Victory joined = ReadVictory(friendOf.Log());
    EXPECT_EQ(joined.exp, won.exp) << "the friend won too\n" << friendOf.Log() << host.Log();
    EXPECT_EQ(joined.ether, won.ether) << friendOf.Log();
    sandbox::Store store(folder.Path() / "sandbox" / "accounts.sqlite");
    const Ref<sandbox::Account> hosts = store.LoadAccount(won.user);
    const Ref<sandbox::Account> friends = store.LoadAccount(joined.user);
    ASSERT_TRUE(hosts && friends) << won.user << " " << joined.user;
    EXPECT_FALSE(hosts->battle);
    EXPECT_FALSE(friends->battle) << "the friend's finish was refused\n" << friendOf.Log();
    EXPECT_EQ(friends->WealthOf(static_cast<int>(EWealthKind::eETHER)),
              hosts->WealthOf(static_cast<int>(EWealthKind::eETHER)));
    int compared = 0;
    for (const Ref<PartyMember>& member : friends->party.GetBattleMember()) {
        const Ref<PartyMember> same = hosts->party.GetBattleMember().Find(
            [&](const Ref<PartyMember>& held) { return held && held->DF == member->DF; });
        if (!same) continue;
        EXPECT_EQ(member->EXP, same->EXP) << "member " << member->DF;
        ++compared;
    }
    EXPECT_GT(compared, 0);
    ASSERT_EQ(hosts->beatenEnemies.Count(), 1);
    const sandbox::TakenSpot& spot = *hosts->beatenEnemies[0];
    EXPECT_TRUE(friends->beatenEnemies.Exists([&](const Ref<sandbox::TakenSpot>& held) {
        return held && held->AREA == spot.AREA && held->NO == spot.NO && held->DGN == spot.DGN;
    })) << "the spot is not beaten for the friend";
}

// Two friends walk up to a battle against one jelly and, both offered it, say yes at once, while the first blow would
// fell the jelly: the battle waits for both joins, both fight in it, and all three win. The battle is the room's
// master's, or another's while the master is one of the two who join.
TEST(ThreePlayersTest, TwoFriendsWhoSayYesAtOnceBothJoinABattleOfOneEnemy) {
    for (const bool masterFights : {true, false}) {
        SCOPED_TRACE(masterFights ? "the master's battle" : "the master joins");
        TemporaryFolder folder;
        const KeptLogs kept(folder.Path());
        SandboxProcess sandbox(folder.Path() / "sandbox", kOneJellySeed);
        const std::vector<std::string> settings = sandbox.ClientSettings();
        const auto until = std::chrono::steady_clock::now() + kMostTime;
        const char* const fighter = "two_quick_yes_host.script";
        const char* const joiner = "two_quick_yes_friend.script";
        PlayClient master(masterFights ? fighter : joiner, folder.Path() / "player1", settings);
        ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), master, until)) << master.Log();
        PlayClient second(masterFights ? joiner : fighter, folder.Path() / "player2", settings);
        PlayClient third(joiner, folder.Path() / "player3", settings);
        PlayClient& host = masterFights ? master : second;
        std::vector<PlayClient*> friends = {masterFights ? &second : &master, &third};
        for (PlayClient* friendOf : friends)
            ASSERT_TRUE(friendOf->WaitForLine("together offered", until))
                << friends[0]->Log() << friends[1]->Log() << host.Log();
        ASSERT_FALSE(Files::Write(folder.Path() / "offered", ""));
        for (PlayClient* friendOf : friends) EXPECT_EQ(friendOf->Wait(until), 0) << friendOf->Log() << host.Log();
        ASSERT_EQ(host.Wait(until), 0) << host.Log();
        const Victory won = ReadVictory(host.Log());
        ASSERT_GT(won.exp, 0) << host.Log();
        for (const PlayClient* friendOf : friends) {
            const Victory also = ReadVictory(friendOf->Log());
            EXPECT_GT(also.exp, 0) << "the friend won too\n" << friendOf->Log();
            EXPECT_NE(also.user, won.user);
        }
    }
}

// One player bombs the lakeside's shared rock while the other looks on: the rock goes on both, each walks through
// where it stood on its own navigation, and both see the room's shared enemy with one owner in one place.
TEST(TwoPlayersTest, OneBombsTheSharedRockAndBothSeeItGoAndTheEnemyAlike) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    PlayClient bomber("rock_bomber.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), bomber, until)) << bomber.Log();
    PlayClient watcher("rock_watcher.script", folder.Path() / "player2", settings);
    ASSERT_EQ(watcher.Wait(until), 0) << watcher.Log();
    ASSERT_EQ(bomber.Wait(until), 0) << bomber.Log();
    for (const char* moment : {"before", "after"}) {
        const std::vector<Report> reports = {ReadReport(bomber.Log(), moment), ReadReport(watcher.Log(), moment)};
        EXPECT_EQ(reports[0].enemies.size(), 1u) << moment;
        ExpectOneOwner(reports, {reports[0].me, reports[1].me});
    }
}

// The host, who is the room's master, vanishes in the middle of a battle that the guest has joined: the guest takes
// the master's place and goes on from the turn the host had reached, without losing or repeating one, wins, and
// the victory is booked once, for the guest.
TEST(TwoPlayersTest, TheMasterVanishesInTheMiddleOfASharedBattle) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox", SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                           SandboxProcess::kDefaultTutorials, "0", kLongBattles);
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;

    PlayClient host("battle_master_dies.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();

    PlayClient guest("battle_heir.script", folder.Path() / "player2", settings);
    // Two turns after the host has taken the guest's members in.
    constexpr int kTurnsShared = 2;
    int joined = 0;
    std::map<int, TurnLines> hosts;
    while (std::chrono::steady_clock::now() < until) {
        hosts = ReadTurns(host.Log());
        joined = 0;
        const int owner = ReadBattleOwner(host.Log());
        for (const auto& [turn, lines] : hosts)
            joined += std::ranges::any_of(lines.members, [&](const auto& entry) {
                return (entry.first >> 16) == 0 && (entry.first >> 8) != owner;
            });
        if (joined >= kTurnsShared) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_GE(joined, kTurnsShared) << host.Log();
    host.Kill();
    hosts = ReadTurns(host.Log());

    ASSERT_EQ(guest.Wait(until), 0) << guest.Log();
    const std::map<int, TurnLines> guests = ReadTurns(guest.Log());
    ASSERT_FALSE(guests.empty());
    EXPECT_GE(ExpectSameTurns(guests, hosts, false), 1) << "turns that both played";
    for (int turn = guests.begin()->first; turn <= guests.rbegin()->first; ++turn) {
        const auto found = guests.find(turn);
        EXPECT_TRUE(found != guests.end() || hosts.contains(turn)) << "turn " << turn << " was lost";
        if (found != guests.end()) EXPECT_FALSE(found->second.doubled) << "turn " << turn << " came twice";
    }
    EXPECT_GT(guests.rbegin()->first, hosts.rbegin()->first) << "the guest went on after the host had gone";

    const Victory victory = ReadVictory(guest.Log());
    ASSERT_GT(victory.exp, 0) << "the guest won\n" << guest.Log();
    ExpectBookedOnce(folder.Path() / "sandbox", victory, ReadUser(host.Log()), true);
}

// Each battle member's experience on the sandbox's books, by the player's user and the member.
std::map<std::pair<int64_t, int>, int> BookedExperience(const std::filesystem::path& sandbox,
                                                        std::initializer_list<int64_t> users) {
    sandbox::Store store(sandbox / "accounts.sqlite");
    std::map<std::pair<int64_t, int>, int> experience;
    for (const int64_t user : users)
        if (const Ref<sandbox::Account> account = store.LoadAccount(user))
            for (const Ref<PartyMember>& member : account->party.GetBattleMember())
                if (member) experience[{user, member->DF}] = member->EXP;
    return experience;
}

// The room server goes away without a word in the middle of a battle that two players share: nobody computes the next
// turn, so each player leaves the battle as by an escape, which closes it on the game server, and only then is asked
// how to go on. Neither won anything, and neither keeps a battle open.
TEST(TwoPlayersTest, TheRoomServerGoesAwayInTheMiddleOfASharedBattle) {
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox", SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                           SandboxProcess::kDefaultTutorials, "0", kLongBattles);
    // A room server of the test's own, so that it can go away alone.
    std::optional<sandbox::RoomServer> rooms(std::in_place, sandbox::RoomServer::Options{});
    const std::string address = rooms->Address();
    std::vector<std::string> settings = sandbox.ClientSettings();
    for (std::string& setting : settings)
        if (setting.starts_with("room_server=")) setting = "room_server=" + address;
    const auto until = std::chrono::steady_clock::now() + kMostTime;

    PlayClient host("lost_room_host.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(address, host, until)) << host.Log();

    PlayClient guest("lost_room_guest.script", folder.Path() / "player2", settings);
    // Two turns after the host has taken the guest's members in.
    constexpr int kTurnsShared = 2;
    int joined = 0;
    while (std::chrono::steady_clock::now() < until) {
        const int owner = ReadBattleOwner(host.Log());
        joined = 0;
        for (const auto& [turn, lines] : ReadTurns(host.Log()))
            joined += std::ranges::any_of(lines.members, [&](const auto& entry) {
                return (entry.first >> 16) == 0 && (entry.first >> 8) != owner;
            });
        if (joined >= kTurnsShared) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_GE(joined, kTurnsShared) << host.Log() << guest.Log();
    const int64_t hostUser = ReadUser(host.Log()), guestUser = ReadUser(guest.Log());
    const auto before = BookedExperience(folder.Path() / "sandbox", {hostUser, guestUser});

    rooms.reset();

    EXPECT_EQ(host.Wait(until), 0) << host.Log();
    EXPECT_EQ(guest.Wait(until), 0) << guest.Log();
    for (const PlayClient* client : {&host, &guest}) {
        const std::string log = client->Log();
        EXPECT_EQ(ReadVictory(log).exp, -1) << "nobody won\n" << log;
        EXPECT_EQ(CountLines(log, fmt::format("battle {} over", ReadBattleOwner(host.Log()))), 1)
            << "the battle ends once\n"
            << log;
        const Report after = ReadReport(log, "after");
        EXPECT_EQ(after.me, 1) << "alone, the player is actor 1";
        EXPECT_EQ(after.master, 1);
    }
    sandbox::Store store(folder.Path() / "sandbox" / "accounts.sqlite");
    for (const int64_t user : {hostUser, guestUser}) {
        const Ref<sandbox::Account> account = store.LoadAccount(user);
        ASSERT_TRUE(account) << user;
        EXPECT_FALSE(account->battle) << "user " << user << " keeps the battle open";
    }
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(BookedExperience(folder.Path() / "sandbox", {hostUser, guestUser}), before) << "a finish was booked";
}

// The road of four: from empty data folders each makes a character and goes from the academy to the lakeside, where
// the lobby leads them into one room, and each gathers the grass by the pier. One starts a battle and the three
// others join it; one of them escapes, the three left win, each victory booked once; they chat and all go back to the
// academy. Every turn that two clients played reads alike on both. It plays with the release build's players, which
// QUILLMERE_PLAYERS_BUILD names (such as build/release): four sanitized clients beside a whole suite's run get too
// little of the machine for rooms that run on real time. Without that name it is skipped; continuous integration plays
// it after the suite.
TEST(FourPlayersTest, TheRoadFromTheAcademyThroughOneSharedBattleAndBack) {
    if (!std::getenv("QUILLMERE_PLAYERS_BUILD")) GTEST_SKIP() << "plays with the release build's players";
    TemporaryFolder folder;
    const KeptLogs kept(folder.Path());
    SandboxProcess sandbox(folder.Path() / "sandbox", SandboxProcess::kDefaultSeed, SandboxProcess::kDefaultDate,
                           SandboxProcess::kDefaultTutorials, "0", kLongBattles);
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto started = std::chrono::steady_clock::now();
    const auto until = started + kRoadMostTime;

    PlayClient starter("road_starter.script", folder.Path() / "player1", settings);
    ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), starter, until)) << starter.Log();
    std::vector<std::unique_ptr<PlayClient>> others;
    for (const char* script : {"road_joiner.script", "road_escaper.script", "road_joiner.script"})
        others.push_back(std::make_unique<PlayClient>(
            script, folder.Path() / ("player" + std::to_string(others.size() + 2)), settings));

    // They gather, each at the grass by the pier, and the starter sets out for the battle once all four have.
    const auto gathered = [&] {
        const auto hasGathered = [](const PlayClient& client) {
            return client.Log().find("together gathered") != std::string::npos;
        };
        return hasGathered(starter) &&
               std::ranges::all_of(others, [&](const auto& other) { return hasGathered(*other); });
    };
    while (!gathered() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(gathered()) << starter.Log() << others[0]->Log() << others[1]->Log() << others[2]->Log();
    ASSERT_FALSE(Files::Write(folder.Path() / "gathered", ""));

    ASSERT_EQ(starter.Wait(until), 0) << starter.Log();
    for (const auto& other : others) ASSERT_EQ(other->Wait(until), 0) << other->Log();
    std::printf("the road took %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

    const std::map<int, TurnLines> starters = ReadTurns(starter.Log());
    for (const auto& other : others) EXPECT_GE(ExpectSameTurns(starters, ReadTurns(other->Log())), 1);

    // The one who escaped fought beside the others until then; the last turn holds the three who stayed, without it.
    const PlayClient& escaper = *others[1];
    const std::vector<const PlayClient*> winners = {&starter, others[0].get(), others[2].get()};
    ASSERT_FALSE(starters.empty());
    const int fled = ReadPlayer(escaper.Log());
    EXPECT_TRUE(std::ranges::any_of(starters, [&](const auto& turn) { return HoldsMembersOf(turn.second, fled); }))
        << "player " << fled << " fought";
    EXPECT_FALSE(HoldsMembersOf(starters.rbegin()->second, fled)) << "player " << fled << " left the battle";
    for (const PlayClient* winner : winners)
        EXPECT_TRUE(HoldsMembersOf(starters.rbegin()->second, ReadPlayer(winner->Log())));

    const int64_t escaped = ReadUser(escaper.Log());
    EXPECT_EQ(ReadVictory(escaper.Log()).exp, -1) << "the one who escaped won nothing";
    for (const PlayClient* winner : winners) {
        const Victory victory = ReadVictory(winner->Log());
        ASSERT_GT(victory.exp, 0) << winner->Log();
        ExpectBookedOnce(folder.Path() / "sandbox", victory, escaped);
    }

    // Each of the four picked the grass by the pier, and the server took that spot on its account once.
    constexpr int kLakeside = 1;
    constexpr int kPierGrass = 1;
    {
        sandbox::Store store(folder.Path() / "sandbox" / "accounts.sqlite");
        for (const PlayClient* client : {&starter, others[0].get(), others[1].get(), others[2].get()}) {
            const int64_t user = ReadUser(client->Log());
            const Ref<sandbox::Account> account = store.LoadAccount(user);
            ASSERT_TRUE(account) << client->Log();
            const auto taken = std::ranges::count_if(account->takenSpots, [](const Ref<sandbox::TakenSpot>& spot) {
                return spot && spot->AREA == kLakeside && spot->NO == kPierGrass;
            });
            EXPECT_EQ(taken, 1) << "user " << user;
        }
    }

    // The chat reads alike on all four from the starter's greeting to the answer of the one who escaped. Each client
    // reported it once it had seen the answer; what came later, such as a leave, may be there or not.
    const auto fromGreetingToAnswer = [](const PlayClient& client) {
        const std::vector<std::string> chat = ReadChat(client.Log(), "said");
        const auto greeting =
            std::ranges::find_if(chat, [](const std::string& line) { return line.ends_with(kGreeting); });
        const auto answer =
            std::find_if(greeting, chat.end(), [](const std::string& line) { return line.ends_with(kAnswer); });
        return std::vector<std::string>(greeting, answer == chat.end() ? answer : answer + 1);
    };
    const std::vector<std::string> said = fromGreetingToAnswer(starter);
    ASSERT_GE(said.size(), 2u) << starter.Log();
    EXPECT_TRUE(said.front().starts_with(fmt::format("{} ", ReadPlayer(starter.Log())))) << said.front();
    EXPECT_TRUE(said.back().ends_with(kAnswer)) << said.back();
    EXPECT_TRUE(said.back().starts_with(fmt::format("{} ", fled))) << said.back();
    for (const auto& other : others) EXPECT_EQ(fromGreetingToAnswer(*other), said) << other->Log();
}

// A co-op synthesis as one client printed it: the own user, the host, the result and each slot's member and item.
struct CoopLines {
    int64_t me = 0;
    int64_t host = 0;
    int item = 0;
    int quality = 0;
    // By slot: the member and the item put in.
    std::map<int, std::pair<int64_t, int64_t>> slots;
};

CoopLines ReadCoop(const std::string& log) {
    CoopLines coop;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, kind, label;
        if (!(words >> word >> kind) || word != "coop") continue;
        if (kind == "me") words >> coop.me;
        if (kind == "host") words >> coop.host >> label >> coop.item >> coop.quality;
        int slot = 0;
        int64_t user = 0, item = 0;
        if (kind == "slot" && words >> slot >> label >> user >> label >> item) coop.slots[slot] = {user, item};
    }
    return coop;
}

// One co-op synthesis of two players, and what the server booked for it: the host names it and fills slot 0, the other
// joins from the host's plate and fills slot 1, and both see the one result that the host drew. The server took each
// item from its member once and gave the result to the host alone, for a spoon. With `hostReady`, the other comes
// into the room only once the host has printed that line; otherwise as soon as the host's room is listed.
void MakeOneCoopSynthesis(const std::string& hostScript, const std::string& guestScript, const char* hostReady) {
    TemporaryFolder folder;
    std::string hostLog, guestLog;
    {
        SandboxProcess sandbox(folder.Path() / "sandbox");
        const std::vector<std::string> settings = sandbox.ClientSettings();
        const auto until = std::chrono::steady_clock::now() + kMostTime;
        PlayClient host(hostScript, folder.Path() / "player1", settings);
        ASSERT_TRUE(ListedRoom(sandbox.RoomAddress(), host, until)) << host.Log();
        // A host whose script ends before it is ready ends the wait there, rather than at the deadline.
        if (hostReady) ASSERT_TRUE(host.WaitForLine(hostReady, until)) << host.Log();
        PlayClient guest(guestScript, folder.Path() / "player2", settings);
        ASSERT_EQ(guest.Wait(until), 0) << guest.Log();
        ASSERT_EQ(host.Wait(until), 0) << host.Log();
        hostLog = host.Log();
        guestLog = guest.Log();
    }
    const CoopLines shownToHost = ReadCoop(hostLog);
    const CoopLines shownToGuest = ReadCoop(guestLog);
    ASSERT_NE(shownToHost.me, shownToGuest.me);
    EXPECT_EQ(shownToHost.host, shownToHost.me);
    EXPECT_EQ(shownToGuest.host, shownToHost.me);
    EXPECT_EQ(std::tuple(shownToGuest.item, shownToGuest.quality), std::tuple(shownToHost.item, shownToHost.quality));
    EXPECT_EQ(shownToGuest.slots, shownToHost.slots);
    ASSERT_EQ(shownToHost.slots.size(), 2u) << hostLog;
    EXPECT_EQ(shownToHost.slots.at(0).first, shownToHost.me);
    EXPECT_EQ(shownToHost.slots.at(1).first, shownToGuest.me);
    ASSERT_TRUE(AlterKeywordDefine::CanMake(2, shownToHost.item)) << "the third keyword was ごはん";

    sandbox::Store store(folder.Path() / "sandbox" / "accounts.sqlite");
    const Ref<sandbox::Account> hostAccount = store.LoadAccount(shownToHost.me);
    const Ref<sandbox::Account> guestAccount = store.LoadAccount(shownToGuest.me);
    ASSERT_TRUE(hostAccount && guestAccount);
    const auto held = [](const sandbox::Account& account, const auto& matches) {
        int count = 0;
        for (const auto* items : {&account.inventory.RCK, &account.inventory.CON, &account.inventory.EQU})
            for (const Ref<InventoryInfo>& item : *items) count += item && matches(*item) ? 1 : 0;
        return count;
    };
    for (const auto& [slot, put] : shownToHost.slots) {
        const sandbox::Account& owner = put.first == shownToHost.me ? *hostAccount : *guestAccount;
        EXPECT_EQ(held(owner, [&](const InventoryInfo& item) { return item.ID == put.second; }), 0) << "slot " << slot;
    }
    // Both started alike: only the host holds the result, and one item fewer of each kind it put in than the other.
    EXPECT_EQ(
        held(*hostAccount,
             [&](const InventoryInfo& item) { return item.DF == shownToHost.item && item.QTY == shownToHost.quality; }),
        1);
    EXPECT_EQ(held(*guestAccount, [&](const InventoryInfo& item) { return item.DF == shownToHost.item; }), 0);
    const auto count = [&](const sandbox::Account& account, int df) {
        return held(account, [df](const InventoryInfo& item) { return item.DF == df; });
    };
    EXPECT_EQ(count(*hostAccount, 10010001), count(*guestAccount, 10010001) - 1) << "the host's stone";
    EXPECT_EQ(count(*guestAccount, 10050001), count(*hostAccount, 10050001) - 1) << "the guest's water";
    EXPECT_EQ(hostAccount->WealthOf(static_cast<int>(EWealthKind::eSPOON)),
              guestAccount->WealthOf(static_cast<int>(EWealthKind::eSPOON)) - 1);
    EXPECT_TRUE(hostAccount->freeAlterPledges.empty());
    EXPECT_TRUE(guestAccount->freeAlterPledges.empty());
}

TEST(TwoPlayersTest, MakeOneCoopSynthesisTogether) {
    MakeOneCoopSynthesis("alchemy_host.script", "alchemy_guest.script", nullptr);
}

// The other player comes into the room after the host began the synthesis and put its stone in.
TEST(TwoPlayersTest, JoinACoopSynthesisThatBeganBeforeComingIntoTheRoom) {
    MakeOneCoopSynthesis("alchemy_late_host.script", "alchemy_late_guest.script", "coop slot 0 user");
}

}  // namespace
