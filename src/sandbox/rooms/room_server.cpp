#include "sandbox/rooms/room_server.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/base/crypto.h"
#include "engine/base/log.h"
#include "engine/base/message_pack.h"
#include "engine/base/type_info.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_wire.h"

namespace sandbox {

namespace {

using Clock = std::chrono::steady_clock;
using namespace RoomWire;

// Far more connections than the players of one machine make. Each turn of the loop walks every slot: with 4,000 an
// idle server took 1.5% of a core, and a busy one walked them at every packet.
constexpr int kMaxPeers = 256;
// How long the loop waits for a packet, which wakes it at once. Waking every millisecond kept an idle server at a
// twentieth of a core.
constexpr enet_uint32 kWaitMilliseconds = 10;
constexpr enet_uint32 kTimeoutMinimum = 2000;
constexpr enet_uint32 kTimeoutMaximum = 4000;
constexpr int kMaxTtlMilliseconds = 5 * 60 * 1000;
constexpr std::size_t kMaxNameBytes = 128;
constexpr std::size_t kMaxPathBytes = 256;
constexpr int kMaxProperties = 128;
constexpr int kMaxObjectsPerRoom = 64;

struct Member {
    int actor = 0;
    std::string nick;
    ValueMap properties;
    ENetPeer* peer = nullptr;  // null while inactive
    Clock::time_point inactiveSince;
    int64_t secret = 0;
};

struct ServerRoom {
    Room settings;  // name, flags, maximum, time-to-live, properties, lobby keys
    std::vector<Member> members;
    int nextActor = 1;
    int master = 0;
    std::vector<Object> objects;

    Member* Find(int actor) {
        for (Member& member : members)
            if (member.actor == actor) return &member;
        return nullptr;
    }
    bool IsActive(int actor) {
        const Member* member = Find(actor);
        return member && member->peer;
    }
};

struct Peer {
    bool greeted = false;
    bool inLobby = false;
    std::string nick;
    std::string room;  // empty outside a room
    int actor = 0;
};

int64_t NewSecret() {
    int64_t secret = 0;
    const std::string bytes = Crypto::RandomBytes(sizeof secret);
    std::memcpy(&secret, bytes.data(), sizeof secret);
    return secret;
}

bool IsPlainText(std::string_view text, std::size_t most) {
    return !text.empty() && text.size() <= most;
}

}  // namespace

class RoomServer::Loop {
public:
    explicit Loop(int port, bool withholdRoomLists, int playerTtl)
        : m_withholdRoomLists(withholdRoomLists), m_playerTtl(std::clamp(playerTtl, 0, kMaxTtlMilliseconds)) {
        if (enet_initialize() != 0) throw std::runtime_error("cannot start the network library");
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        m_host = enet_host_create(&address, kMaxPeers, 1, 0, 0);
        if (!m_host) throw std::runtime_error(fmt::format("cannot listen on port {} for rooms", port));
        m_port = m_host->address.port;
        m_thread = std::thread([this] { Run(); });
    }

    ~Loop() {
        m_stop = true;
        m_thread.join();
        enet_host_destroy(m_host);
    }

    int Port() const { return m_port; }

    Counts GetCounts() {
        std::lock_guard lock(m_countsMutex);
        return m_counts;
    }

private:
    void Run() {
        while (!m_stop) {
            ENetEvent event;
            int served = enet_host_service(m_host, &event, kWaitMilliseconds);
            while (served > 0) {
                Serve(event);
                served = enet_host_check_events(m_host, &event);
            }
            EndTimeToLives();
            if (m_lobbyChanged) SendRoomLists();
            enet_host_flush(m_host);
            PublishCounts();
        }
    }

    void PublishCounts() {
        std::lock_guard lock(m_countsMutex);
        m_local.rooms = static_cast<int>(m_rooms.size());
        m_local.peers = static_cast<int>(m_peers.size());
        m_counts = m_local;
    }

    void Serve(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                enet_peer_timeout(event.peer, 0, kTimeoutMinimum, kTimeoutMaximum);
                m_peers[event.peer] = Peer{};
                return;
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::string_view data(reinterpret_cast<const char*>(event.packet->data),
                                            event.packet->dataLength);
                Receive(event.peer, data);
                enet_packet_destroy(event.packet);
                return;
            }
            case ENET_EVENT_TYPE_DISCONNECT: Dropped(event.peer); return;
            case ENET_EVENT_TYPE_NONE: return;
        }
    }

    void Drop(std::string_view why) {
        ++m_local.dropped;
        Log::Problem(fmt::format("room server: {}: dropped", why));
    }

    void Receive(ENetPeer* from, std::string_view data) {
        ++m_local.received;
        const auto peer = m_peers.find(from);
        if (peer == m_peers.end()) return;
        if (data.size() > kMaxMessageBytes) return Drop("an oversized message");
        Message message;
        try {
            message = MessagePack::Decode<Message>(data);
        } catch (const MessagePack::DecodeError&) {
            return Drop("a damaged message");
        }
        Peer& sender = peer->second;
        if (message.op == kEcho) {
            // After everything that the peer's earlier requests caused, the lobby's lists too.
            if (m_lobbyChanged) SendRoomLists();
            return SendTo(from, {.op = kEchoed});
        }
        if (!sender.greeted && message.op != kHello) return Refuse(from, message, "greet first");
        switch (message.op) {
            case kHello: return Hello(from, sender, message);
            case kJoinLobby:
                sender.inLobby = true;
                SendTo(from, {.op = kLobbyJoined});
                if (!m_withholdRoomLists) SendTo(from, RoomList());
                return;
            case kLeaveLobby:
                sender.inLobby = false;
                SendTo(from, {.op = kLobbyLeft});
                return;
            case kJoinOrCreate: return JoinOrCreate(from, sender, message);
            case kJoin: return Join(from, sender, message);
            case kRejoin: return Rejoin(from, sender, message);
            case kLeave: return Leave(from, sender);
            default: break;
        }
        ServerRoom* room = RoomOf(sender);
        if (!room) return Refuse(from, message, "not in a room");
        switch (message.op) {
            case kSetRoomProperties: return SetRoomProperties(from, sender, *room, message);
            case kSetPlayerProperties: return SetPlayerProperties(from, sender, *room, message);
            case kSetMaster: return SetMaster(from, *room, message);
            case kCreateObject: return CreateObject(from, sender, *room, message);
            case kDestroyObject: return DestroyObject(from, sender, *room, message);
            case kCall: return Relay(from, sender, *room, message);
            default: return Drop(fmt::format("an unknown request {}", message.op));
        }
    }

    void Refuse(ENetPeer* to, const Message& request, std::string why) {
        ++m_local.refused;
        Log::Problem(fmt::format("room server: refused request {}: {}", request.op, why));
        SendTo(to, {.op = kRefused, .code = RoomErrorCode::kOperationNotAllowed, .text = std::move(why)});
    }

    // Sending.

    void SendTo(ENetPeer* to, const Message& message) {
        if (!to) return;
        const Bytes bytes = MessagePack::Encode(message);
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(to, 0, packet) != 0) enet_packet_destroy(packet);
    }

    // To the active members of a room, but `except`.
    void SendToRoom(ServerRoom& room, const Message& message, int except = 0) {
        const Bytes bytes = MessagePack::Encode(message);
        for (Member& member : room.members) {
            if (!member.peer || member.actor == except) continue;
            ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
            if (enet_peer_send(member.peer, 0, packet) != 0) enet_packet_destroy(packet);
        }
    }

    // Lobby.

    Message RoomList() {
        Message list{.op = kRoomList};
        for (auto& [name, room] : m_rooms) {
            if (!room.settings.visible) continue;
            Room entry{.name = name,
                       .open = room.settings.open,
                       .visible = true,
                       .count = static_cast<int>(room.members.size()),
                       .max = room.settings.max};
            for (const std::string& key : room.settings.lobbyKeys)
                if (const Value* value = room.settings.properties.Find(key)) entry.properties[key] = *value;
            list.rooms.Add(std::move(entry));
        }
        return list;
    }

    void SendRoomLists() {
        m_lobbyChanged = false;
        if (m_withholdRoomLists) return;
        bool anyone = false;
        for (const auto& [peer, state] : m_peers) anyone = anyone || (state.inLobby && state.room.empty());
        if (!anyone) return;
        const Message list = RoomList();
        for (const auto& [peer, state] : m_peers)
            if (state.inLobby && state.room.empty()) SendTo(peer, list);
    }

    // Rooms.

    ServerRoom* RoomOf(const Peer& peer) {
        if (peer.room.empty()) return nullptr;
        const auto found = m_rooms.find(peer.room);
        if (found == m_rooms.end()) return nullptr;
        Member* member = found->second.Find(peer.actor);
        return member && member->peer ? &found->second : nullptr;
    }

    void Hello(ENetPeer* from, Peer& sender, const Message& message) {
        if (sender.greeted) return Refuse(from, message, "greeted twice");
        if (message.name.size() > kMaxNameBytes) return Refuse(from, message, "a nick name that is too long");
        sender.greeted = true;
        sender.nick = message.name;
        SendTo(from, {.op = kWelcome});
    }

    void JoinOrCreate(ENetPeer* from, Peer& sender, const Message& message) {
        const std::string& name = message.name;
        if (!sender.room.empty() || !IsPlainText(name, kMaxNameBytes) ||
            message.room.properties.Count() > kMaxProperties) {
            return SendTo(from, {.op = kCreateFailed, .code = RoomErrorCode::kInvalidOperation, .text = "refused"});
        }
        if (m_rooms.contains(name)) return Join(from, sender, message);
        ServerRoom& room = m_rooms[name];
        room.settings = message.room;
        room.settings.name = name;
        room.settings.max = std::clamp(room.settings.max, 0, kMaxPlayersPerRoom);
        room.settings.ttl = m_playerTtl > 0 ? m_playerTtl : std::clamp(room.settings.ttl, 0, kMaxTtlMilliseconds);
        Enter(from, sender, room, true);
    }

    void Join(ENetPeer* from, Peer& sender, const Message& message) {
        const auto found = m_rooms.find(message.name);
        auto fail = [&](int code, const char* text) { SendTo(from, {.op = kJoinFailed, .code = code, .text = text}); };
        if (!sender.room.empty()) return fail(RoomErrorCode::kInvalidOperation, "already in a room");
        if (found == m_rooms.end()) return fail(RoomErrorCode::kGameDoesNotExist, "Game does not exist");
        ServerRoom& room = found->second;
        if (Reclaim(from, sender, room, message)) return;
        if (!room.settings.open) return fail(RoomErrorCode::kGameClosed, "Game closed");
        const int limit = room.settings.max > 0 ? room.settings.max : kMaxPlayersPerRoom;
        if (static_cast<int>(room.members.size()) >= limit || room.nextActor > kMaxPlayersPerRoom)
            return fail(RoomErrorCode::kGameFull, "Game full");
        Enter(from, sender, room, false);
    }

    void Enter(ENetPeer* from, Peer& sender, ServerRoom& room, bool created) {
        Member member{.actor = room.nextActor++, .nick = sender.nick, .peer = from, .secret = NewSecret()};
        if (room.master == 0) room.master = member.actor;
        sender.room = room.settings.name;
        sender.actor = member.actor;
        sender.inLobby = false;
        room.members.push_back(member);
        Message entered{.op = kPlayerEntered};
        entered.players.Add(Player{.actor = member.actor, .nick = member.nick});
        SendToRoom(room, entered, member.actor);
        SendTo(from, Welcome(room, member, created));
        m_lobbyChanged = true;
    }

    Message Welcome(ServerRoom& room, const Member& member, bool created) {
        Message joined{.op = kJoined,
                       .actor = member.actor,
                       .flag = created,
                       .secret = member.secret,
                       .master = room.master,
                       .room = room.settings};
        joined.room.count = static_cast<int>(room.members.size());
        for (const Member& other : room.members)
            joined.players.Add(Player{
                .actor = other.actor, .nick = other.nick, .inactive = !other.peer, .properties = other.properties});
        for (const Object& object : room.objects) joined.objects.Add(object);
        return joined;
    }

    // A player who comes back, also from a new process, with the actor number and secret of its entry takes its old
    // place while the room still holds it, even before its old connection is noticed as gone.
    bool Reclaim(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        Member* member = message.actor > 0 && message.secret != 0 ? room.Find(message.actor) : nullptr;
        if (!member || member->secret != message.secret) return false;
        if (ENetPeer* old = member->peer; old && old != from) {
            m_peers.erase(old);
            enet_peer_disconnect_now(old, 0);
        }
        member->peer = from;
        sender.room = room.settings.name;
        sender.actor = member->actor;
        sender.inLobby = false;
        SendToRoom(room, {.op = kPlayerActive, .actor = member->actor, .flag = true}, member->actor);
        SendTo(from, Welcome(room, *member, false));
        m_lobbyChanged = true;
        return true;
    }

    void Rejoin(ENetPeer* from, Peer& sender, const Message& message) {
        const auto found = m_rooms.find(message.name);
        Member* member = found == m_rooms.end() ? nullptr : found->second.Find(message.actor);
        if (!sender.room.empty() || !member || member->peer || member->secret != message.secret) {
            SendTo(from, {.op = kJoinFailed,
                          .code = RoomErrorCode::kJoinFailedWithRejoinerNotFound,
                          .text = "Rejoin failed: no such inactive player"});
            return;
        }
        ServerRoom& room = found->second;
        member->peer = from;
        sender.room = room.settings.name;
        sender.actor = member->actor;
        sender.nick = member->nick;
        SendToRoom(room, {.op = kPlayerActive, .actor = member->actor, .flag = true}, member->actor);
        SendTo(from, Welcome(room, *member, false));
    }

    void Leave(ENetPeer* from, Peer& sender) {
        ServerRoom* room = RoomOf(sender);
        if (!room) return SendTo(from, {.op = kLeft});
        const int actor = sender.actor;
        sender.room.clear();
        sender.actor = 0;
        SendTo(from, {.op = kLeft});
        RemoveMember(*room, actor);
    }

    // A real leave or the end of a time-to-live.
    void RemoveMember(ServerRoom& room, int actor) {
        std::erase_if(room.members, [&](const Member& member) { return member.actor == actor; });
        SendToRoom(room, {.op = kPlayerLeft, .actor = actor});
        if (room.master == actor) ChooseMaster(room);
        m_lobbyChanged = true;
        if (room.members.empty()) m_rooms.erase(std::string(room.settings.name));
    }

    void ChooseMaster(ServerRoom& room) {
        int next = 0;
        for (const Member& member : room.members)
            if (member.peer && (next == 0 || member.actor < next)) next = member.actor;
        if (next == 0 && !room.members.empty()) next = room.members.front().actor;
        room.master = next;
        if (next != 0) SendToRoom(room, {.op = kMasterSwitched, .actor = next});
    }

    void Dropped(ENetPeer* gone) {
        const auto peer = m_peers.find(gone);
        if (peer == m_peers.end()) return;
        const Peer state = peer->second;
        m_peers.erase(peer);
        const auto found = m_rooms.find(state.room);
        if (found == m_rooms.end()) return;
        ServerRoom& room = found->second;
        Member* member = room.Find(state.actor);
        if (!member || member->peer != gone) return;
        member->peer = nullptr;
        member->inactiveSince = Clock::now();
        if (room.settings.ttl == 0) return RemoveMember(room, state.actor);
        SendToRoom(room, {.op = kPlayerActive, .actor = state.actor, .flag = false});
    }

    void EndTimeToLives() {
        const Clock::time_point now = Clock::now();
        if (now < m_nextTtlCheck) return;
        m_nextTtlCheck = now + std::chrono::milliseconds(10);
        std::vector<std::pair<std::string, int>> ended;
        for (auto& [name, room] : m_rooms)
            for (const Member& member : room.members)
                if (!member.peer && now - member.inactiveSince >= std::chrono::milliseconds(room.settings.ttl))
                    ended.emplace_back(name, member.actor);
        for (const auto& [name, actor] : ended)
            if (const auto found = m_rooms.find(name); found != m_rooms.end()) RemoveMember(found->second, actor);
    }

    // What only some may do.

    void SetRoomProperties(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        if (room.master != sender.actor) return Refuse(from, message, "only the master writes the room's properties");
        ValueMap& properties = room.settings.properties;
        for (const auto& [key, value] : message.properties) {
            if (!IsPlainText(key, kMaxNameBytes)) return Refuse(from, message, "a bad property key");
            if (!value.IsNull() && !properties.Contains(key) && properties.Count() >= kMaxProperties)
                return Refuse(from, message, "too many properties");
        }
        for (const auto& [key, value] : message.properties) {
            if (value.IsNull())
                properties.Remove(key);
            else
                properties[key] = value;
        }
        SendToRoom(room, {.op = kRoomProperties, .actor = sender.actor, .properties = message.properties},
                   sender.actor);
        m_lobbyChanged = true;
    }

    void SetPlayerProperties(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        Member* member = room.Find(sender.actor);
        if (message.actor != sender.actor || !member)
            return Refuse(from, message, "a player writes only its own properties");
        if (member->properties.Count() + message.properties.Count() > kMaxProperties)
            return Refuse(from, message, "too many properties");
        for (const auto& [key, value] : message.properties) {
            if (value.IsNull())
                member->properties.Remove(key);
            else
                member->properties[key] = value;
        }
        SendToRoom(room, {.op = kPlayerProperties, .actor = sender.actor, .properties = message.properties},
                   sender.actor);
    }

    void SetMaster(ENetPeer* from, ServerRoom& room, const Message& message) {
        if (!room.IsActive(message.actor)) return Refuse(from, message, "no such active player");
        if (room.master == message.actor) return;
        room.master = message.actor;
        SendToRoom(room, {.op = kMasterSwitched, .actor = message.actor});
    }

    void CreateObject(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        if (room.master != sender.actor) return Refuse(from, message, "only the master makes room objects");
        if (message.objects.Count() != 1) return Refuse(from, message, "one object at a time");
        const Object& object = message.objects[0];
        const bool ownBlock = object.view / kViewBlock == sender.actor && object.view % kViewBlock != 0;
        const bool taken = std::ranges::any_of(room.objects, [&](const Object& o) { return o.view == object.view; });
        if (!ownBlock || taken || !IsPlainText(object.path, kMaxPathBytes) ||
            static_cast<int>(room.objects.size()) >= kMaxObjectsPerRoom)
            return Refuse(from, message, "a bad room object");
        room.objects.push_back(object);
        Message created{.op = kObjectCreated};
        created.objects.Add(object);
        SendToRoom(room, created, sender.actor);
    }

    void DestroyObject(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        if (room.master != sender.actor) return Refuse(from, message, "only the master destroys room objects");
        if (std::erase_if(room.objects, [&](const Object& o) { return o.view == message.view; }) == 0) return;
        SendToRoom(room, {.op = kObjectDestroyed, .view = message.view}, sender.actor);
    }

    void Relay(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        if (!IsPlainText(message.name, kMaxNameBytes)) return Drop("a call without a proper name");
        if (std::ranges::none_of(room.objects, [&](const Object& o) { return o.view == message.view; }))
            return Drop("a call to an object that the room does not have");
        // The sender is the one this connection belongs to, whatever the request says.
        const Message call{.op = kCallArrived,
                           .actor = sender.actor,
                           .view = message.view,
                           .name = message.name,
                           .data = message.data};
        ++m_local.relayed;
        switch (static_cast<RoomTarget>(message.target)) {
            case RoomTarget::AllViaServer: return SendToRoom(room, call);
            case RoomTarget::All:
            case RoomTarget::Others: return SendToRoom(room, call, sender.actor);
            case RoomTarget::MasterClient:
                if (Member* master = room.Find(room.master)) SendTo(master->peer, call);
                return;
            case RoomTarget::Player:
                if (Member* target = room.Find(message.actor)) SendTo(target->peer, call);
                return;
        }
        Drop("a call to an unknown target");
    }

    ENetHost* m_host = nullptr;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
    std::map<ENetPeer*, Peer> m_peers;
    std::map<std::string, ServerRoom> m_rooms;
    bool m_lobbyChanged = false;
    const bool m_withholdRoomLists;
    const int m_playerTtl;
    Clock::time_point m_nextTtlCheck;
    Counts m_local;
    std::mutex m_countsMutex;
    Counts m_counts;
};

RoomServer::RoomServer(Options options)
    : m_loop(std::make_unique<Loop>(options.port, options.withholdRoomLists, options.playerTtlMilliseconds)) {}

RoomServer::~RoomServer() = default;

std::string RoomServer::Address() const {
    return fmt::format("127.0.0.1:{}", m_loop->Port());
}

RoomServer::Counts RoomServer::GetCounts() const {
    return m_loop->GetCounts();
}

}  // namespace sandbox
