// PlayClient: one real client, quillmere-play with a script of tests/play/rooms/, in a process of its own whose output
// goes to a log beside its data folder. A test can wait for a line of that log, stop the process for a while, kill it
// as a crash would and start it again on the same data folder. It is the player of the build that the sandbox comes
// from: the release build's when QUILLMERE_PLAYERS_BUILD names it.
#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "play/sandbox_process.h"
#include "sandbox/rooms/wire_client.h"

class PlayClient {
public:
    using Clock = std::chrono::steady_clock;

    // `seed` gives the client a random source of its own; by default every client draws the same numbers.
    PlayClient(std::string script, Files::Path data, std::vector<std::string> settings, std::optional<int> seed = {})
        : m_script(std::move(script)), m_data(std::move(data)), m_settings(std::move(settings)), m_seed(seed) {
        Start();
    }
    ~PlayClient() { Kill(); }
    PlayClient(const PlayClient&) = delete;
    PlayClient& operator=(const PlayClient&) = delete;

    // Starts the script again, or another one, on the same data folder; a new log replaces the old one.
    void Start(std::optional<std::string> script = std::nullopt) {
        Kill();
        if (script) m_script = *script;
        std::vector<std::string> command = {(SandboxProcess::ProgramFolder() / "quillmere-play").string(),
                                            "--no-sandbox", "--data", m_data.string()};
        for (const std::string& setting : m_settings) {
            command.push_back("--set");
            command.push_back(setting);
        }
        if (m_seed) {
            command.push_back("--seed");
            command.push_back(std::to_string(*m_seed));
        }
        command.push_back(
            (std::filesystem::canonical(Files::ContentFolder()).parent_path() / "tests/play/rooms" / m_script)
                .string());
        std::vector<char*> arguments;
        for (std::string& word : command) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        m_log = m_data.string() + "." + std::to_string(++m_runs) + ".log";
        m_process = fork();
        if (m_process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // A group of its own, so that a pause reaches the game's process that the player forks too.
            setpgid(0, 0);
            const int log = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            // Nothing of the test's own, such as a room server's socket, may live on in the client.
            close_range(STDERR_FILENO + 1, ~0U, 0);
            execv(arguments[0], arguments.data());
            _exit(EXIT_FAILURE);
        }
    }

    // Without a word to anyone, as a crash would.
    void Kill() {
        if (m_process <= 0) return;
        kill(m_process, SIGKILL);
        waitpid(m_process, nullptr, 0);
        m_process = 0;
    }

    // Stops it without a word and lets it run on, as a phone in a tunnel goes silent and is heard again.
    void Pause() {
        if (m_process > 0) kill(-m_process, SIGSTOP);
    }
    void Resume() {
        if (m_process > 0) kill(-m_process, SIGCONT);
    }

    bool IsRunning() {
        int status = 0;
        if (m_process > 0 && waitpid(m_process, &status, WNOHANG) == m_process) m_process = 0;
        return m_process > 0;
    }

    // Its exit status, or -1 when it is still running at `until`.
    int Wait(Clock::time_point until) {
        while (m_process > 0 && Clock::now() < until) {
            int status = 0;
            if (waitpid(m_process, &status, WNOHANG) == m_process) {
                m_process = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // The first match of `pattern` in the current run's log and its groups, once it is there; none when it does not
    // come in time or the process ended without it.
    std::optional<std::vector<std::string>> WaitForLine(const std::string& pattern, Clock::time_point until) {
        const std::regex wanted(pattern);
        auto find = [&]() -> std::optional<std::vector<std::string>> {
            const std::string text = Log();
            std::smatch match;
            if (!std::regex_search(text, match, wanted)) return std::nullopt;
            return std::vector<std::string>(match.begin(), match.end());
        };
        while (Clock::now() < until) {
            if (auto found = find()) return found;
            int status = 0;
            if (m_process <= 0 || waitpid(m_process, &status, WNOHANG) == m_process) {
                m_process = 0;
                return find();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    std::string Log() const { return Files::Read(m_log).value_or(""); }

private:
    std::string m_script;
    Files::Path m_data;
    std::vector<std::string> m_settings;
    std::optional<int> m_seed;
    std::string m_log;
    int m_runs = 0;
    pid_t m_process = 0;
};

// The room that the lobby lists with the game server's record, as the host's room gets once it stands; none when the
// host ends first.
inline std::optional<RoomWire::Room> ListedRoom(const std::string& address, PlayClient& host,
                                                PlayClient::Clock::time_point until) {
    WireClient lobby(address, "watcher");
    lobby.Send({.op = RoomWire::kJoinLobby});
    while (PlayClient::Clock::now() < until && host.IsRunning()) {
        const std::optional<RoomWire::Message> list = lobby.ExpectList(1000);
        if (list)
            for (const RoomWire::Room& room : list->rooms)
                if (room.properties.Contains("RoomID")) return room;
    }
    return std::nullopt;
}

// Where TEST_LOGS names a folder, the clients' logs and the sandbox's accounts go into a folder of the test's name
// there once the test is over, for a failure that the next run may not show again; each test of a run keeps its own.
class KeptLogs {
public:
    explicit KeptLogs(Files::Path folder) : m_folder(std::move(folder)) {}
    KeptLogs(const KeptLogs&) = delete;
    KeptLogs& operator=(const KeptLogs&) = delete;
    ~KeptLogs() {
        const char* keep = std::getenv("TEST_LOGS");
        if (!keep || !*keep) return;
        std::filesystem::path to(keep);
        if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
            to /= fmt::format("{}.{}", test->test_suite_name(), test->name());
        std::error_code error;
        std::filesystem::create_directories(to, error);
        constexpr auto kOverwrite = std::filesystem::copy_options::overwrite_existing;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, error))
            if (entry.path().extension() == ".log")
                std::filesystem::copy_file(entry.path(), to / entry.path().filename(), kOverwrite, error);
        std::filesystem::copy_file(m_folder / "sandbox" / "accounts.sqlite", to / "accounts.sqlite", kOverwrite, error);
    }

private:
    Files::Path m_folder;
};
