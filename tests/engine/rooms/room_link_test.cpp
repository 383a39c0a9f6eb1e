// A link to a server of the test's own, which acknowledges what the link sends and can forget it without a word.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/rooms/room_link.h"

namespace {

using Clock = std::chrono::steady_clock;

class SilentServer {
public:
    SilentServer() {
        enet_initialize();
        ENetAddress address{.host = ENET_HOST_ANY, .port = 0};
        enet_address_set_host(&address, "127.0.0.1");
        m_host = enet_host_create(&address, 4, 1, 0, 0);
        if (m_host) enet_socket_get_address(m_host->socket, &address);
        m_port = address.port;
    }
    ~SilentServer() {
        if (m_host) enet_host_destroy(m_host);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Answers for a while: connections, acknowledgements and pings.
    int Serve(std::chrono::milliseconds time) {
        int received = 0;
        const auto end = Clock::now() + time;
        ENetEvent event;
        while (Clock::now() < end) {
            while (m_host && enet_host_service(m_host, &event, 1) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) m_peer = event.peer;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    ++received;
                    enet_packet_destroy(event.packet);
                }
            }
        }
        return received;
    }
    // As a server does that has taken the connection for lost: nothing goes to the other side.
    void Forget() {
        if (m_peer) enet_peer_reset(m_peer);
        m_peer = nullptr;
    }
    bool HasPeer() const { return m_peer != nullptr; }

private:
    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
    enet_uint16 m_port = 0;
};

struct LongestFrameBack {
    ~LongestFrameBack() { RoomLink::SetLongestFrame(std::chrono::seconds(30)); }
};

// A process stopped while a message was on its way, as a machine that stalls or a window held still can stop one: the
// acknowledgement comes while it stands and is taken in on waking as a round trip as long as the stop, and the server
// lets the connection go just then. What the link sends from then on waits for a resend far later than its few seconds
// of grace after a stop, yet it finds the drop within them, as it does when nothing was on its way.
TEST(RoomLinkTest, AProcessStoppedWithAMessageOnItsWayFindsTheDropSoonAfterWaking) {
    const LongestFrameBack back;
    SilentServer server;
    RoomLink link;
    ASSERT_TRUE(link.Open(server.Address()));
    bool connected = false;
    bool dropped = false;
    const auto report = [&](RoomLink::EventKind kind, std::string_view) {
        connected = connected || kind == RoomLink::EventKind::Connected;
        dropped = dropped || kind == RoomLink::EventKind::Disconnected;
    };
    for (const auto end = Clock::now() + std::chrono::seconds(10); !connected && Clock::now() < end;) {
        link.Poll(report, 1);
        server.Serve(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(connected && server.HasPeer());

    // From here nothing answers for the link: no poll, and its keeper stands too.
    RoomLink::SetLongestFrame(std::chrono::milliseconds(0));
    link.Send(Bytes("hello"));
    link.Flush();
    ASSERT_EQ(server.Serve(std::chrono::milliseconds(500)), 1);
    std::this_thread::sleep_for(std::chrono::seconds(12));
    RoomLink::SetLongestFrame(std::chrono::seconds(30));

    // Awake, and sending as a loaded game does each frame; the server answers for a moment, then forgets the link.
    const auto woke = Clock::now();
    const auto frame = [&] {
        link.Send(Bytes("beat"));
        link.Poll(report, 1);
        server.Serve(std::chrono::milliseconds(100));
    };
    while (Clock::now() - woke < std::chrono::milliseconds(300)) frame();
    server.Forget();
    while (!dropped && Clock::now() - woke < std::chrono::seconds(30)) frame();
    const double seconds = std::chrono::duration<double>(Clock::now() - woke).count();
    ASSERT_TRUE(dropped) << "no drop within 30 s of waking";
    EXPECT_LT(seconds, 8.0) << "the drop was found only after a resend fell due";
}

// The threads of this process.
int Threads() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

// A link's keeper ends with its close, and the next open starts a new one. One left running could be waiting for the
// link's lock just as that open, which holds it, waits for the old keeper to end: the game would hang as it connects
// again.
TEST(RoomLinkTest, AClosedLinkLeavesNoKeeperRunning) {
    SilentServer server;
    RoomLink link;
    const int before = Threads();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(link.Open(server.Address()));
        EXPECT_EQ(Threads(), before + 1) << "round " << round;
        link.Close();
        // A thread that has been joined may still be listed for a moment while the system finishes it.
        for (const auto end = Clock::now() + std::chrono::seconds(2); Threads() > before && Clock::now() < end;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(Threads(), before) << "round " << round;
    }
}

}  // namespace
