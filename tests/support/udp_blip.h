// UdpBlip: a relay of datagrams between clients and a server on loopback that can lose every packet, both ways, for a
// while, as a short loss of the network does. Each client's address gets a way to the server of its own, so that a
// client that connects again is a new peer there, as it would be.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class UdpBlip {
public:
    using Clock = std::chrono::steady_clock;

    // `server` is "127.0.0.1:PORT". The server sees the clients come from `from`, another loopback address if need be.
    explicit UdpBlip(const std::string& server, const std::string& from = "127.0.0.1") {
        m_server = Loopback(std::stoi(server.substr(server.rfind(':') + 1)));
        m_from = inet_addr(from.c_str());
        m_listen = Socket(0, htonl(INADDR_LOOPBACK));
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&bound), &length);
        m_port = ntohs(bound.sin_port);
        m_thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
    ~UdpBlip() {
        m_thread.request_stop();
        m_thread.join();
        for (const auto& [port, upstream] : m_upstreams) close(upstream);
        close(m_listen);
    }
    UdpBlip(const UdpBlip&) = delete;
    UdpBlip& operator=(const UdpBlip&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Every datagram is lost from now for that long.
    void LoseFor(std::chrono::milliseconds span) { m_lostUntil = Clock::now() + span; }
    bool IsLosing() const { return Clock::now() < m_lostUntil.load(); }

    // The first datagrams that clients sent towards the server, as anyone on the path reads them.
    std::vector<std::string> Heard() const {
        std::lock_guard lock(m_heardMutex);
        return m_heard;
    }
    // The last datagram that went each way, as anyone on the path reads it: its header names the connection.
    std::string LastTowardsServer() const {
        std::lock_guard lock(m_heardMutex);
        return m_lastUp;
    }
    std::string LastTowardsClient() const {
        std::lock_guard lock(m_heardMutex);
        return m_lastDown;
    }

    // Sends a datagram of anyone's as if the last client that spoke had sent it to the server, from its address and
    // port as the server sees them; or as if the server had sent it to that client.
    void SendTowardsServer(const std::string& datagram) {
        std::lock_guard lock(m_heardMutex);
        const auto upstream = m_upstreams.find(m_lastClient);
        if (upstream == m_upstreams.end()) return;
        sendto(upstream->second, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&m_server),
               sizeof m_server);
    }
    void SendTowardsClient(const std::string& datagram) {
        std::lock_guard lock(m_heardMutex);
        const sockaddr_in client = Loopback(m_lastClient);
        sendto(m_listen, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&client),
               sizeof client);
    }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    static int Socket(int port, in_addr_t host) {
        const int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address = Loopback(port);
        address.sin_addr.s_addr = host;
        if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot make a relay socket");
        return fd;
    }

    void Run(const std::stop_token& stop) {
        std::vector<char> buffer(70000);
        while (!stop.stop_requested()) {
            std::vector<pollfd> watched{{m_listen, POLLIN, 0}};
            {
                std::lock_guard lock(m_heardMutex);
                for (const auto& [port, upstream] : m_upstreams) watched.push_back({upstream, POLLIN, 0});
            }
            if (poll(watched.data(), watched.size(), 10) <= 0) continue;
            std::lock_guard lock(m_heardMutex);
            for (const pollfd& one : watched) {
                if (!(one.revents & POLLIN)) continue;
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t got =
                    recvfrom(one.fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
                if (got < 0 || IsLosing()) continue;
                if (one.fd == m_listen) {
                    Overhear(std::string(buffer.data(), static_cast<std::size_t>(got)));
                    m_lastClient = ntohs(from.sin_port);
                    int& upstream = m_upstreams[ntohs(from.sin_port)];
                    if (upstream == 0) upstream = Socket(0, m_from);
                    sendto(upstream, buffer.data(), got, 0, reinterpret_cast<const sockaddr*>(&m_server),
                           sizeof m_server);
                    continue;
                }
                for (const auto& [port, upstream] : m_upstreams) {
                    if (upstream != one.fd) continue;
                    const sockaddr_in client = Loopback(port);
                    m_lastDown.assign(buffer.data(), static_cast<std::size_t>(got));
                    sendto(m_listen, buffer.data(), got, 0, reinterpret_cast<const sockaddr*>(&client), sizeof client);
                }
            }
        }
    }

    // Under the lock.
    void Overhear(std::string datagram) {
        constexpr std::size_t kMostHeard = 4096;
        m_lastUp = datagram;
        if (m_heard.size() < kMostHeard) m_heard.push_back(std::move(datagram));
    }

    sockaddr_in m_server{};
    in_addr_t m_from = 0;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<Clock::time_point> m_lostUntil{};
    // Guards what follows; the relay's thread alone adds to the sockets.
    mutable std::mutex m_heardMutex;
    std::map<int, int> m_upstreams;  // the client's port → its socket towards the server
    std::vector<std::string> m_heard;
    std::string m_lastUp;
    std::string m_lastDown;
    int m_lastClient = 0;
    std::jthread m_thread;
};
