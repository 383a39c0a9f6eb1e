// Four real clients, each playing its own script, share one room of one sandbox and its room server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <sstream>
#include <thread>

#include "engine/base/files.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/wire_client.h"

namespace {

constexpr int kFollowers = 3;
constexpr auto kMostTime = std::chrono::seconds(240);

class ClientProcess {
public:
    ClientProcess(const std::string& script, const Files::Path& data, const std::vector<std::string>& settings) {
        std::vector<std::string> command = {(Files::ProgramFolder() / "quillmere-play").string(), "--no-sandbox",
                                            "--data", data.string()};
        for (const std::string& setting : settings) {
            command.push_back("--set");
            command.push_back(setting);
        }
        command.push_back(
            (std::filesystem::canonical(Files::ContentFolder()).parent_path() / "tests/play/rooms" / script).string());
        std::vector<char*> arguments;
        for (std::string& word : command) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        m_log = data.string() + ".log";
        m_process = fork();
        if (m_process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int log = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            execv(arguments[0], arguments.data());
            _exit(EXIT_FAILURE);
        }
    }
    ~ClientProcess() {
        if (m_process > 0) {
            kill(m_process, SIGKILL);
            waitpid(m_process, nullptr, 0);
        }
    }

    // Its exit status, or -1 when it is still running at `until`.
    int Wait(std::chrono::steady_clock::time_point until) {
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(m_process, &status, WNOHANG) == m_process) {
                m_process = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    std::string Log() const {
        const std::optional<std::string> text = Files::Read(m_log);
        return text.value_or("");
    }

private:
    pid_t m_process = 0;
    std::string m_log;
};

// What a client reported of the room under one name: each shared enemy's owner and place, and its own number.
struct Report {
    struct Enemy {
        int owner = 0;
        bool dead = false;
        float x = 0, z = 0;
    };
    std::map<int64_t, Enemy> enemies;
    int me = 0;
    double logicMs = 0, maxMs = 0;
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
            words >> report.me >> word >> word >> word >> report.frames >> word >> report.logicMs >> word >>
                report.maxMs >> word >> report.deltas >> word >> report.bytes;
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

TEST(FourPlayersTest, FindOneRoomThroughTheLobbyTakeTheirIndicesAndHandTheMasterOn) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;

    // The others set out once the first one's room is in the lobby with the game server's id.
    WireClient lobby(sandbox.RoomAddress(), "watcher");
    lobby.Send({.op = RoomWire::kJoinLobby});
    ClientProcess first("first_of_four.script", folder.Path() / "player1", settings);
    bool listed = false;
    while (!listed && std::chrono::steady_clock::now() < until) {
        const std::optional<RoomWire::Message> list = lobby.Expect(RoomWire::kRoomList, 1000);
        if (list)
            for (const RoomWire::Room& room : list->rooms) listed = listed || room.properties.Contains("RoomID");
    }
    ASSERT_TRUE(listed) << first.Log();
    lobby.Close();

    // A second apart, as players come; the lobby leads each to the same room.
    std::vector<std::unique_ptr<ClientProcess>> followers;
    for (int i = 0; i < kFollowers; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
        followers.push_back(std::make_unique<ClientProcess>(
            "other_of_four.script", folder.Path() / ("player" + std::to_string(i + 2)), settings));
    }
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
    for (const auto& follower : followers) EXPECT_EQ(follower->Wait(until), 0) << follower->Log();

    std::vector<Report> before{ReadReport(first.Log(), "before")};
    std::vector<Report> after;
    std::vector<int> stayed;
    for (const auto& follower : followers) {
        before.push_back(ReadReport(follower->Log(), "before"));
        after.push_back(ReadReport(follower->Log(), "after"));
        stayed.push_back(after.back().me);
    }
    std::vector<int> everyone = stayed;
    everyone.push_back(before.front().me);
    ExpectOneOwner(before, everyone);
    ExpectOneOwner(after, stayed);
    EXPECT_FALSE(before.front().enemies.empty()) << "the lakeside shares an enemy";
    for (const Report& report : after)
        std::printf("client %d: %lld frames, logic %.3f ms a frame, at most %.3f ms; %lld deltas, %lld bytes\n",
                    report.me, static_cast<long long>(report.frames), report.logicMs, report.maxMs,
                    static_cast<long long>(report.deltas), static_cast<long long>(report.bytes));
}

// Two players chat in one room: a set phrase, a stamp and a typed line go through the server and the room, and each
// shows on both screens, as its script checks.
TEST(TwoPlayersTest, ChatWithAPhraseAStampAndATypedLine) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;

    WireClient lobby(sandbox.RoomAddress(), "watcher");
    lobby.Send({.op = RoomWire::kJoinLobby});
    ClientProcess first("chat_first.script", folder.Path() / "player1", settings);
    bool listed = false;
    while (!listed && std::chrono::steady_clock::now() < until) {
        const std::optional<RoomWire::Message> list = lobby.Expect(RoomWire::kRoomList, 1000);
        if (list)
            for (const RoomWire::Room& room : list->rooms) listed = listed || room.properties.Contains("RoomID");
    }
    ASSERT_TRUE(listed) << first.Log();
    lobby.Close();

    ClientProcess second("chat_second.script", folder.Path() / "player2", settings);
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
}

// Two clients in one room, the second started once the lobby lists the first one's room; both must end well.
void PlayPair(const std::string& firstScript, const std::string& secondScript) {
    TemporaryFolder folder;
    SandboxProcess sandbox(folder.Path() / "sandbox");
    const std::vector<std::string> settings = sandbox.ClientSettings();
    const auto until = std::chrono::steady_clock::now() + kMostTime;
    WireClient lobby(sandbox.RoomAddress(), "watcher");
    lobby.Send({.op = RoomWire::kJoinLobby});
    ClientProcess first(firstScript, folder.Path() / "player1", settings);
    bool listed = false;
    while (!listed && std::chrono::steady_clock::now() < until) {
        const std::optional<RoomWire::Message> list = lobby.Expect(RoomWire::kRoomList, 1000);
        if (list)
            for (const RoomWire::Room& room : list->rooms) listed = listed || room.properties.Contains("RoomID");
    }
    ASSERT_TRUE(listed) << first.Log();
    lobby.Close();
    ClientProcess second(secondScript, folder.Path() / "player2", settings);
    EXPECT_EQ(second.Wait(until), 0) << second.Log();
    EXPECT_EQ(first.Wait(until), 0) << first.Log();
}

// Each of two players sees the other's plate over its head and a bar for both at the side, the master's with its
// crown; the second opens the first one's profile from its bar.
TEST(TwoPlayersTest, SeeEachOthersPlatesAndBars) {
    PlayPair("plates_first.script", "plates_second.script");
}

}  // namespace
