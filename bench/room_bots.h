// Players for the room server's benchmarks: bots that speak the wire directly, and the server in a process of its own,
// so that its processor time and memory can be read.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/message_pack.h"
#include "engine/base/type_info.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_link.h"
#include "engine/rooms/room_wire.h"
#include "sandbox/rooms/room_server.h"
#include "support/room_greeting.h"

namespace room_bench {

using Clock = std::chrono::steady_clock;
using namespace RoomWire;

constexpr int kPlayers = 4;
constexpr int kCallsPerSecond = 10;
constexpr int kView = 1001;

inline int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// One player: a link, its actor number, and what it has heard from each sender.
struct Bot {
    RoomLink link;
    int actor = 0;
    bool connected = false;
    std::vector<Message> inbox;
    std::map<int, int64_t> lastSequence;
    int64_t reordered = 0;
    int64_t received = 0;
    int64_t sent = 0;
    std::vector<double> latencies;  // milliseconds

    void Poll() {
        link.Poll([&](RoomLink::EventKind kind, std::string_view data) {
            if (kind == RoomLink::EventKind::Connected) connected = true;
            if (kind != RoomLink::EventKind::Received) return;
            Message message = MessagePack::Decode<Message>(data);
            if (message.op == kCallArrived) return Heard(message);
            inbox.push_back(std::move(message));
        });
    }

    // The payload is the sender's sequence number and the moment it was sent.
    void Heard(const Message& call) {
        int64_t sequence = 0, sent = 0;
        std::memcpy(&sequence, call.data.data(), sizeof sequence);
        std::memcpy(&sent, call.data.data() + sizeof sequence, sizeof sent);
        latencies.push_back(static_cast<double>(Now() - sent) / 1e6);
        ++received;
        int64_t& last = lastSequence[call.actor];
        if (sequence != last + 1) ++reordered;
        last = sequence;
    }

    bool Await(int op) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            Poll();
            const auto found = std::ranges::find_if(inbox, [&](const Message& m) { return m.op == op; });
            if (found != inbox.end()) {
                if (op == kJoined) actor = found->actor;
                inbox.erase(found);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    void Send(const Message& message) {
        link.Send(MessagePack::Encode(message));
        link.Flush();
    }

    void Enter(const std::string& address, const std::string& room) {
        if (!link.Open(address)) throw std::runtime_error("no link");
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!connected && Clock::now() < end) Poll();
        Send(RoomGreeting("bench"));
        if (!Await(kWelcome)) throw std::runtime_error("no welcome");
        Message enter{.op = kJoinOrCreate, .name = room};
        enter.room = Room{.name = room, .max = kPlayers, .ttl = 1000};
        Send(enter);
        if (!Await(kJoined)) throw std::runtime_error("no room");
        if (actor == 1) {
            Message made{.op = kCreateObject};
            made.objects.Add(Object{.view = kView, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
            Send(made);
        }
    }

    void Call(int64_t sequence) {
        std::string data(2 * sizeof(int64_t), '\0');
        const int64_t sent = Now();
        std::memcpy(data.data(), &sequence, sizeof sequence);
        std::memcpy(data.data() + sizeof sequence, &sent, sizeof sent);
        Send({.op = kCall,
              .target = static_cast<int>(RoomTarget::Others),
              .view = kView,
              .name = "Receive_CharaData",
              .data = std::move(data)});
    }
};

// Every bot sends kCallsPerSecond calls a second for that long, spread over the second, and keeps listening.
inline void Play(std::vector<std::unique_ptr<Bot>>& bots, int seconds, int threads) {
    std::vector<std::thread> workers;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            while (Clock::now() < end) {
                const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
                for (std::size_t i = t; i < bots.size(); i += threads) {
                    // Offset each bot within the tenth of a second so that the calls do not all leave at once.
                    const double due = elapsed * kCallsPerSecond - static_cast<double>(i % 97) / 97.0;
                    while (bots[i]->sent < static_cast<int64_t>(due)) bots[i]->Call(++bots[i]->sent);
                    bots[i]->Poll();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            // Let the last calls arrive.
            const auto drain = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < drain) {
                for (std::size_t i = t; i < bots.size(); i += threads) bots[i]->Poll();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
}

inline double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The server in a process of its own, so that its processor time and memory can be read; it answers with its own
// timing when asked through a pipe.
class ServerProcess {
public:
    explicit ServerProcess(sandbox::RoomServer::Options options = {}) {
        int ends[2], asks[2];
        if (pipe(ends) != 0 || pipe(asks) != 0) throw std::runtime_error("pipe");
        m_process = fork();
        if (m_process == 0) {
            close(ends[0]);
            close(asks[1]);
            const sandbox::RoomServer server(options);
            const std::string line = server.Address() + "\n";
            if (write(ends[1], line.data(), line.size()) < 0) _exit(EXIT_FAILURE);
            for (char c; read(asks[0], &c, 1) == 1;) {
                const sandbox::RoomServer::Timing t = server.GetTiming();
                std::ostringstream answer;
                answer << t.messages << ' ' << t.messageMedian << ' ' << t.messageP99 << ' ' << t.messageMost << ' '
                       << t.turns << ' ' << t.turnProcessorMedian << ' ' << t.turnProcessorP99 << ' '
                       << t.turnProcessorMost << '\n';
                const std::string text = answer.str();
                if (write(ends[1], text.data(), text.size()) < 0) _exit(EXIT_FAILURE);
            }
            for (;;) pause();
        }
        close(ends[1]);
        close(asks[0]);
        m_answers = ends[0];
        m_asks = asks[1];
        const std::string line = ReadLine();
        if (line.find("127.0.0.1:") != 0) throw std::runtime_error("the room server did not start");
        m_address = line;
    }
    ~ServerProcess() {
        close(m_asks);
        close(m_answers);
        kill(m_process, SIGTERM);
        waitpid(m_process, nullptr, 0);
    }
    const std::string& Address() const { return m_address; }

    sandbox::RoomServer::Timing Timing() {
        if (write(m_asks, "t", 1) != 1) throw std::runtime_error("the room server does not listen");
        std::istringstream fields(ReadLine());
        sandbox::RoomServer::Timing t;
        fields >> t.messages >> t.messageMedian >> t.messageP99 >> t.messageMost >> t.turns >> t.turnProcessorMedian >>
            t.turnProcessorP99 >> t.turnProcessorMost;
        return t;
    }

    // User and system seconds so far.
    double ProcessorSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(m_process) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double user = 0, system = 0;
        for (int i = 3; fields >> field; ++i) {
            if (i == 14) user = std::stod(field);
            if (i == 15) {
                system = std::stod(field);
                break;
            }
        }
        return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    // The peak resident size in megabytes.
    double PeakMegabytes() const {
        std::ifstream status("/proc/" + std::to_string(m_process) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
        return 0;
    }

private:
    std::string ReadLine() const {
        std::string line;
        for (char c; read(m_answers, &c, 1) == 1 && c != '\n';) line += c;
        return line;
    }

    pid_t m_process = 0;
    int m_answers = -1;
    int m_asks = -1;
    std::string m_address;
};

// How late a thread of this machine wakes from a sleep of a millisecond, in milliseconds, while it stands: what the
// machine's other work adds to every hop of a call, apart from the server's own time.
class WakeDelays {
public:
    WakeDelays()
        : m_thread([this] {
              while (!m_stop) {
                  const auto asleep = Clock::now();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  m_delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asleep).count() - 1);
              }
          }) {}
    ~WakeDelays() { Stop(); }
    const std::vector<double>& Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        return m_delays;
    }

private:
    std::atomic<bool> m_stop = false;
    std::vector<double> m_delays;
    std::thread m_thread;
};

}  // namespace room_bench
