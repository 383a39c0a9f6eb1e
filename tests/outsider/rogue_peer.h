// A peer of the room service that is written from the wire alone and obeys none of its rules unless asked: it sends
// what it likes, from the loopback address it is given, and reads only when told to.
#pragma once

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/base/crypto.h"
#include "engine/base/message_pack.h"
#include "engine/rooms/room_wire.h"
#include "game/core/util/game_define.h"
#include "support/login_ticket.h"
#include "support/room_greeting.h"

namespace outsider {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline ENetAddress ParseAddress(const std::string& hostPort) {
    ENetAddress address{};
    const auto colon = hostPort.rfind(':');
    enet_address_set_host_ip(&address, hostPort.substr(0, colon).c_str());
    address.port = static_cast<enet_uint16>(std::stoi(hostPort.substr(colon + 1)));
    return address;
}

class RoguePeer {
public:
    explicit RoguePeer(const std::string& server, const std::string& from = "127.0.0.1")
        : server_(ParseAddress(server)) {
        ENetAddress local{};
        enet_address_set_host_ip(&local, from.c_str());
        local.port = 0;
        host_ = enet_host_create(&local, 1, 1, 0, 0);
    }
    ~RoguePeer() {
        if (host_) enet_host_destroy(host_);
    }
    RoguePeer(const RoguePeer&) = delete;
    RoguePeer& operator=(const RoguePeer&) = delete;

    bool Valid() const { return host_ != nullptr; }

    // Sends the connection request and, unless `wait` is zero, services until the handshake ends.
    bool Connect(milliseconds wait = milliseconds(2000)) {
        if (!host_) return false;
        peer_ = enet_host_connect(host_, &server_, 1, 0);
        if (!peer_) return false;
        if (wait.count() == 0) {
            enet_host_flush(host_);
            return false;
        }
        const auto until = Clock::now() + wait;
        while (!connected_ && !gone_ && Clock::now() < until) Pump(milliseconds(10));
        return connected_;
    }

    void SendBytes(const std::string& bytes, enet_uint32 flags = ENET_PACKET_FLAG_RELIABLE) {
        if (!peer_) return;
        const Bytes sealed = seal_.Seal(bytes);
        enet_peer_send(peer_, 0, enet_packet_create(sealed.data(), sealed.size(), flags));
        enet_host_flush(host_);
    }
    void Send(const RoomWire::Message& message) { SendBytes(MessagePack::Encode(message)); }
    void Send(int op) {
        RoomWire::Message message;
        message.op = op;
        Send(message);
    }

    // Services the connection for `time` at most, keeping what arrives.
    void Pump(milliseconds time = milliseconds(0)) {
        if (!host_) return;
        ENetEvent event;
        const auto until = Clock::now() + time;
        do {
            const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
            const int got =
                enet_host_service(host_, &event, static_cast<enet_uint32>(left > 0 ? std::min<long>(left, 5) : 0));
            if (got <= 0) continue;
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                gone_ = true;
                goodbye_ = event.data;
                peer_ = nullptr;
            }
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                received_bytes_ += event.packet->dataLength;
                const std::optional<std::string_view> opened = seal_.Open(
                    std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength));
                try {
                    if (opened) {
                        inbox_.push_back(MessagePack::Decode<RoomWire::Message>(*opened));
                        if (inbox_.back().op == RoomWire::kWelcome || inbox_.back().op == RoomWire::kRefused)
                            seal_.Answered();
                    } else {
                        ++undecodable_;  // not under the connection's seal
                    }
                } catch (const MessagePack::DecodeError&) {
                    ++undecodable_;
                }
                enet_packet_destroy(event.packet);
            }
        } while (Clock::now() < until);
    }

    // The first kept or arriving message of `op`, taken out of the inbox.
    std::optional<RoomWire::Message> WaitFor(int op, milliseconds wait = milliseconds(3000)) {
        const auto until = Clock::now() + wait;
        for (;;) {
            for (auto it = inbox_.begin(); it != inbox_.end(); ++it) {
                if (it->op != op) continue;
                RoomWire::Message found = std::move(*it);
                inbox_.erase(it);
                return found;
            }
            if (Clock::now() >= until || gone_) return std::nullopt;
            Pump(milliseconds(5));
        }
    }

    // With the member's own ticket, its answer to the connection's challenge; a `proof` given goes as it is.
    bool Greet(int64_t member, const std::string& nick, std::string proof = {}, std::string version = {}) {
        if (challenge_.empty())
            if (const auto challenge = WaitFor(RoomWire::kChallenge)) challenge_ = challenge->data;
        RoomWire::Message hello;
        hello.op = RoomWire::kHello;
        hello.name = nick;
        hello.text = version.empty() ? std::to_string(GameDefine::ciVESION) : version;
        hello.secret = member;
        hello.data = proof.empty() ? RoomWire::GreetingAnswer(Crypto::Sha256Hex(TestTicket(std::to_string(member))),
                                                              challenge_, member)
                                   : proof;
        Send(hello);
        seal_.Greeted(member, challenge_);
        return WaitFor(RoomWire::kWelcome).has_value();
    }

    std::optional<RoomWire::Message> JoinOrCreate(const std::string& room, bool onlyCreate = false, int max = 4) {
        RoomWire::Message message;
        message.op = RoomWire::kJoinOrCreate;
        message.name = room;
        message.flag = onlyCreate;
        message.room.name = room;
        message.room.max = max;
        Send(message);
        const auto until = Clock::now() + milliseconds(3000);
        while (Clock::now() < until && !gone_) {
            if (auto joined = WaitFor(RoomWire::kJoined, milliseconds(20))) return joined;
            if (WaitFor(RoomWire::kJoinFailed, milliseconds(0)) || WaitFor(RoomWire::kCreateFailed, milliseconds(0)))
                return std::nullopt;
        }
        return std::nullopt;
    }

    // The round trip of an echo, or nothing within `wait`.
    std::optional<milliseconds> Echo(milliseconds wait = milliseconds(3000)) {
        const auto start = Clock::now();
        Send(RoomWire::kEcho);
        if (!WaitFor(RoomWire::kEchoed, wait)) return std::nullopt;
        return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    }

    // Drops the connection without a word, as a crashed process does.
    void Vanish() {
        if (peer_) enet_peer_reset(peer_);
        peer_ = nullptr;
    }
    void Disconnect() {
        if (peer_) enet_peer_disconnect(peer_, 0);
        Pump(milliseconds(50));
    }

    bool Connected() const { return connected_ && !gone_; }
    bool Gone() const { return gone_; }
    uint32_t Goodbye() const { return goodbye_; }
    std::deque<RoomWire::Message>& Inbox() { return inbox_; }
    std::size_t ReceivedBytes() const { return received_bytes_; }
    int Undecodable() const { return undecodable_; }
    ENetHost* Host() { return host_; }
    ENetPeer* Peer() { return peer_; }

private:
    ENetAddress server_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool gone_ = false;
    uint32_t goodbye_ = 0;
    std::deque<RoomWire::Message> inbox_;
    std::string challenge_;  // what the server asked this connection's greeting to answer
    TestSeal seal_;          // where the server keeps accounts
    std::size_t received_bytes_ = 0;
    int undecodable_ = 0;
};

}  // namespace outsider
