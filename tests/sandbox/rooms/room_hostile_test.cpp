// Peers that break the room server's rules to close a room or the lobby to others, each against the figures that bound
// what it may cost them: rooms made, bytes sent, and an honest newcomer's time to a room.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/encoding.h"
#include "engine/base/message_pack.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "support/room_greeting.h"

namespace {

using namespace RoomWire;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A peer from any loopback address, through the network library alone, so that one test holds several addresses.
class AddressPeer {
public:
    // A player of its own with its ticket, unless `member` names one; `greet` false: nobody, which greets not at all.
    // From `port`, or any the system gives.
    AddressPeer(const std::string& server, const char* from, int64_t member = 0, bool greet = true,
                enet_uint16 port = 0) {
        enet_initialize();
        ENetAddress address{}, own{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        enet_address_set_host_ip(&own, from);
        own.port = port;
        m_host = enet_host_create(&own, 1, 1, 0, 0);
        if (!m_host) throw std::runtime_error("no host for a peer");
        m_peer = enet_host_connect(m_host, &address, 1, 0);
        // One that will not greet is not waited for long: a connection turned away may hear nothing.
        const auto end = Clock::now() + std::chrono::seconds(greet ? 10 : 2);
        while (!m_connected && !m_gone && Clock::now() < end) Service(10);
        enet_host_flush(m_host);  // the handshake's last acknowledgement
        if (!greet) return;
        if (!m_connected) throw std::runtime_error("a peer did not connect");
        Send(RoomGreeting("rogue", member));
        if (!Expect(kWelcome)) throw std::runtime_error("a peer was not greeted");
    }
    ~AddressPeer() {
        if (m_peer && !m_gone) enet_peer_disconnect_now(m_peer, 0);
        enet_host_flush(m_host);
        enet_host_destroy(m_host);
    }
    AddressPeer(const AddressPeer&) = delete;
    AddressPeer& operator=(const AddressPeer&) = delete;

    void Send(const Message& message) {
        const Bytes bytes = MessagePack::Encode(message);
        enet_peer_send(m_peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }

    std::optional<Message> Expect(int op, int milliseconds = WireClient::kWaitMilliseconds) {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (true) {
            const auto found = std::ranges::find(m_inbox, op, &Message::op);
            if (found != m_inbox.end()) {
                Message message = std::move(*found);
                m_inbox.erase(m_inbox.begin(), found + 1);
                return message;
            }
            if (m_gone || Clock::now() >= end) return std::nullopt;
            Service(1);
        }
    }

    // The room it makes, or the failure's code.
    int Make(const std::string& name, const Room& room, bool only = false) {
        Message create{.op = kJoinOrCreate, .flag = only, .name = name, .room = room};
        create.room.name = name;
        Send(create);
        while (const std::optional<Message> answer = NextOf({kJoined, kCreateFailed, kJoinFailed}))
            return answer->op == kJoined ? 0 : answer->code;
        return -1;
    }

    void Pump() { Service(0); }
    // Pumps for that long.
    void Wait(int milliseconds) {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end && !m_gone) Service(1);
    }
    bool IsGone() const { return m_gone; }
    bool IsConnected() const { return m_connected && !m_gone; }

private:
    std::optional<Message> NextOf(std::initializer_list<int> ops) {
        const auto end = Clock::now() + std::chrono::milliseconds(WireClient::kWaitMilliseconds);
        while (Clock::now() < end && !m_gone) {
            for (auto message = m_inbox.begin(); message != m_inbox.end(); ++message) {
                if (std::ranges::find(ops, message->op) == ops.end()) continue;
                Message found = std::move(*message);
                m_inbox.erase(m_inbox.begin(), message + 1);
                return found;
            }
            Service(1);
        }
        return std::nullopt;
    }

    void Service(enet_uint32 wait) {
        ENetEvent event;
        for (int served = enet_host_service(m_host, &event, wait); served > 0;
             served = enet_host_check_events(m_host, &event)) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) m_connected = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) m_gone = true;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            m_inbox.push_back(MessagePack::Decode<Message>(
                std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength)));
            enet_packet_destroy(event.packet);
        }
    }

    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
    bool m_connected = false;
    bool m_gone = false;
    std::vector<Message> m_inbox;
};

// A request to connect, as the network library writes it.
struct ENET_PACKED ConnectRequest {
    ENetProtocolHeader header;
    ENetProtocolConnect connect;
};

ConnectRequest ConnectRequestOf(enet_uint32 connectId) {
    ConnectRequest request{};
    request.header.peerID = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(ENET_PROTOCOL_MAXIMUM_PEER_ID) |
                                                static_cast<enet_uint16>(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
    request.connect.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_CONNECT) |
                                     static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
    request.connect.header.channelID = 0xFF;
    request.connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    request.connect.incomingSessionID = request.connect.outgoingSessionID = 0xFF;
    request.connect.mtu = ENET_HOST_TO_NET_32(1400);
    request.connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    request.connect.channelCount = ENET_HOST_TO_NET_32(1);
    request.connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    request.connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    request.connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    request.connect.connectID = ENET_HOST_TO_NET_32(connectId);
    return request;
}

// One of a connection that will never answer the server's reply.
void SendConnectRequest(int socket, const sockaddr_in& to, enet_uint32 connectId) {
    const ConnectRequest request = ConnectRequestOf(connectId);
    sendto(socket, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Requests to connect, each from a loopback address of its own drawn at random, as fast as one thread sends them, and
// never finished: their sender writes the addresses on them, as anyone may, since they need no reply. The server's
// replies go to ports where nothing listens, and come back as errors, as replies to forged addresses do.
class ForgedAddressStorm {
public:
    explicit ForgedAddressStorm(const std::string& server) {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in own{.sin_family = AF_INET};
        inet_pton(AF_INET, "127.0.0.1", &own.sin_addr);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0)
            throw std::runtime_error("no socket for a storm");
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(static_cast<uint16_t>(std::stoi(server.substr(server.rfind(':') + 1))));
        inet_pton(AF_INET, "127.0.0.1", &m_to.sin_addr);
        m_thread = std::jthread([this](const std::stop_token& stop) {
            uint32_t random = 0x9e3779b9;
            while (!stop.stop_requested())
                for (int n = 0; n < 256; ++n) {
                    random ^= random << 13;
                    random ^= random >> 17;
                    random ^= random << 5;
                    // 127.1.0.1 to 127.254.255.254: never the players' own address.
                    const uint32_t from = (127u << 24) | ((1 + random % 254) << 16) | (((random >> 8) & 0xFF) << 8) |
                                          (1 + (random >> 16) % 254);
                    SendFrom(from, random);
                }
        });
    }
    ~ForgedAddressStorm() {
        m_thread.request_stop();
        m_thread.join();
        close(m_socket);
    }
    ForgedAddressStorm(const ForgedAddressStorm&) = delete;
    ForgedAddressStorm& operator=(const ForgedAddressStorm&) = delete;

    int64_t Sent() const { return m_sent.load(); }

private:
    void SendFrom(uint32_t from, enet_uint32 connectId) {
        ConnectRequest request = ConnectRequestOf(connectId);
        iovec data{.iov_base = &request, .iov_len = sizeof request};
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(in_pktinfo))> control{};
        msghdr header{.msg_name = &m_to,
                      .msg_namelen = sizeof m_to,
                      .msg_iov = &data,
                      .msg_iovlen = 1,
                      .msg_control = control.data(),
                      .msg_controllen = control.size(),
                      .msg_flags = 0};
        cmsghdr* item = CMSG_FIRSTHDR(&header);
        item->cmsg_level = IPPROTO_IP;
        item->cmsg_type = IP_PKTINFO;
        item->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo source{};
        source.ipi_spec_dst.s_addr = htonl(from);
        std::memcpy(CMSG_DATA(item), &source, sizeof source);
        if (sendmsg(m_socket, &header, 0) > 0) ++m_sent;
    }

    int m_socket = -1;
    sockaddr_in m_to{};
    std::atomic<int64_t> m_sent = 0;
    std::jthread m_thread;
};

// Requests to connect, each of a connection of its own, from one port that never answers the server's reply: they
// need no replies, so their sender could write anyone's address on them.
class HandshakeFlood {
public:
    // `perTwentyMs` requests every 20 ms: 8 are 400 a second, 500 are 25,000.
    HandshakeFlood(const std::string& server, const char* from, int perTwentyMs = 8) {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in own{.sin_family = AF_INET};
        inet_pton(AF_INET, from, &own.sin_addr);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0)
            throw std::runtime_error("no socket for a flood");
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(static_cast<uint16_t>(std::stoi(server.substr(server.rfind(':') + 1))));
        inet_pton(AF_INET, "127.0.0.1", &m_to.sin_addr);
        m_thread = std::jthread([this, perTwentyMs](const std::stop_token& stop) {
            auto next = std::chrono::steady_clock::now();
            while (!stop.stop_requested()) {
                for (int n = 0; n < perTwentyMs; ++n) SendOne();
                next += std::chrono::milliseconds(20);
                std::this_thread::sleep_until(next);
            }
        });
    }
    ~HandshakeFlood() {
        m_thread.request_stop();
        m_thread.join();
        close(m_socket);
    }
    HandshakeFlood(const HandshakeFlood&) = delete;
    HandshakeFlood& operator=(const HandshakeFlood&) = delete;

private:
    void SendOne() { SendConnectRequest(m_socket, m_to, ++m_sent); }

public:
    int Sent() const { return static_cast<int>(m_sent.load()); }

private:
    int m_socket = -1;
    sockaddr_in m_to{};
    std::atomic<enet_uint32> m_sent = 0;
    std::jthread m_thread;
};

// A port of its own that sends requests to connect one at a time, each of a connection that never finishes. From
// `port`, or any the system gives; Bound false when that port is taken.
class RequestPort {
public:
    RequestPort(const std::string& server, const char* from, uint16_t port = 0) {
        m_socket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in own{.sin_family = AF_INET, .sin_port = htons(port)};
        inet_pton(AF_INET, from, &own.sin_addr);
        m_bound = m_socket >= 0 && bind(m_socket, reinterpret_cast<const sockaddr*>(&own), sizeof own) == 0;
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(static_cast<uint16_t>(std::stoi(server.substr(server.rfind(':') + 1))));
        inet_pton(AF_INET, "127.0.0.1", &m_to.sin_addr);
    }
    ~RequestPort() {
        if (m_socket >= 0) close(m_socket);
    }
    RequestPort(const RequestPort&) = delete;
    RequestPort& operator=(const RequestPort&) = delete;

    bool Bound() const { return m_bound; }
    void Request() { SendConnectRequest(m_socket, m_to, ++m_sent); }

private:
    int m_socket = -1;
    bool m_bound = false;
    sockaddr_in m_to{};
    enet_uint32 m_sent = 0;
};

// One program's many connections from one port, none of which ever greets: each that the server lets go is made again
// at once, so that they stand as long as the program runs.
class ConnectionHoard {
public:
    ConnectionHoard(const std::string& server, const char* from, int connections) {
        enet_initialize();
        ENetAddress own{};
        enet_address_set_host_ip(&m_server, "127.0.0.1");
        m_server.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        enet_address_set_host_ip(&own, from);
        m_host = enet_host_create(&own, static_cast<std::size_t>(connections), 1, 0, 0);
        if (!m_host) throw std::runtime_error("no host for a hoard");
        for (int n = 0; n < connections; ++n) enet_host_connect(m_host, &m_server, 1, 0);
        m_thread = std::jthread([this](const std::stop_token& stop) {
            ENetEvent event;
            while (!stop.stop_requested())
                for (int served = enet_host_service(m_host, &event, 5); served > 0;
                     served = enet_host_check_events(m_host, &event)) {
                    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                    if (event.type != ENET_EVENT_TYPE_DISCONNECT) continue;
                    ++m_cut;
                    enet_host_connect(m_host, &m_server, 1, 0);
                }
        });
    }
    ~ConnectionHoard() {
        m_thread.request_stop();
        m_thread.join();
        enet_host_destroy(m_host);
    }
    ConnectionHoard(const ConnectionHoard&) = delete;
    ConnectionHoard& operator=(const ConnectionHoard&) = delete;

    int Cut() const { return m_cut; }

private:
    ENetAddress m_server{};
    ENetHost* m_host = nullptr;
    std::atomic<int> m_cut = 0;
    std::jthread m_thread;
};

// Connections from separate ports of the machine, each made once and never greeted; the network library sends each
// request again while it goes unanswered.
class PortStorm {
public:
    PortStorm(const std::string& server, int connections) {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        for (int n = 0; n < connections; ++n) {
            ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
            if (!host) throw std::runtime_error("no host for a storm");
            enet_host_connect(host, &address, 1, 0);
            m_hosts.push_back(host);
        }
        m_thread = std::jthread([this](const std::stop_token& stop) {
            ENetEvent event;
            while (!stop.stop_requested()) {
                for (ENetHost* host : m_hosts)
                    while (enet_host_service(host, &event, 0) > 0)
                        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~PortStorm() {
        m_thread.request_stop();
        m_thread.join();
        for (ENetHost* host : m_hosts) enet_host_destroy(host);
    }
    PortStorm(const PortStorm&) = delete;
    PortStorm& operator=(const PortStorm&) = delete;

private:
    std::vector<ENetHost*> m_hosts;
    std::jthread m_thread;
};
// Lobby-listed properties of about 7.9 kB, as the rooms that once closed the lobby had.
Room Listed(int ttl) {
    Room room{.max = 4, .ttl = ttl, .properties = {{"AreaID", std::string(7900, 'x')}}};
    room.lobbyKeys.Add("AreaID");
    return room;
}

// The whole list a lobby member is sent, page by page; false when it does not come.
bool WholeList(WireClient& member, std::vector<Room>& rooms) {
    member.Send({.op = kJoinLobby});
    for (bool more = true; more;) {
        const std::optional<Message> page = member.Expect(kRoomList);
        if (!page) return false;
        for (const Room& room : page->rooms) rooms.push_back(room);
        more = page->flag;
    }
    return true;
}

// One address makes visible rooms that live five minutes and vanishes from each: it holds its share of rooms and no
// more, each new one taking the place of one it left, the rooms it left are listed to nobody, and a newcomer from
// another address finds the honest room at once. Rooms that everyone vanished from, from however many addresses, give
// way to those that players make, so that nobody who has gone keeps the server full; rooms with their players there
// fill it, and a lobby member takes the long list page by page without being cut.
TEST(HostileRoomTest, RoomsAreBoundedPerAddressAndInAllAndALeftRoomIsListedToNobody) {
    sandbox::RoomServer server({.roomsPerAddress = 16, .mostRooms = 40});
    WireClient host(server.Address());
    Message honest{.op = kJoinOrCreate, .name = "honest"};
    honest.room = Listed(1000);
    honest.room.name = "honest";
    host.Send(honest);
    ASSERT_TRUE(host.Expect(kJoined));

    constexpr int kTries = 200;
    int made = 0, standing = 0;
    const auto start = Clock::now();
    for (int n = 0; n < kTries; ++n) {
        AddressPeer rogue(server.Address(), "127.0.0.2");
        int made_now = rogue.Make("gone" + std::to_string(n), Listed(5 * 60 * 1000));
        // The server lets a rogue that said goodbye go only once it has answered nothing for a moment, and its room
        // gives way only then: on a busy machine the last few may still be there, so it asks once more after that.
        if (made_now != 0) {
            for (const auto end = Clock::now() + std::chrono::seconds(5);
                 server.GetCounts().peers > 2 && Clock::now() < end;) {
                host.Pump();
                rogue.Wait(10);
            }
            made_now = rogue.Make("gone" + std::to_string(n), Listed(5 * 60 * 1000));
        }
        made += made_now == 0;
        standing = std::max(standing, server.GetCounts().rooms);
        host.Pump();
    }
    const double flood = MillisecondsSince(start);
    EXPECT_EQ(made, kTries) << "each room it left gives way to its next";
    EXPECT_EQ(standing, 1 + 16) << "the honest room and the rogue's share";
    RecordProperty("rogue_rooms_made", made);
    RecordProperty("rogue_tries_ms", static_cast<int>(flood));
    for (const auto end = Clock::now() + std::chrono::seconds(5); server.GetCounts().peers > 1 && Clock::now() < end;) {
        host.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    {
        AddressPeer present(server.Address(), "127.0.0.2");
        EXPECT_EQ(present.Make("present", Listed(1000)), 0);
        AddressPeer beyond(server.Address(), "127.0.0.2");
        EXPECT_EQ(beyond.Make("beyond", Listed(1000)), 0) << "the last of the rooms it left gave way";
        EXPECT_EQ(server.GetCounts().rooms, 1 + 16);
    }
    // The server lets a peer that said goodbye go once it has answered nothing for a moment.
    for (const auto end = Clock::now() + std::chrono::seconds(5); server.GetCounts().peers > 1 && Clock::now() < end;) {
        host.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    const auto entering = Clock::now();
    WireClient newcomer(server.Address());
    std::vector<Room> rooms;
    ASSERT_TRUE(WholeList(newcomer, rooms));
    ASSERT_EQ(rooms.size(), 1u) << "rooms whose players have all gone are listed to nobody";
    EXPECT_EQ(rooms[0].name, "honest");
    newcomer.Send({.op = kJoin, .name = "honest"});
    ASSERT_TRUE(newcomer.Expect(kJoined));
    const double toRoom = MillisecondsSince(entering);
    EXPECT_LT(toRoom, 2000) << "a newcomer's time to a room";
    RecordProperty("newcomer_to_room_ms", static_cast<int>(toRoom));

    // Rooms in all: other addresses, which stay in theirs, take the places of the rooms left, and then nobody makes one
    // until a room closes.
    std::vector<std::unique_ptr<AddressPeer>> holders;
    int held = 0;
    for (int n = 0; n < 48 && held < 40 - 1; ++n) {
        const std::string from = "127.0.0." + std::to_string(3 + n / 16);
        holders.push_back(std::make_unique<AddressPeer>(server.Address(), from.c_str()));
        held += holders.back()->Make("held" + std::to_string(n), Listed(1000)) == 0;
    }
    EXPECT_EQ(held, 40 - 1) << "rooms left by all give way";
    AddressPeer late(server.Address(), "127.0.0.9");
    EXPECT_EQ(late.Make("late", Listed(1000)), RoomErrorCode::kServerFull) << "past the server's rooms";
    EXPECT_EQ(server.GetCounts().rooms, 40);

    // A lobby member takes every page of a list of 40 such rooms, more than 300 kB, and is never cut for it.
    WireClient lobby(server.Address());
    rooms.clear();
    const auto listing = Clock::now();
    ASSERT_TRUE(WholeList(lobby, rooms));
    EXPECT_EQ(rooms.size(), 1u + held) << "the honest room and the held ones";
    EXPECT_LT(MillisecondsSince(listing), 5000);
    EXPECT_FALSE(lobby.IsGone());
    EXPECT_EQ(server.GetCounts().cutSlow, 0);
}

// Many lobby members of one address join at once a lobby whose list is long: each is sent it within the address's
// share too, and none is cut for what the server chose to send.
TEST(HostileRoomTest, ManyLobbyMembersOfOneAddressTakeALongListWhole) {
    sandbox::RoomServer server({.queuedBytesPerAddress = std::size_t{512} << 10});
    std::vector<std::unique_ptr<AddressPeer>> makers;
    for (int n = 0; n < 24; ++n) {
        makers.push_back(std::make_unique<AddressPeer>(server.Address(), "127.0.0.2"));
        ASSERT_EQ(makers.back()->Make("long" + std::to_string(n), Listed(60000)), 0);
    }
    constexpr int kMembers = 8;
    std::vector<std::unique_ptr<WireClient>> members;
    for (int n = 0; n < kMembers; ++n) members.push_back(std::make_unique<WireClient>(server.Address()));
    for (auto& member : members) member->Send({.op = kJoinLobby});
    std::vector<int> listed(kMembers, 0);
    std::vector<bool> whole(kMembers, false);
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (std::ranges::count(whole, true) < kMembers && Clock::now() < end) {
        for (int n = 0; n < kMembers; ++n)
            for (const Message& page : members[n]->Collect(1)) {
                if (page.op != kRoomList) continue;
                listed[n] += page.rooms.Count();
                whole[n] = !page.flag;
            }
        for (auto& maker : makers) maker->Pump();
    }
    for (int n = 0; n < kMembers; ++n) {
        EXPECT_TRUE(whole[n]) << n;
        EXPECT_EQ(listed[n], 24) << n;
        EXPECT_FALSE(members[n]->IsGone()) << n;
    }
    EXPECT_EQ(server.GetCounts().cutSlow, 0) << "eight lists of 190 kB, more than the address's share at once";
}

// One connection joins and leaves a room hundreds of times: the room stays joinable while it has seats, and a
// newcomer takes the number let go the longest ago, never that of a player there or of a block that holds an object.
TEST(HostileRoomTest, ARoomStaysJoinableHoweverOftenPlayersCameAndWent) {
    sandbox::RoomServer server{{}};
    WireClient host(server.Address()), rogue(server.Address());
    host.Enter("room");
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    host.Send(made);
    const auto start = Clock::now();
    for (int n = 0; n < 300; ++n) {
        rogue.Send({.op = kJoin, .name = "room"});
        ASSERT_TRUE(rogue.Expect(kJoined));
        rogue.Send({.op = kLeave});
        ASSERT_TRUE(rogue.Expect(kLeft));
        if (n % 16 == 0) host.Pump();
    }
    RecordProperty("comings_and_goings_ms", static_cast<int>(MillisecondsSince(start)));
    WireClient a(server.Address()), b(server.Address()), c(server.Address());
    const Message first = a.Enter("room");
    const Message second = b.Enter("room");
    const Message third = c.Enter("room");
    ASSERT_EQ(third.players.Count(), 4) << "joinable while it has seats";
    // 2 to 255 were given in turn, then 2 to 47 again; the next let go the longest ago is 48.
    EXPECT_EQ(first.actor, 48);
    EXPECT_EQ(second.actor, 49);
    EXPECT_EQ(third.actor, 50);
    WireClient fifth(server.Address());
    fifth.Send({.op = kJoin, .name = "room"});
    const std::optional<Message> full = fifth.Expect(kJoinFailed);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->code, RoomErrorCode::kGameFull);
}

// A master that writes a lobby-listed key a thousand times: the room takes only its share of writes a second, and a
// lobby member, beside a hundred other rooms, is sent only the room that changed, at most ten times a second.
TEST(HostileRoomTest, WhatALobbyMemberIsSentGrowsWithWhatChanged) {
    sandbox::RoomServer server({.roomsPerAddress = 128});
    std::vector<std::unique_ptr<WireClient>> others;
    for (int n = 0; n < 100; ++n) {
        others.push_back(std::make_unique<WireClient>(server.Address()));
        Message create{.op = kJoinOrCreate, .name = "other" + std::to_string(n)};
        create.room = Room{.name = create.name, .max = 4, .properties = {{"AreaID", std::string(200, 'a')}}};
        create.room.lobbyKeys.Add("AreaID");
        others.back()->Send(create);
    }
    for (auto& other : others) ASSERT_TRUE(other->Expect(kJoined));
    WireClient master(server.Address());
    Message create{.op = kJoinOrCreate, .name = "busy"};
    create.room = Room{.name = "busy", .max = 4, .properties = {{"AreaID", "1"}}};
    create.room.lobbyKeys.Add("AreaID");
    master.Send(create);
    ASSERT_TRUE(master.Expect(kJoined));

    constexpr int kMembers = 5;
    std::vector<std::unique_ptr<WireClient>> lobby;
    std::size_t listBytes = 0;
    for (int n = 0; n < kMembers; ++n) {
        lobby.push_back(std::make_unique<WireClient>(server.Address()));
        std::vector<Room> rooms;
        ASSERT_TRUE(WholeList(*lobby.back(), rooms));
        ASSERT_EQ(rooms.size(), 101u);
        Message whole{.op = kRoomList};
        for (const Room& room : rooms) whole.rooms.Add(room);
        listBytes = MessagePack::Encode(whole).size();
    }

    const int64_t before = server.GetCounts().lobbyBytes;
    const auto start = Clock::now();
    constexpr int kWrites = 1000;
    for (int n = 0; n < kWrites; ++n) {
        master.Send({.op = kSetRoomProperties, .properties = {{"AreaID", std::string(30, char('a' + n % 26))}}});
        if (n % 100 == 99) {
            for (auto& member : lobby) member->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    master.Send({.op = kEcho});
    const std::deque<Message> answers =
        master.CollectUntil([](const std::deque<Message>& in) { return WireClient::Count(in, kEchoed) > 0; });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int refused = WireClient::Count(answers, kRefused);
    const int taken = kWrites - refused;
    EXPECT_LE(taken, 40 + 10 * seconds + 1) << "a burst of 40, then 10 a second";
    EXPECT_GT(refused, 0);

    std::size_t received = 0;
    int changes = 0;
    for (auto& member : lobby)
        for (const Message& message : member->Collect(500)) {
            if (message.op != kRoomListChanged) continue;
            ++changes;
            received += MessagePack::Encode(message).size();
            EXPECT_EQ(message.rooms.Count(), 1) << "only the room that changed";
        }
    const int64_t sent = server.GetCounts().lobbyBytes - before;
    EXPECT_LE(changes, kMembers * (10 * seconds + 2)) << "at most ten times a second each";
    EXPECT_LE(received, static_cast<std::size_t>(kMembers) * static_cast<std::size_t>(taken) * 100);
    EXPECT_LT(static_cast<std::size_t>(sent), listBytes) << "all five together, less than one whole list";
    RecordProperty("writes_taken", taken);
    RecordProperty("lobby_bytes_sent", static_cast<int>(sent));
    RecordProperty("whole_list_bytes", static_cast<int>(listBytes));
}

// A master falls silent while a guest speaks and a rogue that came before it keeps asking for the role: the server
// hands the role to the guest, the highest number that speaks, and what the room's maker listed it by stays the
// maker's.
TEST(HostileRoomTest, ASilentMastersRoleGoesByTheRuleAndItsNameStaysItsMakers) {
    constexpr int kSilence = 1000;
    sandbox::RoomServer server({.masterSilenceMilliseconds = kSilence});
    WireClient host(server.Address()), guest(server.Address()), rogue(server.Address());
    Message create{.op = kJoinOrCreate, .name = "room"};
    create.room = Room{.name = "room", .max = 4, .ttl = 60000, .properties = {{"AreaID", "12"}, {"UserIDList", "1,"}}};
    for (const char* key : {"AreaID", "RoomID", "UserIDList"}) create.room.lobbyKeys.Add(key);
    for (const char* key : {"AreaID", "RoomID"}) create.room.ownKeys.Add(key);
    host.Send(create);
    ASSERT_TRUE(host.Expect(kJoined));
    Message made{.op = kCreateObject};
    made.objects.Add(Object{.view = 1001, .path = "Game/MultiPlay/PhotonView_MultiPlay"});
    host.Send(made);
    host.Send({.op = kSetRoomProperties, .properties = {{"RoomID", int64_t{77}}}});
    rogue.Enter("room", 4, 60000);
    guest.Enter("room", 4, 60000);

    const Message living{
        .op = kCall, .target = static_cast<int>(RoomTarget::Others), .view = 1001, .name = "Receive_Living"};
    int asks = 0;
    std::deque<Message> seen;
    const auto start = Clock::now();
    while (WireClient::Count(seen, kMasterSwitched) == 0 && MillisecondsSince(start) < 30000) {
        rogue.Send({.op = kSetMaster, .actor = 2});
        ++asks;
        if (asks % 20 == 0) guest.Send(living);
        for (Message& message : guest.Collect(10)) seen.push_back(std::move(message));
        rogue.Pump();
        host.Pump();  // its link stays, as a stopped process's would until it times out
    }
    ASSERT_EQ(WireClient::Count(seen, kMasterSwitched), 1);
    EXPECT_EQ(std::ranges::find(seen, int{kMasterSwitched}, &Message::op)->actor, 3) << "after " << asks << " asks";
    EXPECT_GE(MillisecondsSince(start), kSilence - 50);

    // Neither the guest, now the master, nor anyone rewrites what the maker named the room by while it stays.
    guest.Send({.op = kSetRoomProperties, .properties = {{"RoomID", int64_t{666}}}});
    EXPECT_TRUE(guest.Expect(kRefused));
    guest.Send({.op = kSetRoomProperties, .properties = {{"RIDX3", 1}, {"UserIDList", "1,2,3,"}}});
    rogue.Send({.op = kSetRoomProperties, .properties = {{"RoomID", int64_t{666}}}});
    EXPECT_TRUE(rogue.Expect(kRefused));
    rogue.Send({.op = kLeave});
    ASSERT_TRUE(rogue.Expect(kLeft));
    WireClient look(server.Address());
    std::vector<Room> rooms;
    ASSERT_TRUE(WholeList(look, rooms));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].properties.At("RoomID").ToLong(), 77);
    const Message joined = look.Enter("room", 4, 60000);
    EXPECT_EQ(joined.room.properties.At("RIDX3").ToInt(), 1) << "the master's other writes are taken";
    EXPECT_EQ(joined.room.properties.At("UserIDList").AsText(), "1,2,3,") << "and the list of who is in, listed or not";

    // Once the maker has gone, its keys are the master's.
    host.Send({.op = kLeave});
    ASSERT_TRUE(host.Expect(kLeft));
    guest.Send({.op = kSetRoomProperties, .properties = {{"RoomID", int64_t{88}}}});
    guest.Send({.op = kEcho});
    const std::deque<Message> answers =
        guest.CollectUntil([](const std::deque<Message>& in) { return WireClient::Count(in, kEchoed) > 0; });
    EXPECT_EQ(WireClient::Count(answers, kRefused), 0);
}

// Three addresses try to take every slot: without a ticket a connection holds one briefly and among few of its
// address, and one player's ticket holds two at most, however often it greets; a newcomer still comes in and reaches
// a room at once.
TEST(HostileRoomTest, ASlotIsHeldOnlyByAPlayerTheGameServerKnowsOrBriefly) {
    constexpr int kIdle = 500;
    // 32 slots, and at most 12 of them for one address.
    sandbox::RoomServer server(
        {.idleMilliseconds = kIdle, .rooms = 4, .roomPlayers = 4, .peersPerAddress = 12, .ungreetedPerAddress = 4});
    std::vector<std::unique_ptr<AddressPeer>> rogues;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        // One player's ticket, shown again and again; each sits in the lobby.
        for (int n = 0; n < 10; ++n) {
            rogues.push_back(std::make_unique<AddressPeer>(server.Address(), from, 4242 + from[8]));
            rogues.back()->Send({.op = kJoinLobby});
        }
        for (int n = 0; n < 10; ++n) rogues.push_back(std::make_unique<AddressPeer>(server.Address(), from, 0, false));
    }
    // Those turned away go, rather than try again: a connection that is being made holds a slot too.
    std::erase_if(rogues, [](const auto& rogue) { return !rogue->IsConnected(); });
    // A forged ticket is nobody's.
    AddressPeer forged(server.Address(), "127.0.0.5", 0, false);
    ASSERT_TRUE(forged.IsConnected());
    forged.Send({.op = kHello, .secret = 77, .name = "rogue", .text = "20400", .data = "0123456789abcdef"});
    const std::optional<Message> refused = forged.Expect(kRefused);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, RoomErrorCode::kInvalidAuthentication);
    // Nor is member 0's, though its ticket be made right: member numbers start at 1.
    forged.Send({.op = kHello, .secret = 0, .name = "rogue", .text = "20400", .data = TestTicket("0")});
    const std::optional<Message> noMember = forged.Expect(kRefused);
    ASSERT_TRUE(noMember);
    EXPECT_EQ(noMember->code, RoomErrorCode::kInvalidAuthentication);
    forged.Send({.op = kJoinLobby});
    EXPECT_EQ(forged.Expect(kRefused)->text, "greet first");

    for (auto& rogue : rogues) rogue->Wait(kIdle / 10);
    forged.Wait(2 * kIdle);
    for (auto& rogue : rogues) rogue->Wait(kIdle / 10);
    const int held = server.GetCounts().peers - 1;  // but the forged one, which the server may not have let go yet
    EXPECT_LE(held, 3 * 2) << "two of each player's, and none of those that showed no ticket";
    EXPECT_TRUE(forged.IsGone()) << "let go within the idle time";
    const sandbox::RoomServer::Counts counts = server.GetCounts();
    EXPECT_GE(counts.turnedAway, 3 * (10 - 4)) << "more than four at once without a ticket";
    EXPECT_GE(counts.cutAsOlder, 3 * 8);
    RecordProperty("rogue_slots_held", static_cast<int>(held));

    const auto start = Clock::now();
    WireClient newcomer(server.Address());
    EXPECT_GT(newcomer.Enter("room").actor, 0);
    const double toRoom = MillisecondsSince(start);
    EXPECT_LT(toRoom, 2000);
    RecordProperty("newcomer_to_room_ms", static_cast<int>(toRoom));
}

TEST(HostileRoomTest, RequestsToConnectThatNeverFinishLeaveNewcomersASlot) {
    // 64 slots, all of which one address may take.
    sandbox::RoomServer server({.rooms = 8, .roomPlayers = 4});
    WireClient player(server.Address());
    const int actor = player.Enter("room").actor;
    ASSERT_GT(actor, 0);
    HandshakeFlood flood(server.Address(), "127.0.0.2");
    std::this_thread::sleep_for(std::chrono::seconds(1));  // far more requests than slots

    const auto start = Clock::now();
    WireClient newcomer(server.Address(), "User_2");
    EXPECT_GT(newcomer.Enter("room").actor, 0);
    const double toRoom = MillisecondsSince(start);
    EXPECT_LT(toRoom, 3000);
    RecordProperty("newcomer_to_room_ms", static_cast<int>(toRoom));
    EXPECT_GT(server.GetCounts().handshakesLetGo, 0);
    // The player who was there all along is still served.
    player.Send({.op = kEcho});
    EXPECT_TRUE(player.Expect(kEchoed, 3000));
}

// A flood of requests to connect from one address, 25,000 a second, none of which ever finishes: the server reads them
// as fast as they come and makes each costly one no more, so a newcomer from another address gets in at once, again
// and again, and a player in a room stays. Read as each came, the requests filled the socket, which dropped the
// newcomers' handshakes and greetings with them.
TEST(HostileRoomTest, AFastFloodOfRequestsToConnectFromOneAddressKeepsNoNewcomerOut) {
    sandbox::RoomServer server({});
    WireClient player(server.Address(), "User_1");
    ASSERT_GT(player.Enter("room", 8).actor, 0);
    HandshakeFlood flood(server.Address(), "127.0.0.2", 500);
    const auto flooding = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double slowest = 0;
    for (int n = 0; n < 4; ++n) {
        const auto start = Clock::now();
        WireClient newcomer(server.Address(), "User_" + std::to_string(n + 2));
        EXPECT_GT(newcomer.Enter("room", 8).actor, 0) << "newcomer " << n;
        slowest = std::max(slowest, MillisecondsSince(start));
        player.Send({.op = kEcho});
        EXPECT_TRUE(player.Expect(kEchoed, 1000)) << "the player in the room, at newcomer " << n;
    }
    EXPECT_LT(slowest, 1000) << "a newcomer took that long to come in";
    RecordProperty("slowest_newcomer_ms", static_cast<int>(slowest));
    // Newcomers that come in at once leave the flood less than a second; it goes on for one at least, and the player
    // in the room is still served at its end.
    std::this_thread::sleep_until(flooding + std::chrono::milliseconds(1100));
    player.Send({.op = kEcho});
    EXPECT_TRUE(player.Expect(kEchoed, 1000)) << "the player in the room, after a second of the flood";
    RecordProperty("requests_sent", flood.Sent());
    EXPECT_GT(flood.Sent(), 20'000) << "the flood was slower than asked for";
    const sandbox::RoomServer::Counts counts = server.GetCounts();
    EXPECT_GT(counts.connectsDropped, flood.Sent() / 2) << "the requests beyond the address's share were not dropped";
}

// Requests to connect from forged addresses, each another, as fast as they can be sent: the server takes few of them,
// since no connection came from those addresses, and reads the rest at once without a reply, so the players in a room
// keep their connections and are answered in time, and a newcomer from their machine, whose address is known, gets its
// challenge and comes in. Taken one by one, they held the server so long that the socket dropped most of the players'
// datagrams, who lost their connections within seconds, and each took the place of the newcomer's handshake before
// the newcomer could answer it.
TEST(HostileRoomTest, ForgedRequestsToConnectFromManyAddressesDropNoPlayerAndKeepNoNewcomerOut) {
    sandbox::RoomServer server({});
    std::vector<std::unique_ptr<WireClient>> players;
    for (int n = 0; n < 2; ++n) {
        players.push_back(std::make_unique<WireClient>(server.Address(), "User_" + std::to_string(n + 1)));
        ASSERT_GT(players.back()->Enter("room", 8).actor, 0);
    }
    ForgedAddressStorm storm(server.Address());
    // Longer than a client waits for an acknowledgement before it gives the server up.
    const auto end = Clock::now() + std::chrono::seconds(6);
    const auto echo = [](WireClient& player) {
        const auto start = Clock::now();
        player.Send({.op = kEcho});
        return player.Expect(kEchoed, 2000) ? MillisecondsSince(start) : 2000.0;
    };
    double slowestEcho = 0;
    double slowestNewcomer = 0;
    int newcomers = 0;
    while (Clock::now() < end) {
        for (int beat = 0; beat < 10; ++beat) {
            for (auto& player : players) slowestEcho = std::max(slowestEcho, echo(*player));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const auto start = Clock::now();
        WireClient newcomer(server.Address(), "User_" + std::to_string(3 + newcomers));
        EXPECT_GT(newcomer.Enter("room", 8).actor, 0) << "newcomer " << newcomers;
        slowestNewcomer = std::max(slowestNewcomer, MillisecondsSince(start));
        ++newcomers;
        newcomer.Send({.op = kLeave});
        newcomer.Expect(kLeft, 2000);
    }
    for (std::size_t n = 0; n < players.size(); ++n) EXPECT_FALSE(players[n]->IsGone()) << "player " << n;
    EXPECT_LT(slowestEcho, 1000) << "a player in the room waited that long for its echo";
    EXPECT_LT(slowestNewcomer, 3000) << "a newcomer took that long to come in";
    RecordProperty("slowest_echo_ms", static_cast<int>(slowestEcho));
    RecordProperty("slowest_newcomer_ms", static_cast<int>(slowestNewcomer));
    RecordProperty("requests_sent", static_cast<int>(storm.Sent()));
    const sandbox::RoomServer::Counts counts = server.GetCounts();
    EXPECT_GT(counts.handshakesLetGo, 0) << "none of the storm's requests was taken as a connection being made";
    EXPECT_GT(counts.connectsDropped, 0) << "the storm asked no more than the server takes";
}

// All of a machine's players come from one address: a program there that floods requests to connect from one port,
// none of which ever finishes, keeps the address's share of connections being made full of young ones; a player's
// request from another port of that machine still takes the place of one of them, so each player comes in at once.
TEST(HostileRoomTest, AFloodOfRequestsToConnectFromOnePortKeepsNoPlayerOfItsMachineOut) {
    sandbox::RoomServer server({});
    HandshakeFlood flood(server.Address(), "127.0.0.1", 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double slowest = 0;
    for (int n = 0; n < 3; ++n) {
        const auto start = Clock::now();
        WireClient player(server.Address(), "User_" + std::to_string(n + 1));
        EXPECT_GT(player.Enter("room", 8).actor, 0) << "player " << n;
        slowest = std::max(slowest, MillisecondsSince(start));
    }
    EXPECT_LT(slowest, 1500) << "a player of the flooding machine took that long to come in";
    RecordProperty("slowest_player_ms", static_cast<int>(slowest));
    EXPECT_GT(server.GetCounts().handshakesLetGo, 0);
}

// Connections being made from many ports of one machine, one each, that never finish: a request from another port of it
// takes the place of the oldest once that has had a round trip's time, whichever port that came from, and is read.
TEST(HostileRoomTest, ARequestTakesThePlaceOfTheOldestHandshakeOfAnyPortOnceItHadItsRoundTrip) {
    sandbox::RoomServer server({});
    constexpr const char* kMachine = "127.0.0.6";
    // Below the range that the system gives ports from, so that its port is not the last.
    std::unique_ptr<RequestPort> oldest;
    for (uint16_t port = 20100; !oldest && port < 20200; ++port)
        if (auto bound = std::make_unique<RequestPort>(server.Address(), kMachine, port); bound->Bound())
            oldest = std::move(bound);
    ASSERT_TRUE(oldest);
    oldest->Request();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past a round trip, short of the handshake's time
    std::vector<std::unique_ptr<RequestPort>> young;
    for (int n = 0; n < 15; ++n) {
        young.push_back(std::make_unique<RequestPort>(server.Address(), kMachine));
        ASSERT_TRUE(young.back()->Bound());
        young.back()->Request();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const sandbox::RoomServer::Counts before = server.GetCounts();
    RequestPort newcomer(server.Address(), kMachine);
    newcomer.Request();
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (server.GetCounts().handshakesLetGo == before.handshakesLetGo && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const sandbox::RoomServer::Counts after = server.GetCounts();
    EXPECT_EQ(after.connectsDropped, before.connectsDropped) << "the newcomer's request was not read";
    EXPECT_GT(after.handshakesLetGo, before.handshakesLetGo);
}

// All of a machine's players come from one address: one program there that holds many connections without greeting,
// and makes each again as it is let go, keeps none of them out, and those who came in stay.
TEST(HostileRoomTest, OneProgramsConnectionsThatNeverGreetKeepNoPlayerOfItsMachineOut) {
    sandbox::RoomServer server({});
    ConnectionHoard hoard(server.Address(), "127.0.0.1", 60);
    const auto filled = Clock::now() + std::chrono::seconds(30);
    while (hoard.Cut() < 100 && Clock::now() < filled) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(hoard.Cut(), 100) << "its connections beyond the address's share are let go and made again";

    std::vector<std::unique_ptr<AddressPeer>> players;
    for (int n = 0; n < 3; ++n) {
        players.push_back(std::make_unique<AddressPeer>(server.Address(), "127.0.0.1", 0, false));
        AddressPeer& player = *players.back();
        ASSERT_TRUE(player.IsConnected()) << "player " << n << " was let in";
        player.Send(RoomGreeting("User_" + std::to_string(n + 1)));
        ASSERT_TRUE(player.Expect(kWelcome)) << "player " << n << " was greeted";
        EXPECT_EQ(player.Make("room", Room{.max = 4, .ttl = 1000}), 0) << "player " << n << " entered the room";
    }
    // The hoard goes on; the players in the room are still served.
    for (auto& player : players) player->Wait(1000);
    for (auto& player : players) {
        player->Send({.op = kEcho});
        EXPECT_TRUE(player->Expect(kEchoed, 5000));
    }
    EXPECT_LE(server.GetCounts().peers, 3 + 16) << "the hoard holds no more than the address's share";
}

// The same with a connection from each of many ports of the machine: each newcomer takes the place of the oldest of
// them and greets.
TEST(HostileRoomTest, ConnectionsFromManyPortsThatNeverGreetKeepNoPlayerOfItsMachineOut) {
    sandbox::RoomServer server({});
    std::vector<std::unique_ptr<AddressPeer>> held;
    for (int n = 0; n < 16; ++n) {
        held.push_back(std::make_unique<AddressPeer>(server.Address(), "127.0.0.1", 0, false));
        ASSERT_TRUE(held.back()->IsConnected()) << "held " << n;
    }
    for (auto& peer : held) peer->Wait(2500 / 16);
    for (int n = 0; n < 3; ++n) {
        AddressPeer player(server.Address(), "127.0.0.1", 0, false);
        ASSERT_TRUE(player.IsConnected()) << "player " << n << " was let in";
        player.Send(RoomGreeting("User_" + std::to_string(n + 1)));
        EXPECT_TRUE(player.Expect(kWelcome, 3000)) << "player " << n << " was greeted";
    }
    EXPECT_LE(server.GetCounts().peers, 16 + 3);
}

// The place that a newcomer takes is the oldest's, whatever the ports: a player of that machine that is slow to greet,
// from a port below all the others, is still let in once it greets.
TEST(HostileRoomTest, ANewcomerAmongConnectionsOfOnePortEachTakesTheOldestsPlace) {
    sandbox::RoomServer server({});
    std::vector<std::unique_ptr<AddressPeer>> held;
    for (int n = 0; n < 15; ++n) {
        held.push_back(std::make_unique<AddressPeer>(server.Address(), "127.0.0.1", 0, false));
        ASSERT_TRUE(held.back()->IsConnected()) << "held " << n;
    }
    // Below the range that the system gives ports from.
    std::unique_ptr<AddressPeer> slow;
    for (enet_uint16 port = 20000; !slow && port < 20100; ++port) {
        try {
            slow = std::make_unique<AddressPeer>(server.Address(), "127.0.0.1", 0, false, port);
        } catch (const std::runtime_error&) {
        }
    }
    ASSERT_TRUE(slow && slow->IsConnected());
    AddressPeer newcomer(server.Address(), "127.0.0.1", 0, false);
    ASSERT_TRUE(newcomer.IsConnected());
    slow->Send(RoomGreeting("User_1"));
    EXPECT_TRUE(slow->Expect(kWelcome, 3000)) << "the slow player was cut for the newcomer";
    for (auto& peer : held) peer->Pump();
    EXPECT_TRUE(held.front()->IsGone() || !held.front()->IsConnected()) << "the oldest kept its place";
}

// A program that makes hundreds of connections at once from separate ports of a player's machine, never greets, and
// whose requests the network library sends again in waves as each goes unanswered: it keeps the address's share full of
// connections younger than a player's time to greet on a loaded machine. A player of that machine who greets as soon
// as it is connected still comes in, each time.
TEST(HostileRoomTest, AStormOfConnectionsFromManyPortsThatNeverGreetTurnsAwayNoPromptPlayer) {
    sandbox::RoomServer server({});
    PortStorm storm(server.Address(), 300);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    int welcomed = 0;
    constexpr int kPlayers = 10;
    for (int n = 0; n < kPlayers; ++n) {
        const auto start = Clock::now();
        {
            AddressPeer player(server.Address(), "127.0.0.1", 0, false);
            if (player.IsConnected()) {
                player.Send(RoomGreeting("User_" + std::to_string(n + 1)));
                if (player.Expect(kWelcome, 3000)) ++welcomed;
            }
        }
        std::this_thread::sleep_until(start + std::chrono::milliseconds(600));
    }
    EXPECT_EQ(welcomed, kPlayers) << "players turned away or cut before their welcome";
    EXPECT_GT(server.GetCounts().turnedAway, 16) << "the storm was let in whole";
}
// Programs on several addresses, each within its share, hold more connections than the server has slots, never greet
// and make each again as it is let go: every slot is taken, and a player's request to connect found none and went
// unanswered, or waited for the idle time to free one and for its resend to come before theirs. The oldest of those
// that have not greeted gives its place, so each newcomer comes in at once.
TEST(HostileRoomTest, ConnectionsFromManyAddressesThatTakeEverySlotKeepNoNewcomerOut) {
    // 32 slots.
    sandbox::RoomServer server({.rooms = 4, .roomPlayers = 4});
    std::vector<std::unique_ptr<ConnectionHoard>> hoards;
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
        hoards.push_back(std::make_unique<ConnectionHoard>(server.Address(), from, 16));
    const auto filled = Clock::now() + std::chrono::seconds(10);
    while (server.GetCounts().peers < 32 && Clock::now() < filled)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.GetCounts().peers, 32) << "the hoards did not take every slot";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double slowest = 0;
    for (int n = 0; n < 4; ++n) {
        const auto start = Clock::now();
        AddressPeer player(server.Address(), "127.0.0.1", 0, false);
        ASSERT_TRUE(player.IsConnected()) << "player " << n << " was let in";
        player.Send(RoomGreeting("User_" + std::to_string(n + 1)));
        ASSERT_TRUE(player.Expect(kWelcome, 3000)) << "player " << n << " was greeted";
        EXPECT_EQ(player.Make("room" + std::to_string(n), Room{.max = 4, .ttl = 1000}), 0) << "player " << n;
        slowest = std::max(slowest, MillisecondsSince(start));
    }
    EXPECT_LT(slowest, 1000) << "a newcomer took that long to come in";
    RecordProperty("slowest_newcomer_ms", static_cast<int>(slowest));
}

// The players' places (the game's colours) are the master's to give: one to a player in the room, no two alike, and
// one given is changed by nobody else, not by a player that the master handed its role to, or that took it while
// the master was silent. A place goes with its player, so a newcomer is not given one that stands for nobody.
TEST(HostileRoomTest, APlaceIsTheMastersWhoGaveItOneAPlayerAndGoesWithItsPlayer) {
    sandbox::RoomServer server({});
    WireClient host(server.Address()), guest(server.Address()), rogue(server.Address());
    Message create{.op = kJoinOrCreate, .name = "room"};
    create.room = Room{.name = "room", .max = 4, .ttl = 60000, .properties = {{"RIDX1", 0}}};
    create.room.seatKeys.Add("RIDX");
    host.Send(create);
    ASSERT_TRUE(host.Expect(kJoined));
    EXPECT_EQ(guest.Enter("room", 4, 60000).actor, 2);
    EXPECT_EQ(rogue.Enter("room", 4, 60000).actor, 3);
    host.Collect(100);

    // Whether a write of the master is taken: the others hear of it, or the writer hears why not.
    const auto write = [&](WireClient& master, ValueMap properties) {
        master.Send({.op = kSetRoomProperties, .properties = std::move(properties)});
        const std::deque<Message> heard = guest.CollectUntil(
            [](const std::deque<Message>& in) { return WireClient::Count(in, kRoomProperties) > 0; }, 0, 500);
        const std::optional<Message> refused = master.Expect(kRefused, 200);
        EXPECT_NE(WireClient::Count(heard, kRoomProperties) > 0, refused.has_value());
        return !refused;
    };
    const struct {
        const char* what;
        ValueMap properties;
        bool taken;
    } byTheMaster[] = {
        {"a place for the guest", {{"RIDX2", 1}}, true},
        {"the guest's place for the rogue", {{"RIDX3", 1}}, false},
        {"two alike in one write", {{"RIDX3", 2}, {"RIDX9", 2}}, false},
        {"a place for nobody in the room", {{"RIDX9", 3}}, false},
        {"another place for the rogue", {{"RIDX3", 2}}, true},
        {"the guest's and the rogue's swapped at once", {{"RIDX2", 2}, {"RIDX3", 1}}, true},
        {"a key that only begins so", {{"RIDXa", 1}, {"RIDX02", 1}}, true},
    };
    for (const auto& c : byTheMaster) EXPECT_EQ(write(host, c.properties), c.taken) << c.what;

    host.Send({.op = kSetMaster, .actor = 3});
    ASSERT_TRUE(guest.Expect(kMasterSwitched));
    const struct {
        const char* what;
        ValueMap properties;
        bool taken;
    } byTheNext[] = {
        {"the first master's place moved", {{"RIDX1", 9}}, false},
        {"the guest's place taken away", {{"RIDX2", Value()}}, false},
        {"its own place, given by the first master", {{"RIDX3", 3}}, false},
        {"what else the master keeps", {{"Rogue", "x"}}, true},
    };
    for (const auto& c : byTheNext) EXPECT_EQ(write(rogue, c.properties), c.taken) << c.what;

    guest.Send({.op = kLeave});
    ASSERT_TRUE(guest.Expect(kLeft));
    const auto freesIt = [](const Message& m) {
        return m.op == kRoomProperties && m.properties.Contains("RIDX2") && m.properties.At("RIDX2").IsNull();
    };
    const std::deque<Message> heard =
        host.CollectUntil([&](const std::deque<Message>& in) { return std::ranges::any_of(in, freesIt); });
    EXPECT_TRUE(std::ranges::any_of(heard, freesIt)) << "the room heard nothing of the leaver's place";
    WireClient late(server.Address());
    const Message joined = late.Enter("room", 4, 60000);
    EXPECT_FALSE(joined.room.properties.Contains("RIDX2")) << "the leaver's place stands";
    EXPECT_EQ(joined.room.properties.At("RIDX1").ToInt(), 0);
    EXPECT_EQ(joined.room.properties.At("RIDX3").ToInt(), 1);
    rogue.Send({.op = kSetRoomProperties, .properties = {{"RIDX4", 2}}});
    EXPECT_FALSE(rogue.Expect(kRefused, 300)) << "the leaver's place is free again";
}

}  // namespace

// A player that is not the master asks twice for a room object with float 32 numbers, then twice with float 64 ones, as
// many writers make by default: the first are refused with their reason, the others are damaged and dropped
// unanswered. Nobody is told of an object, and each of the four is a line of the log, however many came before.
TEST(HostileRoomTest, AnObjectFromANonMasterIsRefusedOrDroppedAndEachIsALineOfTheLog) {
    sandbox::RoomServer server{{}};
    WireClient master(server.Address()), other(server.Address());
    master.Enter("room");
    const int actor = other.Enter("room").actor;
    ASSERT_EQ(actor, 2);
    master.Expect(kPlayerEntered);
    Message narrow{.op = kCreateObject};
    narrow.objects.Add(Object{.view = actor * 1000 + 1, .path = "X"});
    // The same request, [11, 0 × 4, false, 0, 0, "", "", "", {}, [], [], [], [[2001, "X", [0.0 × 3], [0.0 × 3, 1.0]]]],
    // with floats of 64 bits.
    const std::optional<Bytes> wide = Encoding::FromHex(
        "dc00100b00000000c20000a0a0a0809090909194cd07d1a15893cb0000000000000000cb0000000000000000cb00"
        "0000000000000094cb0000000000000000cb0000000000000000cb0000000000000000cb3ff0000000000000");
    ASSERT_TRUE(wide);

    testing::internal::CaptureStderr();
    for (int n = 0; n < 2; ++n) other.Send(narrow);
    for (int n = 0; n < 2; ++n) other.SendBytes(*wide);
    other.Send({.op = kEcho});
    const std::deque<Message> answers =
        other.CollectUntil([](const auto& in) { return WireClient::Count(in, kEchoed) > 0; });
    const std::deque<Message> toMaster = master.Collect(200);
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(WireClient::Count(answers, kRefused), 2) << "the narrow ones only";
    for (const Message& answer : answers)
        if (answer.op == kRefused) {
            EXPECT_EQ(answer.code, RoomErrorCode::kOperationNotAllowed);
            EXPECT_EQ(answer.text, "only the master makes room objects");
        }
    EXPECT_EQ(WireClient::Count(answers, kObjectCreated) + WireClient::Count(toMaster, kObjectCreated), 0);
    const auto lines = [&](std::string_view said) {
        int count = 0;
        for (std::size_t at = log.find(said); at != std::string::npos; at = log.find(said, at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(lines("room server: refused request 11: only the master makes room objects"), 2) << log;
    EXPECT_EQ(lines("room server: a damaged message: dropped"), 2) << log;
    const sandbox::RoomServer::Counts counts = server.GetCounts();
    EXPECT_EQ(counts.refused, 2);
    EXPECT_EQ(counts.dropped, 2);
}

// A peer that sends damaged messages without end is written to the log in a burst and then a few lines a second, and
// the next line says how many were held back.
TEST(HostileRoomTest, AFloodOfDamagedMessagesFillsNoLog) {
    sandbox::RoomServer server{{}};
    WireClient rogue(server.Address());
    testing::internal::CaptureStderr();
    for (int n = 0; n < 200; ++n) rogue.SendBytes(Bytes{char(0xc1)});
    rogue.Send({.op = kEcho});
    ASSERT_TRUE(rogue.Expect(kEchoed));
    EXPECT_EQ(server.GetCounts().dropped, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    rogue.SendBytes(Bytes{char(0xc1)});
    rogue.Send({.op = kEcho});
    ASSERT_TRUE(rogue.Expect(kEchoed));
    const std::string log = testing::internal::GetCapturedStderr();
    int lines = 0;
    for (std::size_t at = log.find("room server: "); at != std::string::npos; at = log.find("room server: ", at + 1))
        ++lines;
    EXPECT_GE(lines, 20) << log;
    EXPECT_LE(lines, 30) << "200 damaged messages";
    EXPECT_NE(log.find("more not written before it)"), std::string::npos) << log;
}
