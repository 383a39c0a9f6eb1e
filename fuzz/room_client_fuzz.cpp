// Any datagrams from the room server, as the room client takes them: a server of the fuzzer's own on loopback welcomes
// the client and then sends what the input holds, each datagram two bytes of length (least significant first) and its
// bytes. Whatever they say, the client applies or drops them, in frames that take no longer than they may.
#include <enet/enet.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/base/message_pack.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"
#include "engine/scene/frame.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kRounds = 4;

class FakeServer {
public:
    FakeServer() {
        enet_initialize();
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        m_host = enet_host_create(&address, 4, 1, 0, 0);
        if (!m_host) FuzzStop("no host for the server");
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_host->address.port); }
    bool HasClient() const { return m_client != nullptr; }

    void Send(std::string_view bytes) {
        if (m_client)
            enet_peer_send(m_client, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    void Send(const RoomWire::Message& message) { Send(MessagePack::Encode(message)); }

    // Takes what the client sent, answering its greeting, its lobby and its echoes; a connection is challenged first.
    void Serve(int milliseconds) {
        ENetEvent event;
        while (enet_host_service(m_host, &event, milliseconds) > 0) {
            milliseconds = 0;
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                m_client = event.peer;
                Send({.op = RoomWire::kChallenge, .data = "challenge"});
            }
            if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == m_client) m_client = nullptr;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const std::string_view data(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
            RoomWire::Message message;
            try {
                message = MessagePack::Decode<RoomWire::Message>(data);
            } catch (const MessagePack::DecodeError&) {
                FuzzStop("the client sent a message that does not decode");
            }
            enet_packet_destroy(event.packet);
            if (message.op == RoomWire::kHello) Send({.op = RoomWire::kWelcome});
            if (message.op == RoomWire::kJoinLobby) Send({.op = RoomWire::kLobbyJoined});
            if (message.op == RoomWire::kEcho) Send({.op = RoomWire::kEchoed});
        }
        enet_host_flush(m_host);
    }

private:
    ENetHost* m_host = nullptr;
    ENetPeer* m_client = nullptr;
};

FakeServer& Server() {
    static FakeServer server;
    return server;
}

// Connected and welcomed, as a client in the field is before its room's messages come.
void Connect(FuzzInput& input) {
    FakeServer& server = Server();
    if (server.HasClient() && RoomClient::IsConnectedAndReady()) return;
    RoomClient::Disconnect();
    RoomClient::SetAddress(server.Address());
    RoomClient::Connect("20400");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(server.HasClient() && RoomClient::IsConnectedAndReady())) {
        if (std::chrono::steady_clock::now() > deadline) FuzzStop("the client did not connect");
        server.Serve(1);
        input.Step();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    static const bool unlocked = (Frame::SetLockstep(false), true);
    (void)unlocked;
    Connect(input);
    FakeServer& server = Server();
    for (const std::string_view datagram : input.Datagrams()) server.Send(datagram);
    server.Serve(0);
    for (int round = 0; round < kRounds; ++round) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        input.Step();
        server.Serve(0);
    }
    return 0;
}
