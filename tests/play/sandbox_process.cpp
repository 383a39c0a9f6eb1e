/*
 * Runs the sandbox server as a child process for tests and hands out the settings a client needs
 * to reach it. Construction starts it: Start waits for the wanted ports to be free, then Launch
 * forks, executes the program and reads two lines from its output, the server's address and the
 * room server's. Launch stores the ports it reads, so Stop followed by Start comes back at the
 * same address, while Restart asks for new ones. The data folder is shared with the child:
 * accounts and the clock reach it through files there.
 */
#include "play/sandbox_process.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/regex.h"
#include "play/script.h"
#include "sandbox/server/store.h"
#include "support/login_ticket.h"

namespace {

constexpr const char* kClockFile = "clock";

// The limit applies to each wait for a byte in ReadLine, not to a whole line.
constexpr int kStartMilliseconds = 60'000;
// How long a restart at the same address waits for a port that another process took meanwhile, such as the local end
// of a connection that it made, and how often it tries.
constexpr auto kPortWait = std::chrono::seconds(30);
constexpr int kSameAddressTries = 3;

// Whether nothing else holds this loopback port of that type (SOCK_STREAM for the server, SOCK_DGRAM for the room
// server). The server sets SO_REUSEADDR too, so a connection of its own that is closing counts as free.
bool PortFree(int type, const std::string& port) {
    const int number = std::atoi(port.c_str());
    // Port "0" names no particular port, so there is nothing to wait for. A probe that cannot be
    // made also counts as free, which leaves the answer to the launch itself.
    if (number <= 0) return true;
    const int probe = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (probe < 0) return true;
    const int on = 1;
    if (type == SOCK_STREAM) setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(number));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool free = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return free;
}

// Cut short when the writer ends or stays silent; `closed` tells which.
std::string ReadLine(int file, bool& closed) {
    // Reads one byte at a time so that nothing after the newline is consumed: the next call finds
    // the second line still in the pipe. Only a read that returns 0, the end of the output, sets
    // `closed`; a timeout leaves `count` at -1 or 1.
    std::string line;
    pollfd readable{file, POLLIN};
    ssize_t count = -1;
    for (char c; poll(&readable, 1, kStartMilliseconds) == 1 && (count = read(file, &c, 1)) == 1 && c != '\n';)
        line += c;
    closed = count == 0;
    return line;
}

// The first word after `key` in a file of /proc, such as "MemAvailable:" in meminfo; "?" if there is none.
std::string WordAfter(const char* file, std::string_view key) {
    const std::string text = Files::Read(file).value_or("");
    // An empty key is found at position 0, so the result is the file's first word: "0.52 0.58
    // 0.59" gives "0.52".
    const size_t at = text.find(key);
    if (at == std::string::npos) return "?";
    const size_t start = text.find_first_not_of(' ', at + key.size());
    return start == std::string::npos ? "?" : text.substr(start, text.find_first_of(" \n", start) - start);
}

// Why a sandbox gave no address: what it printed instead, whether it ended and how (it is then waited for, and
// `process` becomes 0), or what it was doing when it was given up on, and how busy the machine was then. Its own error
// output has come through the test's.
std::string WhyNotStarted(pid_t& process, const std::string& printed, bool closed,
                          std::chrono::steady_clock::duration waited) {
    const auto seconds = std::chrono::duration<double>(waited).count();
    std::string why = printed.empty() ? fmt::format("after {:.1f} s it had printed nothing", seconds)
                                      : fmt::format("after {:.1f} s it had printed \"{}\"", seconds, printed);
    // One that closed its output is ending, which takes a sanitized process a moment.
    int status = 0;
    bool ended = false;
    // With a limit of 0 the loop below still calls waitpid once, so a process that has already
    // ended is noticed even if its output was not seen to close.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(closed ? 10 : 0);
    while (process > 0 && !(ended = waitpid(process, &status, WNOHANG) == process) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (process <= 0) {
        why += "; it could not be started";
    } else if (ended) {
        // This is the caller's m_process. The process has been reaped and its number may be
        // reused, so the Kill that follows must not signal it.
        process = 0;
        why += WIFSIGNALED(status) ? fmt::format("; it was ended by signal {}", WTERMSIG(status))
                                   : fmt::format("; it ended with status {}", WEXITSTATUS(status));
    } else {
        // The word after its name is its state, such as D while it waits on the disk.
        const std::string path = fmt::format("/proc/{}/", process);
        why += fmt::format("; it was still running, in state {} at {}", WordAfter((path + "stat").c_str(), ") "),
                           Files::Read(path + "wchan").value_or("?"));
    }
    return why + fmt::format("; the machine's load {}, memory available {} kB", WordAfter("/proc/loadavg", ""),
                             WordAfter("/proc/meminfo", "MemAvailable:"));
}

}  // namespace

std::filesystem::path SandboxProcess::ProgramFolder() {
    if (const char* build = std::getenv("QUILLMERE_PLAYERS_BUILD"); build && *build)
        return std::filesystem::absolute(build) / "bin";
    return Files::ProgramFolder();
}

std::filesystem::path SandboxProcess::Program() {
    return ProgramFolder() / "quillmere-sandbox";
}

std::filesystem::path SandboxProcess::AssetFolder() {
    // The assets lie beside the program's folder: /work/out/bin gives /work/out/assets.
    return ProgramFolder().parent_path() / "assets";
}

SandboxProcess::SandboxProcess(std::filesystem::path dataFolder, int seed, std::string date, std::string tutorials,
                               std::string story, int enemyLevel, int roomTtlMilliseconds)
    : m_dataFolder(std::move(dataFolder)),
      m_seed(seed),
      m_date(std::move(date)),
      m_tutorials(std::move(tutorials)),
      m_story(std::move(story)),
      m_enemyLevel(enemyLevel),
      m_roomTtlMilliseconds(roomTtlMilliseconds) {
    // A clock left in the folder by an earlier sandbox must not apply to this one. Restart does
    // not remove it, so a time set by SetClock outlasts a restart.
    Files::Remove(m_dataFolder / kClockFile);
    Start();
}

SandboxProcess::~SandboxProcess() {
    Stop();
    if (m_clockFile >= 0) close(m_clockFile);
}

// Writes straight to the accounts file in the data folder, without asking the server. The name is
// used only to create a missing account; an existing one keeps its own.
void SandboxProcess::LinkMember(int64_t member, int64_t userId, const std::string& name) const {
    sandbox::Store store(m_dataFolder / sandbox::kAccountsFile);
    store.SignIn(std::to_string(member), TestTicket(std::to_string(member)));
    store.LinkMember(std::to_string(member), userId);
    if (name.empty() || store.LoadAccount(userId)) return;
    sandbox::Account account;
    account.user.ID = userId;
    account.user.NA = name;
    store.SaveAccount(account);
}

// Overwrites the file in place through a descriptor that stays open between calls, and cuts it
// only when the length changes. Going from 1000000000 to 999999999 writes nine digits over ten,
// and without the cut the file would read 9999999990.
void SandboxProcess::SetClock(int64_t unixSeconds) const {
    if (m_clockFile < 0) m_clockFile = open((m_dataFolder / kClockFile).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (m_clockFile < 0) throw PlayError("the sandbox's clock cannot be written");
    const std::string text = std::to_string(unixSeconds);
    if (pwrite(m_clockFile, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
        throw PlayError("the sandbox's clock cannot be written");
    if (text.size() != m_clockLength && ftruncate(m_clockFile, static_cast<off_t>(text.size())) != 0)
        throw PlayError("the sandbox's clock cannot be written");
    m_clockLength = text.size();
}

// Does nothing while a process is running. The last try makes Launch throw instead of returning
// false, so the loop ends. If the ports are still taken after the wait, the launch is tried
// anyway.
void SandboxProcess::Start() {
    if (m_process) return;
    for (int tries = 1;; ++tries) {
        const auto until = std::chrono::steady_clock::now() + kPortWait;
        while (!(PortFree(SOCK_STREAM, m_port) && PortFree(SOCK_DGRAM, m_roomPort)) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (Launch(m_port == "0" || tries == kSameAddressTries)) return;
    }
}

// Stop has to come first, since Start returns at once while a process is running. Both addresses
// may change, so settings taken from ClientSettings earlier no longer hold.
void SandboxProcess::Restart(std::string tutorials) {
    Stop();
    m_tutorials = std::move(tutorials);
    m_port = m_roomPort = "0";
    Start();
}

// Returns true once both addresses are known. It returns false, with everything cleaned up for
// another try, only if the output closed early and this is not the last try; a sandbox that stays
// silent or prints something else throws at once.
bool SandboxProcess::Launch(bool last) {
    Files::CreateFolder(m_dataFolder);
    std::vector<std::string> command = {Program(),
                                        "--data",
                                        m_dataFolder,
                                        "--port",
                                        m_port,
                                        "--room-port",
                                        m_roomPort,
                                        "--assets",
                                        AssetFolder(),
                                        "--seed",
                                        std::to_string(m_seed),
                                        "--date",
                                        m_date,
                                        "--clock",
                                        m_dataFolder / kClockFile,
                                        "--tutorials",
                                        m_tutorials,
                                        "--story",
                                        m_story,
                                        "--enemy-level",
                                        std::to_string(m_enemyLevel)};
    if (m_roomTtlMilliseconds > 0) {
        command.push_back("--room-ttl");
        command.push_back(std::to_string(m_roomTtlMilliseconds));
    }
    // Built before the fork, because a child of a threaded process may safely do little before it
    // executes. The pointers lead into `command`, which must not change from here on.
    std::vector<char*> arguments;
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw PlayError("cannot make a pipe for the sandbox");
    const pid_t process = fork();
    if (process == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // A test that crashes must not leave it running.
        // The copy on standard output lacks the close-on-exec flag, so it is the only end of the
        // pipe that the sandbox keeps.
        dup2(ends[1], STDOUT_FILENO);
        execv(arguments[0], arguments.data());
        _exit(EXIT_FAILURE);
    }
    // While the parent held this end open, the end of the sandbox's output would never be seen.
    close(ends[1]);
    m_output = ends[0];
    // A failed fork gives -1, which is stored as 0: kill with -1 would signal every process it may
    // reach.
    m_process = std::max(process, 0);

    const auto started = std::chrono::steady_clock::now();
    bool closed = false;
    const std::string line = ReadLine(m_output, closed);
    const std::vector<std::string> match = Regex(R"(https://127\.0\.0\.1:(\d+))").Match(line);
    if (match.empty()) {
        if (!last && closed) {
            Kill();
            return false;
        }
        // Has to run before Kill, which would destroy the state it describes.
        const std::string why = WhyNotStarted(m_process, line, closed, std::chrono::steady_clock::now() - started);
        Kill();
        throw PlayError(Program().string() + " did not start: " + why);
    }
    m_address = match[0];
    m_port = match[1];
    const std::string roomLine = ReadLine(m_output, closed);
    const std::vector<std::string> rooms = Regex(R"(127\.0\.0\.1:(\d+))").Match(roomLine);
    if (rooms.empty()) {
        if (!last && closed) {
            Kill();
            return false;
        }
        const std::string why = WhyNotStarted(m_process, roomLine, closed, std::chrono::steady_clock::now() - started);
        Kill();
        throw PlayError(Program().string() + " did not start its room server: " + why);
    }
    m_roomAddress = rooms[0];
    m_roomPort = rooms[1];
    return true;
}

// True if the sandbox exited with status 0, or if none was running. An end by signal counts as
// false.
bool SandboxProcess::Stop() {
    int status = 0;
    if (m_process) {
        kill(m_process, SIGTERM);
        waitpid(std::exchange(m_process, 0), &status, 0);
    }
    // Closed only after the process has ended, since writing to a pipe without a reader would
    // raise SIGPIPE in it during its shutdown.
    if (m_output >= 0) close(std::exchange(m_output, -1));
    return status == 0;
}

// Stop then reaps the process and closes the pipe. Its extra SIGTERM is harmless, as the number
// stays taken until the wait.
void SandboxProcess::Kill() {
    if (m_process) kill(m_process, SIGKILL);
    Stop();
}

std::vector<std::string> SandboxProcess::ClientSettings() const {
    return {
        "api_url=" + m_address + "/zvserver/kel/api/",
        "web_url=" + m_address + "/web",
        "ca_file=" + (m_dataFolder / "ca.pem").string(),
        "sandbox_platform_folder=" + m_dataFolder.string(),
        "room_server=" + m_roomAddress,
    };
}
