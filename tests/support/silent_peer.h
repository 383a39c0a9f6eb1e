// SilentPeer: a member of the room server that comes in through the network library alone, into a room or the lobby,
// and from then on takes nothing it is sent, nor acknowledges it: a peer that stops reading.
#pragma once

#include <enet/enet.h>

#include <stdexcept>
#include <string>

#include "engine/base/message_pack.h"
#include "engine/rooms/room_wire.h"
#include "support/room_greeting.h"

class SilentPeer {
public:
    // `room` empty: the lobby. Throws std::runtime_error when it does not get in.
    SilentPeer(const std::string& server, const std::string& room, const char* from = "127.0.0.1") {
        enet_initialize();
        ENetAddress address{}, own{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        enet_address_set_host_ip(&own, from);
        m_host = enet_host_create(&own, 1, 1, 0, 0);
        if (!m_host) throw std::runtime_error("no host for a silent peer");
        ENetPeer* peer = enet_host_connect(m_host, &address, 1, 0);
        bool connected = false;
        ENetEvent event;
        for (int tries = 0; tries < 3000 && !connected; ++tries)
            connected = enet_host_service(m_host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
        if (!connected) throw std::runtime_error("a silent peer did not connect");
        const RoomWire::Message hello = RoomGreeting("Silent");
        const RoomWire::Message enter = room.empty() ? RoomWire::Message{.op = RoomWire::kJoinLobby}
                                                     : RoomWire::Message{.op = RoomWire::kJoin, .name = room};
        for (const RoomWire::Message* message : {&hello, &enter}) {
            const Bytes bytes = MessagePack::Encode(*message);
            enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        }
        const int awaited = room.empty() ? RoomWire::kLobbyJoined : RoomWire::kJoined;
        for (int tries = 0; tries < 3000 && !m_in; ++tries) {
            if (enet_host_service(m_host, &event, 10) <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) break;
            if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
            const auto message = MessagePack::Decode<RoomWire::Message>(
                std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength));
            if (message.op == awaited) {
                m_in = true;
                actor = message.actor;
            }
            enet_packet_destroy(event.packet);
        }
        if (!m_in) throw std::runtime_error("a silent peer did not get in");
    }
    ~SilentPeer() { enet_host_destroy(m_host); }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    int actor = 0;  // in a room

private:
    ENetHost* m_host = nullptr;
    bool m_in = false;
};
