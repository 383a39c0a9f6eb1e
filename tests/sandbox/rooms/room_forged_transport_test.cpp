// Datagrams that anyone on the path writes with a sealed connection's address, port, peer id and session on them, in
// the network library's own form: reliable commands under the connection's next numbers, a disconnect. They must
// neither take the numbers of the real end's messages, which the library would then discard as repeats, nor end the
// connection. And every request the server turns away is a line of its log.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "engine/base/crypto.h"
#include "engine/base/files.h"
#include "engine/base/message_pack.h"
#include "engine/rooms/room_link.h"
#include "engine/rooms/room_seal.h"
#include "engine/rooms/room_wire.h"
#include "sandbox/rooms/room_server.h"
#include "sandbox/rooms/wire_client.h"
#include "sandbox/server/room_accounts.h"
#include "sandbox/server/store.h"
#include "support/login_ticket.h"
#include "support/room_greeting.h"

namespace {

using namespace RoomWire;
using Clock = std::chrono::steady_clock;

constexpr int64_t kMember = 720'001, kUser = 100'000'001;
constexpr int kForged = 5;
// Long enough for a message to cross the loopback many times over, and for a weighed disconnect to be believed.
constexpr int kCrossMilliseconds = 3000;

bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& holds,
               int milliseconds = kCrossMilliseconds) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        pump();
        if (holds()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Writes a datagram of the network library's form for `peer`'s connection from `host`'s own socket, so that it bears
// the connection's address, port, peer id and session, as one written by anyone on the path does: `commands` follow
// the header.
void Forge(ENetHost* host, ENetPeer* peer, const std::string& commands) {
    std::string datagram(sizeof(ENetProtocolHeader), '\0');
    ENetProtocolHeader header{};
    header.peerID = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(
        peer->outgoingPeerID | (peer->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT) |
        ENET_PROTOCOL_HEADER_FLAG_SENT_TIME));
    header.sentTime = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(enet_time_get()));
    std::memcpy(datagram.data(), &header, sizeof header);
    datagram += commands;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = peer->address.host;
    to.sin_port = htons(peer->address.port);
    sendto(host->socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Reliable commands on channel 0 under the next `count` numbers that `peer` will send under, each carrying `payload`.
std::string ReliableCommands(const ENetPeer* peer, std::string_view payload, int count) {
    std::string commands;
    for (int n = 1; n <= count; ++n) {
        ENetProtocolSendReliable command{};
        command.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_SEND_RELIABLE) |
                                 static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
        command.header.channelID = 0;
        command.header.reliableSequenceNumber =
            ENET_HOST_TO_NET_16(static_cast<enet_uint16>(peer->channels[0].outgoingReliableSequenceNumber + n));
        command.dataLength = ENET_HOST_TO_NET_16(static_cast<enet_uint16>(payload.size()));
        commands.append(reinterpret_cast<const char*>(&command), sizeof command);
        commands += payload;
    }
    return commands;
}

std::string DisconnectCommand(uint32_t said) {
    ENetProtocolDisconnect command{};
    command.header.command = static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_DISCONNECT) |
                             static_cast<enet_uint8>(ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED);
    command.header.channelID = 0xFF;
    command.data = ENET_HOST_TO_NET_32(said);
    return std::string(reinterpret_cast<const char*>(&command), sizeof command);
}

// A player's client through the network library alone, greeted with its login ticket and so sealed, whose socket a
// test can write forged datagrams from.
class SealedPeer {
public:
    SealedPeer(const std::string& server, int64_t member) {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        m_host = enet_host_create(nullptr, 1, 1, 0, 0);
        if (!m_host) throw std::runtime_error("no host for a peer");
        m_peer = enet_host_connect(m_host, &address, 1, 0);
        const std::optional<Message> challenge = Expect(kChallenge);
        if (!challenge) throw std::runtime_error("no challenge came");
        Send(RoomGreeting("User_1", member, challenge->data));
        m_seal.Greeted(member, challenge->data);
        if (!Expect(kWelcome)) throw std::runtime_error("a peer was not greeted");
    }
    ~SealedPeer() {
        if (!m_gone) enet_peer_disconnect_now(m_peer, 0);
        enet_host_destroy(m_host);
    }
    SealedPeer(const SealedPeer&) = delete;
    SealedPeer& operator=(const SealedPeer&) = delete;

    // Under the seal; the datagram is kept as the last one sent.
    void Send(const Message& message) { SendBytes(MessagePack::Encode(message)); }
    void SendBytes(const Bytes& bytes) {
        m_lastSent = m_seal.Seal(bytes);
        enet_peer_send(m_peer, 0, enet_packet_create(m_lastSent.data(), m_lastSent.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }
    void Forge(const std::string& commands) { ::Forge(m_host, m_peer, commands); }

    std::optional<Message> Expect(int op, int milliseconds = WireClient::kWaitMilliseconds) {
        std::optional<Message> found;
        PumpUntil([this] { Service(); },
                  [&] {
                      for (; !m_inbox.empty(); m_inbox.pop_front())
                          if (m_inbox.front().op == op) {
                              found = m_inbox.front();
                              m_inbox.pop_front();
                              return true;
                          }
                      return m_gone;
                  },
                  milliseconds);
        return found;
    }

    const ENetPeer* Peer() const { return m_peer; }
    const Bytes& LastSent() const { return m_lastSent; }

private:
    void Service() {
        ENetEvent event;
        while (enet_host_service(m_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) m_gone = true;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const std::string_view datagram(reinterpret_cast<const char*>(event.packet->data),
                                            event.packet->dataLength);
            if (const std::optional<std::string_view> opened = m_seal.Open(datagram)) {
                m_inbox.push_back(MessagePack::Decode<Message>(*opened));
                if (m_inbox.back().op == kWelcome || m_inbox.back().op == kRefused) m_seal.Answered();
            }
            enet_packet_destroy(event.packet);
        }
    }

    ENetHost* m_host = nullptr;
    ENetPeer* m_peer = nullptr;
    TestSeal m_seal;
    Bytes m_lastSent;
    bool m_gone = false;
    std::deque<Message> m_inbox;
};

class ForgedTransportTest : public ::testing::Test {
protected:
    ForgedTransportTest() {
        Files::CreateFolder(Folder());
        sandbox::Store store(Folder() / sandbox::kAccountsFile);
        store.SignIn(std::to_string(kMember), TestTicket(std::to_string(kMember)));
        store.LinkMember(std::to_string(kMember), kUser);
        sandbox::Account account;
        account.user.ID = kUser;
        account.user.NA = "アン";
        store.SaveAccount(account);
    }
    Files::Path Folder() const { return m_data.Path() / "sandbox"; }

    TemporaryFolder m_data;
    sandbox::RoomServer m_server{{.identify = sandbox::RoomAccounts(Folder())}};
};

// Of a player's: its next numbers written on datagrams of another's, unsealed or with a sealed message of the player's
// sent again, are heard by nobody, and the player's own messages under those numbers are answered as ever.
TEST_F(ForgedTransportTest, ForgedCommandsUnderAPlayersNextNumbersTakeNoneOfThem) {
    SealedPeer player(m_server.Address(), kMember);
    player.Send({.op = kEcho});
    ASSERT_TRUE(player.Expect(kEchoed));
    for (const Bytes& payload : {player.LastSent(), MessagePack::Encode(Message{.op = kEcho})}) {
        testing::internal::CaptureStderr();
        player.Forge(ReliableCommands(player.Peer(), payload, kForged));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        player.Send({.op = kEcho});
        EXPECT_TRUE(player.Expect(kEchoed, kCrossMilliseconds)) << "the player's own echo, under a forged number";
        player.Send({.op = kEcho});
        EXPECT_TRUE(player.Expect(kEchoed, kCrossMilliseconds));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("a datagram without its connection's seal: dropped"), std::string::npos) << log;
    }
}

// The network library's end of a room connection on the server's side, for a test of the client's link: it seals what
// it sends as a server that keeps accounts does.
class ServerEnd {
public:
    ServerEnd() {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        m_host = enet_host_create(&address, 1, 1, 0, 0);
        if (!m_host) throw std::runtime_error("no host for a server");
    }
    ~ServerEnd() { enet_host_destroy(m_host); }
    ServerEnd(const ServerEnd&) = delete;
    ServerEnd& operator=(const ServerEnd&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(m_host->address.port); }
    void Service() {
        ENetEvent event;
        while (enet_host_service(m_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) m_client = event.peer;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    bool HasClient() const { return m_client != nullptr; }
    void Seal(RoomSeal seal) { m_seal = std::move(seal); }
    void Send(std::string_view message) {
        m_lastSent = m_seal.Seal(message);
        enet_peer_send(m_client, 0,
                       enet_packet_create(m_lastSent.data(), m_lastSent.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }
    void Forge(const std::string& commands) { ::Forge(m_host, m_client, commands); }
    void Disconnect(uint32_t said) {
        enet_peer_disconnect_now(m_client, said);
        m_client = nullptr;
    }
    const ENetPeer* Client() const { return m_client; }
    const Bytes& LastSent() const { return m_lastSent; }

private:
    ENetHost* m_host = nullptr;
    ENetPeer* m_client = nullptr;
    RoomSeal m_seal;
    Bytes m_lastSent;
};

class ForgedToTheClientTest : public ::testing::Test {
protected:
    static constexpr std::string_view kChallengeText = "challenge";

    // A link sealed as a greeted client's, the server's welcome having come under the seal.
    void SetUp() override {
        ASSERT_TRUE(m_link.Open(m_server.Address()));
        ASSERT_TRUE(PumpUntil([this] { Pump(); }, [this] { return m_server.HasClient() && m_link.IsConnected(); }));
        const std::string hash = Crypto::Sha256Hex(TestTicket(std::to_string(kMember)));
        m_link.SealToCome(RoomSeal(hash, kChallengeText, kMember, RoomSeal::Side::Client));
        m_server.Seal(RoomSeal(hash, kChallengeText, kMember, RoomSeal::Side::Server));
        m_server.Send("welcome");
        ASSERT_TRUE(Arrives("welcome"));
        ASSERT_TRUE(m_link.IsSealed());
    }

    void Pump() {
        m_server.Service();
        m_link.Poll([this](RoomLink::EventKind kind, std::string_view data) {
            if (kind == RoomLink::EventKind::Received) m_arrived.emplace_back(data);
            if (kind == RoomLink::EventKind::Disconnected) m_goodbye = std::string(data);
        });
    }
    bool Arrives(std::string_view message) {
        return PumpUntil([this] { Pump(); }, [&] { return std::ranges::find(m_arrived, message) != m_arrived.end(); });
    }

    ServerEnd m_server;
    RoomLink m_link;
    std::deque<std::string> m_arrived;
    std::optional<std::string> m_goodbye;
};

TEST_F(ForgedToTheClientTest, ForgedCommandsUnderTheServersNextNumbersTakeNoneOfThem) {
    for (const std::string& payload : {m_server.LastSent(), std::string("unsealed")}) {
        m_server.Forge(ReliableCommands(m_server.Client(), payload, kForged));
        PumpUntil([this] { Pump(); }, [] { return false; }, 100);
        m_server.Send("after");
        EXPECT_TRUE(Arrives("after")) << "the server's own message, under a forged number";
        m_arrived.clear();
    }
    EXPECT_TRUE(m_link.IsConnected());
}

// A disconnect that the server did not send, its connection's address and session on it, leaves the link up; one
// that it sent, after which it answers nothing, ends it, with what it said.
TEST_F(ForgedToTheClientTest, AForgedDisconnectLeavesTheLinkUpAndTheServersOwnEndsIt) {
    m_server.Forge(DisconnectCommand(kClosingGoodbye));
    PumpUntil([this] { Pump(); }, [this] { return m_goodbye.has_value(); }, 1000);
    EXPECT_FALSE(m_goodbye) << "a forged disconnect ended the link";
    EXPECT_TRUE(m_link.IsConnected());
    m_server.Send("after");
    EXPECT_TRUE(Arrives("after"));

    m_server.Disconnect(kClosingGoodbye);
    ASSERT_TRUE(PumpUntil([this] { Pump(); }, [this] { return m_goodbye.has_value(); }));
    EXPECT_EQ(*m_goodbye, RoomLink::kClosed);
}

// Requests that the server turns away with a failure of their own kind, and a message beyond the largest, which the
// network library refuses before it is put together, are each one line of the server's log however often it comes.
TEST_F(ForgedTransportTest, EachRefusalIsALineOfTheLog) {
    SealedPeer player(m_server.Address(), kMember);
    Message create{.op = kJoinOrCreate, .name = "room"};
    create.room = Room{.name = "room", .max = 4, .ttl = 1000};
    player.Send(create);
    ASSERT_TRUE(player.Expect(kJoined));
    testing::internal::CaptureStderr();
    player.Send(create);
    EXPECT_EQ(player.Expect(kCreateFailed)->code, RoomErrorCode::kInvalidOperation);
    player.Send({.op = kJoin, .name = "room"});
    EXPECT_EQ(player.Expect(kJoinFailed)->code, RoomErrorCode::kInvalidOperation);
    player.SendBytes(Bytes(70 * 1024, 'x'));
    // The library sends the oversized message again and again, unacknowledged.
    player.Expect(kEchoed, 1500);
    const std::string log = testing::internal::GetCapturedStderr();
    const auto lines = [&](std::string_view said) {
        int count = 0;
        for (std::size_t at = log.find(said); at != std::string::npos; at = log.find(said, at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(lines("room server: refused request 4: already in a room"), 1) << log;
    EXPECT_EQ(lines("room server: refused request 5: already in a room"), 1) << log;
    EXPECT_EQ(lines("room server: an oversized message: dropped"), 1) << log;
}

}  // namespace
