// Two players together as the README starts them: one ./run opens the game with its sandbox, and two more join that
// sandbox with the command it printed, on this machine, or as from another machine through an address of this one
// other than the usual loopback one; the two meet in one room and chat. Also what goes wrong on the way: a join started
// while the host still starts, a second game on one data folder, a join with no sandbox to join, an address that a
// crashed run left behind, and a certificate other than the one printed. Every address used is a loopback one.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/regex.h"
#include "sandbox/rooms/wire_client.h"

namespace {

using Clock = std::chrono::steady_clock;
// The ./run that hosts builds first when the release build is not up to date.
constexpr auto kMostTime = std::chrono::seconds(600);

std::filesystem::path Root() {
    return std::filesystem::canonical(Files::ContentFolder()).parent_path();
}

// One ./run, with its output in a file of its own; ended by its id, as a person closes the terminal.
class Command {
public:
    Command(const std::vector<std::string>& options, const Files::Path& runtime, const std::string& log) : m_log(log) {
        std::vector<std::string> command = {(Root() / "run").string()};
        command.insert(command.end(), options.begin(), options.end());
        std::vector<char*> arguments;
        for (std::string& word : command) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        m_process = fork();
        if (m_process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("JOBS", "3", 0);
            const int out = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execv(arguments[0], arguments.data());
            _exit(EXIT_FAILURE);
        }
    }
    ~Command() { Stop(); }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Its exit status, or -1 when it still runs at `until`.
    int Wait(Clock::time_point until) {
        while (m_process > 0 && Clock::now() < until) {
            int status = 0;
            if (waitpid(m_process, &status, WNOHANG) == m_process) {
                m_process = 0;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return m_process > 0 ? -1 : m_status;
    }
    void Stop() {
        if (m_process <= 0) return;
        kill(m_process, SIGTERM);
        Wait(Clock::now() + std::chrono::seconds(20));
        if (m_process > 0) {
            kill(m_process, SIGKILL);
            waitpid(m_process, nullptr, 0);
            m_process = 0;
        }
    }
    std::string Log() const { return Files::Read(m_log).value_or(""); }
    // The first match of the pattern in what it has printed, waiting for it.
    std::vector<std::string> WaitToPrint(const char* pattern, Clock::time_point until) {
        const Regex regex(pattern);
        while (Clock::now() < until) {
            if (std::vector<std::string> match = regex.Match(Log()); !match.empty()) return match;
            if (Wait(Clock::now()) != -1) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return {};
    }

private:
    pid_t m_process = 0;
    int m_status = -1;
    std::string m_log;
};

bool WaitFor(const std::function<bool()>& seen, Clock::time_point until) {
    while (!seen()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// What a ./run that started a sandbox tells a second player on this machine to type. It comes a moment after the
// sandbox's address, once the run has looked for the others that were started from this checkout.
std::string SecondPlayersLine(Command& run, Clock::time_point until) {
    const std::vector<std::string> line = run.WaitToPrint(R"(A second player on this machine: ([^\n]*)\n)", until);
    return line.empty() ? "(none)" : line[1];
}

std::string ScriptFile(const char* name) {
    return (Root() / "tests/play/rooms" / name).string();
}

// The two chat once the second has found the first one's room, which the lobby lists first.
void Chat(const std::vector<std::string>& join, const Files::Path& folder, const Files::Path& runtime,
          const std::string& roomServer, Clock::time_point until) {
    WireClient lobby(roomServer, "watcher");
    lobby.Send({.op = RoomWire::kJoinLobby});
    std::vector<std::string> first = {"--data", (folder / "first").string()};
    first.insert(first.end(), join.begin(), join.end());
    first.insert(first.end(), {"--play", ScriptFile("chat_first.script")});
    Command firstPlayer(first, runtime, (folder / "first.log").string());
    bool listed = false;
    while (!listed && Clock::now() < until) {
        const std::optional<RoomWire::Message> list = lobby.ExpectList(1000);
        if (list)
            for (const RoomWire::Room& room : list->rooms) listed = listed || room.properties.Contains("RoomID");
    }
    ASSERT_TRUE(listed) << firstPlayer.Log();
    lobby.Close();
    std::vector<std::string> second = {"--data", (folder / "second").string()};
    second.insert(second.end(), join.begin(), join.end());
    second.insert(second.end(), {"--play", ScriptFile("chat_second.script")});
    Command secondPlayer(second, runtime, (folder / "second.log").string());
    EXPECT_EQ(secondPlayer.Wait(until), 0) << secondPlayer.Log();
    EXPECT_EQ(firstPlayer.Wait(until), 0) << firstPlayer.Log();
}

class PlayingTogetherTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLMERE_PLAYERS_BUILD")) GTEST_SKIP() << "plays with the release build that ./run builds";
        std::filesystem::create_directories(Runtime(), m_error);
        std::filesystem::permissions(Runtime(), std::filesystem::perms::owner_all, m_error);
    }
    Files::Path Runtime() const { return m_folder.Path() / "runtime"; }
    // Where each ./run that starts a sandbox tells of it.
    Files::Path Sandboxes() const { return Runtime() / "quillmere/sandboxes"; }
    Files::Path Folder() const { return m_folder.Path(); }

    TemporaryFolder m_folder;
    std::error_code m_error;
};

TEST_F(PlayingTogetherTest, TwoJoinTheSandboxOfAnotherRunOnThisMachineAndChat) {
    const auto until = Clock::now() + kMostTime;
    {
        Command nobody({"--data", (Folder() / "early").string(), "--join"}, Runtime(),
                       (Folder() / "early.log").string());
        EXPECT_EQ(nobody.Wait(until), 1);
        EXPECT_NE(nobody.Log().find("no sandbox runs on this machine to join"), std::string::npos) << nobody.Log();
    }
    Command host({"--data", (Folder() / "host").string(), "--tutorials", "all"}, Runtime(),
                 (Folder() / "host.log").string());
    const std::vector<std::string> rooms = host.WaitToPrint(R"(its room server is at (127\.0\.0\.1:\d+))", until);
    ASSERT_EQ(rooms.size(), 2u) << host.Log();
    EXPECT_EQ(SecondPlayersLine(host, until), "./run --data ANOTHER_FOLDER --join") << host.Log();
    EXPECT_TRUE(Regex("Its certificate's fingerprint is [0-9A-F]{64}\n").IsMatch(host.Log())) << host.Log();

    // The host's folder is the host's.
    Command same({"--data", (Folder() / "host").string(), "--join"}, Runtime(), (Folder() / "same.log").string());
    EXPECT_EQ(same.Wait(until), 1);
    EXPECT_NE(same.Log().find("A data folder is one player's"), std::string::npos) << same.Log();

    Chat({"--join"}, Folder(), Runtime(), rooms[1], until);

    // Once the host is gone, nobody joins its sandbox; and an address that a crashed run left behind is taken for
    // what it is.
    host.Stop();
    EXPECT_TRUE(std::filesystem::is_empty(Sandboxes())) << "the host takes its address away";
    ASSERT_FALSE(Files::Write(Sandboxes() / "9", "api=https://127.0.0.1:9\nrooms=127.0.0.1:9\n"));
    ASSERT_FALSE(Files::Write(Sandboxes() / "9.lock", "checkout=" + Root().string() + "\n"));
    Command late({"--data", (Folder() / "late").string(), "--join"}, Runtime(), (Folder() / "late.log").string());
    EXPECT_EQ(late.Wait(until), 1);
    EXPECT_NE(late.Log().find("the sandbox at https://127.0.0.1:9 is gone"), std::string::npos) << late.Log();
    EXPECT_TRUE(std::filesystem::is_empty(Sandboxes()));
}

// Two sandboxes started from this checkout, and one from another that is still there: --join alone does not know
// which is meant and lists them, and the printed address joins the one it names. With only the other checkout's,
// --join alone goes there; beside one of this checkout's, it goes to that.
TEST_F(PlayingTogetherTest, AJoinFindsTheSandboxThatIsMeantAndListsThemWhenThatIsNotClear) {
    const auto until = Clock::now() + kMostTime;
    // The other checkout's, as its ./run announced it; it holds its lock as long as it runs.
    std::filesystem::create_directories(Sandboxes());
    ASSERT_FALSE(Files::Write(Sandboxes() / "7", "api=https://127.0.0.1:9\nrooms=127.0.0.1:9\nca=/nowhere\n"));
    ASSERT_FALSE(Files::Write(Sandboxes() / "7.lock", "checkout=/elsewhere/quillmere\n"));
    const int held = open((Sandboxes() / "7.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    {
        Command alone({"--data", (Folder() / "alone").string(), "--join"}, Runtime(),
                      (Folder() / "alone.log").string());
        EXPECT_EQ(alone.Wait(until), 1);
        EXPECT_NE(alone.Log().find("the sandbox at https://127.0.0.1:9 does not answer"), std::string::npos)
            << alone.Log();
    }

    Command first({"--data", (Folder() / "first").string()}, Runtime(), (Folder() / "first.log").string());
    const std::vector<std::string> one = first.WaitToPrint(R"(The sandbox is at (https://[0-9.:]+))", until);
    ASSERT_EQ(one.size(), 2u) << first.Log();
    EXPECT_EQ(SecondPlayersLine(first, until), "./run --data ANOTHER_FOLDER --join") << first.Log();
    {
        Command mine({"--data", (Folder() / "mine").string(), "--join"}, Runtime(), (Folder() / "mine.log").string());
        const std::vector<std::string> joined = mine.WaitToPrint(R"(Joining the sandbox at (https://[0-9.:]+))", until);
        ASSERT_EQ(joined.size(), 2u) << mine.Log();
        EXPECT_EQ(joined[1], one[1]) << "this checkout's";
    }

    Command second({"--data", (Folder() / "second").string()}, Runtime(), (Folder() / "second.log").string());
    const std::vector<std::string> two = second.WaitToPrint(R"(The sandbox is at (https://[0-9.:]+))", until);
    ASSERT_EQ(two.size(), 2u) << second.Log();
    EXPECT_NE(two[1], one[1]);
    EXPECT_EQ(SecondPlayersLine(second, until), "./run --data ANOTHER_FOLDER --join " + two[1]) << second.Log();
    {
        Command unclear({"--data", (Folder() / "unclear").string(), "--join"}, Runtime(),
                        (Folder() / "unclear.log").string());
        EXPECT_EQ(unclear.Wait(until), 1);
        const std::string said = unclear.Log();
        EXPECT_NE(said.find("several sandboxes run on this machine"), std::string::npos) << said;
        for (const std::string& address : {one[1], two[1], std::string("https://127.0.0.1:9")})
            EXPECT_NE(said.find("./run --data ANOTHER_FOLDER --join " + address + " "), std::string::npos) << said;
    }
    Command named({"--data", (Folder() / "named").string(), "--join", two[1]}, Runtime(),
                  (Folder() / "named.log").string());
    const std::vector<std::string> joined = named.WaitToPrint(R"(Joining the sandbox at (https://[0-9.:]+))", until);
    ASSERT_EQ(joined.size(), 2u) << named.Log();
    EXPECT_EQ(joined[1], two[1]);
    close(held);
}

// The first player's ./run, closed and started again, brings its sandbox back on the ports it had, so that those who
// joined it come back from their titles with the addresses they were given; where another program holds the port now,
// it takes another, and says that those who joined must join again.
TEST_F(PlayingTogetherTest, AHostStartedAgainTakesItsPortsOfLastTimeWhileTheyAreFree) {
    const auto until = Clock::now() + kMostTime;
    const char* kAddresses =
        R"(The sandbox is at (https://127\.0\.0\.1:(\d+)),[^\n]*its room server is at (127\.0\.0\.1:\d+))";
    const auto start = [&](const char* log) {
        Command host({"--data", (Folder() / "host").string()}, Runtime(), (Folder() / log).string());
        std::vector<std::string> printed = host.WaitToPrint(kAddresses, until);
        EXPECT_EQ(printed.size(), 4u) << host.Log();
        printed.push_back(host.Log());
        return printed;
    };
    const std::vector<std::string> first = start("first.log");
    ASSERT_EQ(first.size(), 5u);
    const std::vector<std::string> again = start("again.log");
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[1], first[1]) << again[4];
    EXPECT_EQ(again[3], first[3]) << again[4];
    EXPECT_EQ(again[4].find("could not take its ports"), std::string::npos) << again[4];

    // Another program listens on the sandbox's port meanwhile.
    const int taken = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(taken, 0);
    sockaddr_in at{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(std::stoi(first[2])))};
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0) << std::strerror(errno);
    ASSERT_EQ(listen(taken, 1), 0);
    const std::vector<std::string> moved = start("moved.log");
    close(taken);
    ASSERT_EQ(moved.size(), 5u);
    EXPECT_NE(moved[1], first[1]);
    EXPECT_NE(moved[4].find("could not take its ports of last time (" + first[2] + ","), std::string::npos) << moved[4];
    EXPECT_NE(moved[4].find("players who joined it then start again with --join"), std::string::npos) << moved[4];
}

// The second player's ./run, started while the first one still builds and starts its sandbox, waits for that sandbox
// rather than give up, and opens the game on it.
TEST_F(PlayingTogetherTest, AJoinStartedWhileTheHostStillStartsWaitsForItsSandbox) {
    const auto until = Clock::now() + kMostTime;
    Command host({"--data", (Folder() / "host").string()}, Runtime(), (Folder() / "host.log").string());
    // Once the host holds the lock that says that it is on its way, which it takes before anything else.
    ASSERT_TRUE(WaitFor(
        [&] {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(Sandboxes(), error))
                if (entry.path().extension() == ".lock") return true;
            return false;
        },
        until));
    Command early({"--data", (Folder() / "early").string(), "--join"}, Runtime(), (Folder() / "early.log").string());
    const std::vector<std::string> joined = early.WaitToPrint(R"(Joining the sandbox at (https://[0-9.:]+))", until);
    ASSERT_EQ(joined.size(), 2u) << early.Log() << host.Log();
    const std::vector<std::string> hosted = host.WaitToPrint(R"(The sandbox is at (https://[0-9.:]+))", until);
    ASSERT_EQ(hosted.size(), 2u) << host.Log();
    EXPECT_EQ(joined[1], hosted[1]);
    EXPECT_EQ(early.Wait(Clock::now() + std::chrono::seconds(3)), -1) << "its game runs: " << early.Log();
}

// As from another machine: the host listens on 127.0.0.2, and each player has a runtime folder of its own, so that
// only the printed address and fingerprint lead it there.
TEST_F(PlayingTogetherTest, TwoJoinASandboxListeningOnAnotherAddressWithThePrintedCommandAndChat) {
    const auto until = Clock::now() + kMostTime;
    Command host({"--data", (Folder() / "host").string(), "--listen", "127.0.0.2", "--tutorials", "all"}, Runtime(),
                 (Folder() / "host.log").string());
    const std::vector<std::string> join = host.WaitToPrint(
        R"(A player on another machine: \./run --join (https://127\.0\.0\.2:\d+) --fingerprint ([0-9A-F]{64}))", until);
    ASSERT_EQ(join.size(), 3u) << host.Log();
    const std::vector<std::string> rooms = host.WaitToPrint(R"(its room server is at (127\.0\.0\.2:\d+))", until);
    ASSERT_EQ(rooms.size(), 2u) << host.Log();

    const Files::Path elsewhere = Folder() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_all);
    std::string wrong = join[2];
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    Command forged({"--data", (Folder() / "forged").string(), "--join", join[1], "--fingerprint", wrong}, elsewhere,
                   (Folder() / "forged.log").string());
    EXPECT_EQ(forged.Wait(until), 1);
    EXPECT_NE(forged.Log().find("shows another certificate than --fingerprint names"), std::string::npos)
        << forged.Log();

    // The two players of the other machine share its platform's list of members, as its devices would.
    for (const char* player : {"first", "second"})
        ASSERT_FALSE(Files::Write(Folder() / player / "settings.yaml",
                                  "sandbox_platform_folder: " + (elsewhere / "platform").string() + "\n"));
    Chat({"--join", join[1], "--fingerprint", join[2]}, Folder(), elsewhere, rooms[1], until);
}

}  // namespace
