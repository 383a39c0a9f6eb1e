#include "sandbox/rooms/room_server.h"

#include <enet/enet.h>
#include <fmt/format.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/crypto.h"
#include "engine/base/encoding.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/message_pack.h"
#include "engine/base/type_info.h"
#include "engine/rooms/room_client.h"
#include "engine/rooms/room_transport.h"
#include "engine/rooms/room_wire.h"
#include "sandbox/platform_ticket.h"

namespace sandbox {

namespace {

using Clock = std::chrono::steady_clock;
using namespace RoomWire;

// Each turn of the loop walks every connection slot: with 4,000 an idle server took 1.5% of a core, and a busy one
// walked them at every packet. So there are as many as the promised rooms need, with as many again for lobbies.
constexpr int kMostPeers = 4000;
// What one connection may have waiting in the host, fragments of a message being put together included.
constexpr std::size_t kWaitingBytesPerPeer = 4 * kMaxMessageBytes;
// What one connection may send: a burst of this many bytes, and this many a second after it. Players send a few hundred
// bytes a second; one who sends the largest messages as fast as the network takes them would fill every other
// player's share at once and have them all cut.
constexpr double kMostBurstBytes = 16.0 * kMaxMessageBytes;
constexpr double kMostBytesPerSecond = 4.0 * kMaxMessageBytes;
// How long the loop waits for a packet, which wakes it at once. Waking every millisecond kept an idle server at a
// twentieth of a core.
constexpr enet_uint32 kWaitMilliseconds = 10;
// Room for the datagrams that come while the loop serves a turn: what comes beyond it the system drops unread, a
// newcomer's request and a player's messages among them. The system gives at most its own limit.
constexpr int kReceiveBufferBytes = 4 << 20;
// Later than a client gives up on the server (within four seconds), so that after a short loss of packets the client
// notices first and comes back into the place that the server still holds for it, and nobody is told of a drop. And as
// long as a client lets its own game's frame take before it counts it as hung: a whole process that a loaded machine
// or a disk wait stalls for some seconds answers nothing, and finds its place held once it runs again, where at eight
// seconds a stall of ten lost the room (its time-to-live is a second) and the player was asked how to go on.
constexpr enet_uint32 kTimeoutMinimum = 30000;
constexpr enet_uint32 kTimeoutMaximum = 36000;
constexpr int kMaxTtlMilliseconds = 5 * 60 * 1000;
// A connection being made answers the server's first reply within a round trip. One that has not in this time is let
// go: else the network library holds its slot for half a minute, and anyone who sends requests to connect from ports
// that never answer, which needs no replies and so no address of its own, holds every slot and keeps all newcomers out.
constexpr auto kHandshakeTime = std::chrono::seconds(2);
// The time that a connection being made from an address that makes its whole share keeps its place before a newer
// request from there may take it: a round trip of a loaded machine.
constexpr auto kHandshakeRoundTrip = std::chrono::milliseconds(250);
// Requests to connect from addresses that no connection has come from lately. Such a request needs no reply, so one
// program can send it from any number of forged addresses, and every one that the network library takes costs a slot,
// a reply and its resends, and, on this machine, the error that comes back for the reply: taken as fast as they came,
// they held the loop so long that the socket dropped the players' own datagrams and they lost their connections, and
// each took the place of the one before before a newcomer could answer. So strangers' requests are taken only this
// often, and the rest are not read; an address that a connection came from is known for a while after, and its
// requests, such as those of a machine whose players are in, are taken as before, and keep their place.
constexpr double kMostStrangerConnectsAtOnce = 256;
constexpr double kStrangerConnectsPerSecond = 500;
constexpr auto kAddressKnownFor = std::chrono::minutes(10);
constexpr std::size_t kMostKnownAddresses = 4096;
// A player's client greets as soon as it is connected, within a round trip and a frame or two of a loaded machine.
constexpr auto kUngreetedTime = std::chrono::seconds(2);
constexpr auto kSweepEvery = std::chrono::milliseconds(10);
// Anyone can send the server a port-unreachable error that names a player's address, so the error alone drops nobody:
// the peer is pinged, and dropped only when it has acknowledged nothing this long after the error. A live client
// answers within a round trip and a frame, and its link's own thread answers once a frame has taken a quarter of a
// second. A dead one meanwhile stays in its room, where what is sent to it comes back as more such errors, each of
// which ends a turn's reading: at a second, a storm of connections that went that way held everyone's echoes up.
constexpr enet_uint32 kUnreachableAnswerMilliseconds = 300;
// A lobby member is sent the next page of its list, or what changed since, only while less than this waits for it:
// it takes the list page by page as fast as it reads, and what the server chose to send never piles up for it, far
// below the share past which a member is cut. A few pages on their way at once spare it a round trip for each.
constexpr std::size_t kLobbyWaitingBytes = 4 * kMaxMessageBytes;
// What changed in the lobby goes to a member at most this often, each room's latest entry once.
constexpr auto kLobbyChangesEvery = std::chrono::milliseconds(100);
// Each entry of a list is one element of its array, whose header grows with it.
constexpr std::size_t kListHeaderBytes = 5;
// What the lobby's pages and changes may put on the way in one turn of the loop, to all its members together, so that
// a turn stays short for every message read in it: 200 members who joined at once were each sent 500 rooms in one
// turn of 110 ms. The rest goes in the turns after, which come at once while some is due.
constexpr std::size_t kLobbyBytesPerTurn = 4 * kMaxMessageBytes;
// A room's property writes: a burst of this many, and this many a second after it. The game writes a few a minute.
// Each request that the server drops or refuses is a line of the log, up to these: a peer that sends them without end
// fills no log. Those held back are counted in the next line written.
constexpr double kMostLogLinesAtOnce = 20;
constexpr double kLogLinesPerSecond = 2;
constexpr double kMostRoomWriteBurst = 40;
constexpr double kMostRoomWritesPerSecond = 10;
// Connections of one player at once: the one it plays through, and a new one of a process started again before the
// server has noticed the old one gone. A greeting beyond them cuts the player's oldest.
constexpr int kConnectionsPerMember = 2;
// A master that lost its role to its silence takes it back once it has spoken again for this long: what it sent before
// it fell silent, which its heir has served since, comes in first, while it is not the master.
constexpr auto kMasterBackAfter = std::chrono::seconds(3);
// A player that came in once its master had said nothing for this long, two beats of the game's heartbeat, came while
// nobody served entries.
constexpr auto kNewcomerAfterSilence = std::chrono::seconds(2);
// The game's heartbeat checks once a second and its successor asks at the first check that has counted the whole
// silence, a beat or two later on a loaded machine: the server hands the role on by itself only once that ask has had
// its time, at this share of the silence past it, so that the player the game elects is the one that gets the role.
constexpr int kHeirAskFifths = 1;

// A spread of durations in microseconds, written by the loop and read by anyone: to the microsecond below a
// millisecond, to a tenth of one below a tenth of a second, and all longer ones in one last place.
class Spread {
public:
    void Add(int64_t micros) {
        const int64_t clamped = std::max<int64_t>(0, micros);
        m_buckets[Place(clamped)].fetch_add(1, std::memory_order_relaxed);
        int64_t most = m_most.load(std::memory_order_relaxed);
        while (clamped > most && !m_most.compare_exchange_weak(most, clamped, std::memory_order_relaxed)) {
        }
    }

    int64_t Count() const {
        int64_t count = 0;
        for (const auto& bucket : m_buckets) count += bucket.load(std::memory_order_relaxed);
        return count;
    }

    // The upper end of the place that holds that fraction of what was added; the longest for the last place.
    double Percentile(double fraction) const {
        const int64_t count = Count();
        if (count == 0) return 0;
        const auto wanted = static_cast<int64_t>(fraction * static_cast<double>(count - 1)) + 1;
        int64_t seen = 0;
        for (std::size_t place = 0; place < kPlaces; ++place) {
            seen += m_buckets[place].load(std::memory_order_relaxed);
            if (seen >= wanted) return place + 1 == kPlaces ? Most() : static_cast<double>(UpperEnd(place));
        }
        return Most();
    }

    double Most() const { return static_cast<double>(m_most.load(std::memory_order_relaxed)); }

private:
    static constexpr std::size_t kFine = 1000;
    static constexpr std::size_t kCoarse = 990;
    static constexpr std::size_t kPlaces = kFine + kCoarse + 1;

    static std::size_t Place(int64_t micros) {
        if (micros < static_cast<int64_t>(kFine)) return static_cast<std::size_t>(micros);
        return std::min(kFine + static_cast<std::size_t>(micros - kFine) / 100, kPlaces - 1);
    }
    static int64_t UpperEnd(std::size_t place) {
        if (place < kFine) return static_cast<int64_t>(place) + 1;
        return static_cast<int64_t>(kFine + (place - kFine + 1) * 100);
    }

    std::array<std::atomic<int64_t>, kPlaces> m_buckets{};
    std::atomic<int64_t> m_most = 0;
};

int64_t ThreadProcessorMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

struct Member {
    int actor = 0;
    int64_t player = 0;  // the member number of its login ticket
    std::string nick;
    int64_t user = kAccountsUnknown;  // the account that the ticket's member plays, as the accounts say
    std::string name;                 // the name its user enrolled with, as the accounts say
    ValueMap properties;
    ENetPeer* peer = nullptr;  // null while inactive
    Clock::time_point inactiveSince;
    Clock::time_point lastHeard;  // when it last sent something to the room
    Clock::time_point entered;    // when it came into the room, as a newcomer
    int64_t secret = 0;
    bool spoke = false;          // it has sent its room something since its entry
    bool silentTooLong = false;  // it did not play there, long after its entry
};

struct ServerRoom {
    Room settings;                // name, flags, maximum, time-to-live, properties, lobby keys
    std::vector<Member> members;  // in the order they came, the longest present first
    int nextActor = 1;
    std::deque<int> freed;  // numbers let go once all were given, the longest ago first
    int master = 0;
    // The place whose silence cost it the master role: it takes the role back once it speaks to the room again, and
    // when it goes the role goes on as from a master that left, so that whoever took it meanwhile holds it no longer
    // than it was needed. Else a player that keeps talking and does none of the master's work would keep it for good.
    int silencedMaster = 0;
    std::optional<Clock::time_point> silencedMasterBack;  // since when it speaks again
    std::vector<Object> objects;
    // The views of objects made by a master in for a silent one: they go once that one has its role back, or once
    // their maker leaves, so that one who held the role for a while leaves nothing behind for every later joiner.
    std::set<int> madeInStead;
    uint32_t maker = 0;  // the address that made it, whose share of rooms it takes
    // The maker, while it stays, and the keys it named its own: what names the room to others is its maker's.
    int makerActor = 0;
    std::set<std::string, std::less<>> makerKeys;
    // The beginnings of the keys that hold each player's place, and who gave each place that stands.
    std::set<std::string, std::less<>> seatKeys;
    std::map<std::string, int, std::less<>> seatGivenBy;
    // Members that left without having played, by member number: since when they have not played and when they
    // left, so that entering again does not start their silent time anew.
    struct Unplayed {
        Clock::time_point since;
        Clock::time_point left;
    };
    std::map<int64_t, Unplayed> unplayed;
    // The entry as the lobby has it, and its bytes; a room without an active player is not listed.
    bool listed = false;
    Bytes entryBytes;
    double writes = kMostRoomWriteBurst;  // property writes it may still take now
    Clock::time_point writesAllowed = Clock::now();

    Member* Find(int actor) {
        for (Member& member : members)
            if (member.actor == actor) return &member;
        return nullptr;
    }
    const Member* Find(int actor) const {
        const auto found = std::ranges::find(members, actor, &Member::actor);
        return found == members.end() ? nullptr : &*found;
    }
    bool IsActive(int actor) {
        const Member* member = Find(actor);
        return member && member->peer;
    }
    bool HoldsObjects(int actor) const {
        return std::ranges::any_of(objects, [&](const Object& object) { return object.view / kViewBlock == actor; });
    }
};

struct Peer {
    uint32_t host = 0;
    uint16_t port = 0;  // of the sender's socket, which holds all of one program's connections
    bool greeted = false;
    // Drawn as the connection is made: its greeting answers it with a keyed hash under the login ticket, so that what
    // anyone reads off the link greets no other connection.
    std::string challenge;
    // Made at the welcome from the challenge and the ticket, where the accounts know the ticket: from then on a
    // datagram without it is not the connection's, though it bear its address, port and session.
    RoomSeal seal;
    int64_t member = 0;  // the player its login ticket names
    Clock::time_point greetedAt;
    bool inLobby = false;
    std::string nick;
    int64_t user = kAccountsUnknown;
    std::string name;  // its user's, as the accounts say
    std::string room;  // empty outside a room
    int actor = 0;
    Clock::time_point idleSince;         // when it was last in no lobby and no room
    double allowance = kMostBurstBytes;  // what it may still send now
    Clock::time_point allowed;           // when the allowance was last topped up
    // A lobby member's list: while `listing`, the pages from `listFrom` on are still to go; after it, the rooms whose
    // entries changed since.
    bool listing = false;
    std::string listFrom;
    std::set<std::string, std::less<>> changed;
    Clock::time_point changesSent;
    // When the system last said that its port is closed, or a datagram from its address said that it goes, on the
    // network library's clock, until it is heard again.
    std::optional<enet_uint32> unreachableSince;
    bool heardSinceDoubt = false;  // a datagram of its own came from it since
    // The first number of the last message beyond the largest that it began, which is written once however often it
    // comes again.
    std::optional<uint16_t> oversizedAt;

    bool InLobby() const { return inLobby && room.empty(); }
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

// What properties cost against their budget: their keys and values as they travel.
std::size_t PropertyBytes(const ValueMap& properties) {
    std::size_t bytes = 0;
    for (const auto& [key, value] : properties)
        bytes += MessagePack::Encode(key).size() + MessagePack::Encode(value).size();
    return bytes;
}

bool KeysArePlain(const ValueMap& properties) {
    for (const auto& [key, value] : properties)
        if (!IsPlainText(key, kMaxNameBytes)) return false;
    return true;
}

}  // namespace

class RoomServer::Loop {
public:
    explicit Loop(const Options& options)
        : m_withholdRoomLists(options.withholdRoomLists),
          m_lostRequests(options.lostRequests.begin(), options.lostRequests.end()),
          m_playerTtl(std::clamp(options.playerTtlMilliseconds, 0, kMaxTtlMilliseconds)),
          m_masterSilence(std::chrono::milliseconds(std::max(0, options.masterSilenceMilliseconds))),
          m_idle(std::chrono::milliseconds(std::max(0, options.idleMilliseconds))),
          m_silentNewcomer(std::chrono::milliseconds(std::max(0, options.silentNewcomerMilliseconds))),
          m_peersPerAddress(std::max(1, options.peersPerAddress)),
          m_ungreetedPerAddress(std::max(1, options.ungreetedPerAddress)),
          m_roomsPerAddress(std::max(1, options.roomsPerAddress)),
          m_mostRooms(std::max(1, options.mostRooms)),
          m_queuedPerPeer(options.queuedBytesPerPeer),
          m_queuedPerAddress(options.queuedBytesPerAddress),
          m_gameVersion(options.gameVersion),
          m_identify(options.identify) {
        const std::string& host = options.host;
        if (enet_initialize() != 0) throw std::runtime_error("cannot start the network library");
        ENetAddress address{};
        if (enet_address_set_host_ip(&address, host.c_str()) != 0)
            throw std::runtime_error(fmt::format("{} is not an address to listen on for rooms", host));
        address.port = static_cast<enet_uint16>(options.port);
        const int slots = std::clamp(
            2 * std::max(1, options.rooms) * std::clamp(options.roomPlayers, 1, kMaxRoomPlayers), 1, kMostPeers);
        m_host = enet_host_create(&address, slots, 1, 0, 0);
        if (!m_host) throw std::runtime_error(fmt::format("cannot listen on {}:{} for rooms", host, options.port));
        m_queued.assign(m_host->peerCount, 0);
        m_handshakes.assign(m_host->peerCount, std::nullopt);
        // A message larger than any that is allowed is refused before it is put together.
        m_host->maximumPacketSize = kMaxDatagramBytes;
        m_host->maximumWaitingData = kWaitingBytesPerPeer;
        // A connection that is being made takes a slot too, before it is counted as one of its address's: the network
        // library ignores those beyond the address's share and the few that may be greeting, and the loop turns away
        // the rest at once.
        m_host->duplicatePeers = static_cast<std::size_t>(m_peersPerAddress + m_ungreetedPerAddress);
        // Connections being made hold at most a quarter of the slots, whatever their addresses: a request beyond that
        // takes the place of the oldest, so the newest, such as an honest newcomer's, always finds one.
        m_handshakeShare = std::max(1, slots / 4);
        m_host->intercept = &Loop::InterceptDatagram;
        const int receiveBuffer = kReceiveBufferBytes;
        setsockopt(m_host->socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        // The system tells of a datagram that came back because nobody listens at its port any more.
        const int on = 1;
        setsockopt(m_host->socket, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
        m_port = m_host->address.port;
        m_thread = std::thread([this] { Run(); });
    }

    ~Loop() {
        Stop();
        enet_host_destroy(m_host);
    }

    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }

    void SayGoodbye() {
        for (const auto& [peer, state] : m_peers) enet_peer_disconnect_now(peer, kClosingGoodbye);
        enet_host_flush(m_host);
        m_peers.clear();
        std::lock_guard lock(m_countsMutex);
        m_playing.clear();
    }

    int Port() const { return m_port; }

    Counts GetCounts() {
        std::lock_guard lock(m_countsMutex);
        return m_counts;
    }

    bool IsConnected(int64_t user) {
        std::lock_guard lock(m_countsMutex);
        return m_playing.contains(user);
    }

    Timing GetTiming() const {
        return {.messages = m_messageTimes.Count(),
                .messageMedian = m_messageTimes.Percentile(0.5),
                .messageP99 = m_messageTimes.Percentile(0.99),
                .messageMost = m_messageTimes.Most(),
                .turns = m_turnProcessor.Count(),
                .turnProcessorMedian = m_turnProcessor.Percentile(0.5),
                .turnProcessorP99 = m_turnProcessor.Percentile(0.99),
                .turnProcessorMost = m_turnProcessor.Most()};
    }

private:
    void Run() {
        t_serving = this;
        while (!m_stop) {
            TakeUnreachable();
            ENetEvent event;
            // Less than zero when the system reported an unreachable port in the middle: taken at the next turn.
            int served = enet_host_service(m_host, &event, m_lobbyDue ? 0 : kWaitMilliseconds);
            const Clock::time_point taken = Clock::now();
            const int64_t processor = ThreadProcessorMicros();
            const int64_t lobbySends = m_local.lobbyPages + m_local.lobbyChanges;
            int64_t messages = 0;
            bool busy = served > 0;
            while (served > 0) {
                messages += event.type == ENET_EVENT_TYPE_RECEIVE;
                Serve(event);
                served = enet_host_check_events(m_host, &event);
            }
            Sweep();
            m_lobbyDue = SendLobbies();
            busy = busy || m_local.lobbyPages + m_local.lobbyChanges > lobbySends;
            CutSlowPeers();
            // Counted before anything of this turn leaves, so that whoever sees its effect finds it counted.
            PublishCounts();
            enet_host_flush(m_host);
            if (!busy) continue;
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - taken).count();
            for (int64_t i = 0; i < messages; ++i) m_messageTimes.Add(micros);
            m_turnProcessor.Add(ThreadProcessorMicros() - processor);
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
            case ENET_EVENT_TYPE_CONNECT: return Connected(event.peer);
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

    void Connected(ENetPeer* peer) {
        const uint32_t host = peer->address.host;
        const uint16_t port = peer->address.port;
        // Before it shows a ticket a connection is nobody, and may hold a slot only briefly and among few.
        if (m_perAddress[host] >= m_peersPerAddress) {
            ++m_local.turnedAway;
            Log::Problem("room server: too many connections from one address: one turned away");
            enet_peer_disconnect_now(peer, kBusyGoodbye);
            return;
        }
        MakeRoomForUngreeted(host, port);
        ++m_perAddress[host];
        Know(host);
        enet_peer_timeout(peer, 0, kTimeoutMinimum, kTimeoutMaximum);
        const std::string challenge = Encoding::ToHex(Crypto::RandomBytes(kChallengeBytes));
        m_peers[peer] = Peer{
            .host = host, .port = port, .challenge = challenge, .idleSince = Clock::now(), .allowed = Clock::now()};
        SendTo(peer, {.op = kChallenge, .data = challenge});
    }

    // Makes room in an address's share of connections that have not greeted yet for one more from this port. All of a
    // machine's players share its address, so one program that fills the share, and makes a connection again as each
    // is let go, would keep every other player of that machine out: a newcomer from a port that holds fewer of them
    // takes the place of the oldest of the port that holds the most, and else of the oldest of all.
    void MakeRoomForUngreeted(uint32_t host, uint16_t port) {
        std::map<uint16_t, std::vector<std::map<ENetPeer*, Peer>::iterator>> byPort;
        int ungreeted = 0;
        for (auto other = m_peers.begin(); other != m_peers.end(); ++other)
            if (other->second.host == host && !other->second.greeted) {
                byPort[other->second.port].push_back(other);
                ++ungreeted;
            }
        if (ungreeted < m_ungreetedPerAddress) return;
        const auto most = std::ranges::max_element(byPort, {}, [](const auto& entry) { return entry.second.size(); });
        const std::size_t own = byPort.contains(port) ? byPort[port].size() : 0;
        const auto oldestOf = [](const auto& others) {
            return *std::ranges::min_element(others, {}, [](const auto& other) { return other->second.idleSince; });
        };
        if (most != byPort.end() && own + 1 < most->second.size()) {
            CutUngreeted(oldestOf(most->second),
                         "one port holds most of its address's connections that have not greeted");
            return;
        }
        // Nor do many ports of one program, each holding one, as many as the newcomer's would: the newcomer takes the
        // place of the oldest of them all, however young. A player greets as soon as its challenge comes; were the
        // newcomer turned away while the oldest was younger than a player's time to greet, such a program, whose
        // requests to connect the network library sends again in waves, would keep every place younger than that
        // and turn away each player who came during a wave.
        std::vector<std::map<ENetPeer*, Peer>::iterator> all;
        for (const auto& [from, others] : byPort) all.insert(all.end(), others.begin(), others.end());
        CutUngreeted(oldestOf(all), "the oldest of an address's connections that have not greeted gives its place");
    }

    void CutUngreeted(std::map<ENetPeer*, Peer>::iterator peer, const char* why) {
        ENetPeer* const gone = peer->first;
        ++m_local.turnedAway;
        Log::Problem(fmt::format("room server: {}: one cut", why));
        Forget(peer);
        enet_peer_disconnect_now(gone, kBusyGoodbye);
    }

    // Forgets a connection that is gone or cut.
    void Forget(std::map<ENetPeer*, Peer>::iterator peer) {
        if (const auto count = m_perAddress.find(peer->second.host);
            count != m_perAddress.end() && --count->second <= 0)
            m_perAddress.erase(count);
        // Its slot may serve a new connection within this turn, which is not the one found slow.
        std::erase(m_slow, peer->first);
        if (peer->second.greeted) LeftPlaying(peer->second);
        m_peers.erase(peer);
    }

    void LeftPlaying(const Peer& peer) {
        if (peer.user <= 0) return;
        std::lock_guard lock(m_countsMutex);
        if (const auto held = m_playing.find(peer.user); held != m_playing.end()) m_playing.erase(held);
    }

    void Drop(std::string_view why) {
        ++m_local.dropped;
        Note(fmt::format("{}: dropped", why));
    }

    void Note(std::string line) {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - m_logAllowed).count();
        m_logAllowed = now;
        m_logAllowance = std::min(kMostLogLinesAtOnce, m_logAllowance + seconds * kLogLinesPerSecond);
        if (m_logAllowance < 1) {
            ++m_logHeld;
            return;
        }
        m_logAllowance -= 1;
        if (m_logHeld > 0) line += fmt::format(" (and {} more not written before it)", std::exchange(m_logHeld, 0));
        // Written as the log's problems are, but every time: the log prints each distinct problem once.
        const std::string written = fmt::format("[problem] room server: {}\n", line);
        std::fwrite(written.data(), 1, written.size(), stderr);
    }

    void Receive(ENetPeer* from, std::string_view data) {
        ++m_local.received;
        const auto peer = m_peers.find(from);
        if (peer == m_peers.end()) return;
        if (data.size() > kMaxDatagramBytes) return Drop("an oversized message");
        // Checked before anything else is read or counted: anyone on the path can write a connection's address, port
        // and session on a datagram, and one sent again would repeat what it said.
        if (const std::optional<std::string_view> opened = peer->second.seal.Open(data))
            data = *opened;
        else
            return Drop("a datagram without its connection's seal");
        if (data.size() > kMaxMessageBytes) return Drop("an oversized message");
        if (!Allow(peer->second, data.size())) {
            ++m_local.cutFlooding;
            Log::Problem("room server: a connection that sends more than its share: cut");
            Dropped(from);
            enet_peer_disconnect_now(from, 0);
            return;
        }
        // A datagram is one message: bytes after it are as damaged as a message cut short.
        Message message;
        try {
            if (MessagePack::Read(TypeOf<Message>(), &message, data) != data.size()) return Drop("a damaged message");
        } catch (const MessagePack::DecodeError&) {
            return Drop("a damaged message");
        }
        Peer& sender = peer->second;
        if (!IsKnown(message.op)) return Drop(fmt::format("an unknown request {}", message.op));
        if (m_lostRequests.contains(message.op)) return;
        if (message.op == kEcho) {
            // After everything that the peer's earlier requests caused, its lobby's list too.
            std::size_t unbounded = SIZE_MAX;
            SendLobby(from, sender, Clock::now(), true, unbounded);
            return SendTo(from, {.op = kEchoed});
        }
        if (!sender.greeted && message.op != kHello) return Refuse(from, message, "greet first");
        switch (message.op) {
            case kHello: return Hello(from, sender, message);
            case kJoinLobby:
                sender.inLobby = true;
                sender.listing = true;
                sender.listFrom.clear();
                sender.changed.clear();
                // Its pages follow at the end of the turn, within the turn's share.
                return SendTo(from, {.op = kLobbyJoined});
            case kLeaveLobby:
                if (sender.inLobby && sender.room.empty()) sender.idleSince = Clock::now();
                sender.inLobby = false;
                SendTo(from, {.op = kLobbyLeft});
                return;
            case kJoinOrCreate: return JoinOrCreate(from, sender, message);
            case kJoin: return Join(from, sender, message);
            case kRejoin: return Rejoin(from, sender, message);
            case kLeave: return Leave(from, sender, message);
            default: break;
        }
        ServerRoom* room = RoomOf(sender);
        if (!room) return Refuse(from, message, "not in a room");
        Member& speaker = *room->Find(sender.actor);
        speaker.lastHeard = Clock::now();
        if (!speaker.spoke) {
            speaker.spoke = true;
            if (speaker.silentTooLong) Relist(*room);
        }
        if (room->silencedMaster == speaker.actor && !room->silencedMasterBack)
            room->silencedMasterBack = speaker.lastHeard;
        switch (message.op) {
            case kSetRoomProperties: return SetRoomProperties(from, sender, *room, message);
            case kSetPlayerProperties: return SetPlayerProperties(from, sender, *room, message);
            case kSetMaster: return SetMaster(from, sender, *room, message);
            case kCreateObject: return CreateObject(from, sender, *room, message);
            case kDestroyObject: return Refuse(from, message, "only the server removes room objects");
            case kCall: return Relay(from, sender, *room, message);
            default: return Drop(fmt::format("an unknown request {}", message.op));
        }
    }

    static bool IsKnown(int op) { return op >= kHello && op <= kEcho; }

    static bool Allow(Peer& sender, std::size_t bytes) {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - sender.allowed).count();
        sender.allowed = now;
        sender.allowance = std::min(kMostBurstBytes, sender.allowance + seconds * kMostBytesPerSecond);
        sender.allowance -= static_cast<double>(bytes);
        return sender.allowance >= 0;
    }

    // A request turned away with a failure of its own kind rather than a refusal is written as a refusal is.
    void NoteRefused(const Message& request, std::string_view why) {
        Note(fmt::format("refused request {}: {}", request.op, why));
    }

    void Refuse(ENetPeer* to, const Message& request, std::string why) {
        ++m_local.refused;
        Note(fmt::format("refused request {}: {}", request.op, why));
        SendTo(to, {.op = kRefused, .code = RoomErrorCode::kOperationNotAllowed, .text = std::move(why)});
    }

    // Sending.

    // The budgets keep every message within a datagram; one that is not would be dropped by its receiver.
    bool Fits(const Bytes& bytes, const Message& message) {
        if (bytes.size() <= kMaxMessageBytes) return true;
        ++m_local.dropped;
        Log::Problem(fmt::format("room server: message {} of {} bytes not sent", message.op, bytes.size()));
        return false;
    }

    void SendTo(ENetPeer* to, const Message& message) {
        if (!to) return;
        const Bytes bytes = MessagePack::Encode(message);
        if (!Fits(bytes, message)) return;
        Queue(to, bytes);
    }

    // Counted against the connection's share until the network library lets the packet go, once it is acknowledged
    // or the connection is reset.
    static void Released(ENetPacket* packet) { *static_cast<std::size_t*>(packet->userData) -= packet->dataLength; }

    std::size_t& Queued(ENetPeer* peer) { return m_queued[static_cast<std::size_t>(peer - m_host->peers)]; }

    void Queue(ENetPeer* to, const Bytes& message) {
        const auto state = m_peers.find(to);
        const Bytes bytes = state != m_peers.end() ? state->second.seal.Seal(message) : message;
        std::size_t& queued = Queued(to);
        if (queued + bytes.size() > m_queuedPerPeer) {
            if (std::ranges::find(m_slow, to) == m_slow.end()) m_slow.push_back(to);
            return;
        }
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (!packet) return;
        queued += bytes.size();
        packet->userData = &queued;
        packet->freeCallback = Released;
        if (enet_peer_send(to, 0, packet) != 0) enet_packet_destroy(packet);
    }

    // A connection that does not take what it is sent is cut as if it had dropped: a player keeps its place for its
    // time-to-live and may rejoin. Cut after the turn's sends, which may have found it slow on the way.
    void CutSlowPeers() {
        while (!m_slow.empty()) {
            ENetPeer* slow = m_slow.back();
            m_slow.pop_back();
            if (!m_peers.contains(slow)) continue;
            ++m_local.cutSlow;
            Log::Problem("room server: a connection that does not take what it is sent: cut");
            Dropped(slow);
            enet_peer_disconnect_now(slow, 0);
        }
    }

    // To the active members of a room, but `except`.
    void SendToRoom(ServerRoom& room, const Message& message, int except = 0) {
        const Bytes bytes = MessagePack::Encode(message);
        if (!Fits(bytes, message)) return;
        for (Member& member : room.members)
            if (member.peer && member.actor != except) Queue(member.peer, bytes);
    }

    // Lobby.

    // What the lobby shows of a room, taken anew after each change to it; its members are told only of a change.
    void Relist(ServerRoom& room) {
        const bool listed = room.settings.visible &&
                            std::ranges::any_of(room.members, [](const Member& member) { return member.peer; });
        Room entry{.name = room.settings.name,
                   .open = room.settings.open,
                   .visible = true,
                   .count = static_cast<int>(std::ranges::count_if(
                       room.members, [&](const Member& member) { return Counted(room, member); })),
                   .max = room.settings.max};
        for (const std::string& key : room.settings.lobbyKeys)
            if (const Value* value = room.settings.properties.Find(key)) entry.properties[key] = *value;
        Bytes bytes = listed ? MessagePack::Encode(entry) : Bytes();
        if (listed == room.listed && bytes == room.entryBytes) return;
        room.listed = listed;
        room.entryBytes = std::move(bytes);
        LobbyChanged(room.settings.name);
    }

    // Every lobby member hears of the change once its list has passed that room.
    void LobbyChanged(const std::string& name) {
        for (auto& [peer, state] : m_peers)
            if (state.InLobby() && (!state.listing || name < state.listFrom)) state.changed.insert(name);
    }

    // Each member in its turn, from where the last turn's share ran out, so that none waits behind the others for
    // long. True when the share ran out before every member was served.
    bool SendLobbies() {
        if (m_withholdRoomLists || m_peers.empty()) return false;
        const Clock::time_point now = Clock::now();
        std::size_t share = kLobbyBytesPerTurn;
        auto peer = m_peers.lower_bound(m_lobbyNext);
        for (std::size_t served = 0; served < m_peers.size(); ++served, ++peer) {
            if (peer == m_peers.end()) peer = m_peers.begin();
            if (share == 0) {
                m_lobbyNext = peer->first;
                return true;
            }
            SendLobby(peer->first, peer->second, now, false, share);
        }
        return false;
    }

    // The next pages of a member's list, or what changed since it, while little waits for it: a list is never queued
    // whole, so a member is never cut for the size of what the server chose to send it. `atOnce` sends changes without
    // waiting for their turn. What is sent is taken from `share`, and nothing more once it is spent.
    void SendLobby(ENetPeer* to, Peer& state, Clock::time_point now, bool atOnce, std::size_t& share) {
        if (m_withholdRoomLists || !state.InLobby()) return;
        // Within half its address's share too, so that many members of one address are not cut for their lists.
        std::size_t& address = m_waitingOf[state.host];
        while (share > 0 && Queued(to) < kLobbyWaitingBytes && address < m_queuedPerAddress / 2) {
            const std::size_t before = Queued(to);
            if (state.listing) {
                SendPage(to, state);
            } else {
                if (state.changed.empty() || (!atOnce && now - state.changesSent < kLobbyChangesEvery)) return;
                state.changesSent = now;
                SendChanges(to, state);
            }
            const std::size_t sent = Queued(to) - before;
            address += sent;
            // A member cut as slow on the way had nothing queued.
            share -= std::min(share, std::max<std::size_t>(sent, 1));
        }
    }

    // A list of entries as one message, put together from the bytes that each room keeps of its entry rather than
    // encoded again for every member: the message's fields up to its rooms, their array, and the empty fields after.
    void SendList(ENetPeer* to, int op, bool more, const std::vector<const Bytes*>& entries) {
        const Message shell{.op = op, .flag = more};
        Bytes bytes = MessagePack::Encode(shell);
        const std::size_t after = MessagePack::Encode(shell.players).size() + MessagePack::Encode(shell.objects).size();
        const Bytes rest = bytes.substr(bytes.size() - after);
        bytes.resize(bytes.size() - after - MessagePack::Encode(shell.rooms).size());
        MessagePack::WriteArrayHeader(entries.size(), bytes);
        for (const Bytes* entry : entries) bytes += *entry;
        bytes += rest;
        if (Fits(bytes, shell)) Queue(to, bytes);
    }

    void SendPage(ENetPeer* to, Peer& state) {
        auto room = m_rooms.lower_bound(state.listFrom);
        std::vector<const Bytes*> entries;
        std::size_t bytes = MessagePack::Encode(Message{.op = kRoomList}).size() + kListHeaderBytes;
        for (; room != m_rooms.end(); ++room) {
            if (!room->second.listed) continue;
            const std::size_t entryBytes = room->second.entryBytes.size();
            if (!entries.empty() && bytes + entryBytes > kMaxMessageBytes) break;
            bytes += entryBytes;
            entries.push_back(&room->second.entryBytes);
        }
        while (room != m_rooms.end() && !room->second.listed) ++room;
        state.listing = room != m_rooms.end();
        if (state.listing) state.listFrom = room->first;
        ++m_local.lobbyPages;
        m_local.lobbyBytes += static_cast<int64_t>(bytes);
        SendList(to, kRoomList, state.listing, entries);
    }

    // The latest entry of each room that changed, as many as fit; a room no longer listed goes as an invisible one.
    void SendChanges(ENetPeer* to, Peer& state) {
        std::vector<const Bytes*> entries;
        std::deque<Bytes> gone;
        std::size_t bytes = MessagePack::Encode(Message{.op = kRoomListChanged}).size() + kListHeaderBytes;
        for (auto name = state.changed.begin(); name != state.changed.end();) {
            const auto room = m_rooms.find(*name);
            const bool listed = room != m_rooms.end() && room->second.listed;
            const Bytes& entry = listed ? room->second.entryBytes
                                        : gone.emplace_back(MessagePack::Encode(Room{.name = *name, .visible = false}));
            if (!entries.empty() && bytes + entry.size() > kMaxMessageBytes) break;
            bytes += entry.size();
            entries.push_back(&entry);
            name = state.changed.erase(name);
        }
        ++m_local.lobbyChanges;
        m_local.lobbyBytes += static_cast<int64_t>(bytes);
        SendList(to, kRoomListChanged, false, entries);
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
        // Players of two versions of the game would not understand each other's calls.
        if (!m_gameVersion.empty() && message.text != m_gameVersion) {
            ++m_local.refused;
            return SendTo(from, {.op = kRefused, .code = RoomErrorCode::kVersionDiffers, .text = "version differs"});
        }
        // A slot is held only by a player whom the game server knows: one that answers this connection's challenge
        // with the login ticket that the platform gave it, and that it signed in to the game server with.
        const auto refuseTicket = [&] {
            ++m_local.refused;
            Log::Problem("room server: a greeting without a valid login ticket: refused");
            SendTo(from,
                   {.op = kRefused, .code = RoomErrorCode::kInvalidAuthentication, .text = "no valid login ticket"});
        };
        // The answer has a ticket's form; a server without accounts, which knows no ticket, takes any of that form.
        if (message.secret <= 0 || !IsTicket(message.data)) return refuseTicket();
        // A player is the user whose account its ticket's member plays: a name of another's that it greets with, or
        // a record of another's that it sends later, is not believed by the others.
        std::optional<Identity> identity;
        if (m_identify) {
            try {
                identity = m_identify(message.secret, sender.challenge, message.data);
            } catch (const std::exception& error) {
                ++m_local.refused;
                Log::Problem(fmt::format("room server: the accounts could not be read: {}", error.what()));
                return SendTo(from, {.op = kRefused,
                                     .code = RoomErrorCode::kInvalidAuthentication,
                                     .text = "the accounts could not be read"});
            }
            if (!identity) return refuseTicket();
        }
        CutOldestOf(message.secret);
        if (sender.greeted) LeftPlaying(sender);
        sender.greeted = true;
        sender.member = message.secret;
        sender.greetedAt = Clock::now();
        sender.nick = identity ? identity->nick : message.name;
        sender.user = identity ? identity->user : kAccountsUnknown;
        sender.name = identity ? identity->name : std::string();
        if (sender.user > 0) {
            std::lock_guard lock(m_countsMutex);
            m_playing.insert(sender.user);
        }
        // Members without an account hold at most a quarter of the slots together, from whatever addresses: else a
        // program that greets with tickets made for made-up members from a few addresses held every slot, and a
        // player's connection found none and was never answered.
        if (IsNobody(sender) && NobodiesBesides(from) >= std::max<std::size_t>(1, m_host->peerCount / 4)) {
            ++m_local.turnedAway;
            Log::Problem("room server: members without an account hold their share of the slots: one turned away");
            Forget(m_peers.find(from));
            enet_peer_disconnect_now(from, kBusyGoodbye);
            return;
        }
        // The welcome is the first message under the seal, and says that the connection has one.
        if (identity && !identity->ticketHash.empty())
            sender.seal = RoomSeal(identity->ticketHash, sender.challenge, message.secret, RoomSeal::Side::Server);
        SendTo(from, {.op = kWelcome, .flag = sender.seal.IsKeyed()});
    }

    std::size_t NobodiesBesides(const ENetPeer* peer) const {
        return static_cast<std::size_t>(std::ranges::count_if(m_peers, [&](const auto& entry) {
            return entry.first != peer && entry.second.greeted && IsNobody(entry.second);
        }));
    }

    // A player's connections beyond its share, the oldest first, are cut as if they had dropped.
    void CutOldestOf(int64_t member) {
        std::vector<std::pair<Clock::time_point, ENetPeer*>> own;
        for (const auto& [peer, state] : m_peers)
            if (state.greeted && state.member == member) own.emplace_back(state.greetedAt, peer);
        std::ranges::sort(own);
        for (std::size_t n = 0; n + kConnectionsPerMember <= own.size(); ++n) {
            ++m_local.cutAsOlder;
            Dropped(own[n].second);
            enet_peer_disconnect_now(own[n].second, 0);
        }
    }

    // A seat is a player's: one whose member plays no account of the game, though its ticket be good, may look at the
    // lobby but take no place in a room, else anyone with a ticket could fill a room's free seats and keep its
    // players' friends out. A server that keeps no accounts cannot tell, and vouches for nobody.
    bool IsNobody(const Peer& sender) const { return m_identify && sender.user == kNoAccount; }

    void JoinOrCreate(ENetPeer* from, Peer& sender, const Message& message) {
        const std::string& name = message.name;
        if (!sender.room.empty() || !IsPlainText(name, kMaxNameBytes)) {
            NoteRefused(message, sender.room.empty() ? "a bad room name" : "already in a room");
            return SendTo(from, {.op = kCreateFailed, .code = RoomErrorCode::kInvalidOperation, .text = "refused"});
        }
        if (const auto found = m_rooms.find(name); found != m_rooms.end()) {
            if (!message.flag) return Join(from, sender, message);
            // Only the player's own place in it, with the secret of its entry, is its own to come back to.
            if (Reclaim(from, sender, found->second, message)) return;
            return SendTo(from, {.op = kCreateFailed,
                                 .code = RoomErrorCode::kGameIdAlreadyExists,
                                 .text = "A game with that name exists"});
        }
        if (IsNobody(sender)) {
            ++m_local.refused;
            return SendTo(
                from,
                {.op = kCreateFailed, .code = RoomErrorCode::kInvalidAuthentication, .text = "no account of the game"});
        }
        const Room& asked = message.room;
        // No limit (0) is the most a room holds; a count beyond that, or below nothing, and a negative time-to-live
        // are asked for by no client that means them.
        if (asked.max < 0 || asked.max > kMaxRoomPlayers || asked.ttl < 0) {
            NoteRefused(message, "seats or time-to-live beyond a room's");
            return SendTo(from, {.op = kCreateFailed,
                                 .code = RoomErrorCode::kInvalidOperation,
                                 .text = "seats or time-to-live beyond a room's"});
        }
        // A room stands while a dropped player holds it, long after its maker has gone: without a share, one address
        // could make rooms until nobody else could. And rooms that nobody is in any more give way to one that a player
        // makes, those of the maker's own address first, else peers that made rooms and vanished from them, from as
        // many addresses as they like, would keep everyone from making one until their time-to-live ended.
        const bool shareFree = m_roomsOf[sender.host] < m_roomsPerAddress || FreeAbandonedRoom(sender.host);
        if (!shareFree || (static_cast<int>(m_rooms.size()) >= m_mostRooms && !FreeAbandonedRoom(std::nullopt))) {
            ++m_local.roomsRefused;
            return SendTo(from, {.op = kCreateFailed, .code = RoomErrorCode::kServerFull, .text = "Server full"});
        }
        const auto plain = [](const std::string& key) { return IsPlainText(key, kMaxNameBytes); };
        const auto fits = [&](const List<std::string>& keys) {
            return keys.Count() <= kMaxLobbyKeys && std::ranges::all_of(keys, plain);
        };
        const bool seatsNamed = std::ranges::none_of(asked.seatKeys, &std::string::empty);
        const bool guestKeyFits = asked.guestKey.empty() || plain(asked.guestKey);
        const bool keysFit =
            fits(asked.lobbyKeys) && fits(asked.ownKeys) && fits(asked.seatKeys) && seatsNamed && guestKeyFits;
        if (!keysFit || !KeysArePlain(asked.properties) || PropertyBytes(asked.properties) > kRoomPropertyBytes) {
            NoteRefused(message, "properties beyond the room's budget");
            return SendTo(from, {.op = kCreateFailed,
                                 .code = RoomErrorCode::kInvalidOperation,
                                 .text = "properties beyond the room's budget"});
        }
        ServerRoom& room = m_rooms[name];
        room.settings = asked;
        room.settings.name = name;
        room.settings.max = room.settings.max == 0 ? kMaxRoomPlayers : room.settings.max;
        room.settings.ttl = m_playerTtl > 0 ? m_playerTtl : std::min(room.settings.ttl, kMaxTtlMilliseconds);
        room.maker = sender.host;
        ++m_roomsOf[sender.host];
        ++m_local.roomsMade;
        for (const std::string& key : asked.ownKeys) room.makerKeys.insert(key);
        for (const std::string& key : asked.seatKeys) room.seatKeys.insert(key);
        Enter(from, sender, room, true);
        room.makerActor = sender.actor;
        for (const auto& [key, value] : room.settings.properties)
            if (SeatOf(room, key)) room.seatGivenBy[key] = sender.actor;
    }

    void Join(ENetPeer* from, Peer& sender, const Message& message) {
        const auto found = m_rooms.find(message.name);
        auto fail = [&](int code, const char* text) { SendTo(from, {.op = kJoinFailed, .code = code, .text = text}); };
        if (!sender.room.empty()) {
            NoteRefused(message, "already in a room");
            return fail(RoomErrorCode::kInvalidOperation, "already in a room");
        }
        if (IsNobody(sender)) {
            ++m_local.refused;
            return fail(RoomErrorCode::kInvalidAuthentication, "no account of the game");
        }
        if (found == m_rooms.end()) return fail(RoomErrorCode::kGameDoesNotExist, "Game does not exist");
        ServerRoom& room = found->second;
        if (Reclaim(from, sender, room, message)) return;
        if (!room.settings.open) return fail(RoomErrorCode::kGameClosed, "Game closed");
        if (!IsGuest(room, sender)) {
            ++m_local.refused;
            return fail(RoomErrorCode::kGameClosed, "Game closed to this player");
        }
        // A place of its own that it enters again, from a process started anew, does not keep it out.
        const auto own = std::ranges::count(room.members, sender.member, &Member::player);
        if (static_cast<int>(room.members.size() - own) >= room.settings.max) {
            if (!LetSilentNewcomerGo(room, sender.member)) return fail(RoomErrorCode::kGameFull, "Game full");
            // Its seat may have been the room's last.
            if (!m_rooms.contains(message.name)) return fail(RoomErrorCode::kGameDoesNotExist, "Game does not exist");
        }
        if (!HasFreeActor(room)) return fail(RoomErrorCode::kGameFull, "Game full");
        Enter(from, sender, room, false);
    }

    // A room that lists its guests, such as one for its maker's friends alone, takes only the users on the list. A
    // server that keeps no accounts cannot tell who a player is, and so takes nobody new into such a room. A place of
    // one's own is taken back before this, by its secret.
    bool IsGuest(const ServerRoom& room, const Peer& sender) const {
        const std::string& key = room.settings.guestKey;
        const Value* list = key.empty() ? nullptr : room.settings.properties.Find(key);
        if (!list || list->IsNull()) return true;
        if (!m_identify || sender.user <= 0) return false;
        if (list->GetKind() != Value::Kind::String) return list->ToLong() == sender.user;
        const std::string text = list->AsText();
        for (std::size_t from = 0; from <= text.size();) {
            const std::size_t comma = std::min(text.find(',', from), text.size());
            if (Parse::Int64(std::string_view(text).substr(from, comma - from)) == sender.user) return true;
            from = comma + 1;
        }
        return false;
    }

    // The member of a full room that has not played there since it came in, long ago, gives its seat to a newcomer:
    // false when every member plays, or came in lately.
    bool LetSilentNewcomerGo(ServerRoom& room, int64_t newcomer) {
        const auto silent = std::ranges::find_if(
            room.members, [&](const Member& member) { return !Counted(room, member) && member.player != newcomer; });
        if (silent == room.members.end()) return false;
        const int actor = silent->actor;
        if (ENetPeer* old = silent->peer) {
            if (const auto peer = m_peers.find(old); peer != m_peers.end()) Forget(peer);
            enet_peer_disconnect_now(old, 0);
            silent->peer = nullptr;
        }
        Log::Problem("room server: a member that has not played in its room since it came in gives its seat");
        RemoveMember(room, actor);
        return true;
    }

    // Whether a member plays in its room. In a room that names places, once the master has given it its own, as the
    // game's master does to each player that asks as it comes in, long before it has loaded its field and sent the
    // room its record: a member that only talks, such as one that answers the heartbeat, plays nothing and shows to
    // nobody. In a room that names none, once it has sent the room anything.
    static bool Plays(const ServerRoom& room, const Member& member) {
        if (room.seatKeys.empty()) return member.spoke;
        return member.actor == room.master || std::ranges::any_of(room.seatGivenBy, [&](const auto& given) {
                   return SeatOf(room, given.first) == member.actor;
               });
    }
    static bool Counted(const ServerRoom& room, const Member& member) {
        return !member.silentTooLong || Plays(room, member);
    }

    // A member that has not played since its entry for that long leaves the room's count in the lobby.
    void UncountSilentNewcomers(Clock::time_point now) {
        for (auto& [name, room] : m_rooms) {
            bool changed = false;
            for (Member& member : room.members) {
                if (member.silentTooLong || now - member.entered < m_silentNewcomer || Plays(room, member)) continue;
                member.silentTooLong = true;
                changed = true;
            }
            if (changed) Relist(room);
            std::erase_if(room.unplayed,
                          [&](const auto& entry) { return now - entry.second.left >= UnplayedRemembered(); });
        }
    }
    // How long a member that left without playing is remembered: away for longer, it counts as a newcomer again.
    Clock::duration UnplayedRemembered() const { return 10 * m_silentNewcomer; }

    // A number never given, or else the one let go the longest ago whose block holds no room object: that player's
    // leave has reached everyone long before, and a call to its objects could still meet a newcomer under it.
    bool HasFreeActor(const ServerRoom& room) {
        return room.nextActor <= kMaxActorNumber ||
               std::ranges::any_of(room.freed, [&](int actor) { return !room.HoldsObjects(actor); });
    }
    int TakeActor(ServerRoom& room) {
        if (room.nextActor <= kMaxActorNumber) return room.nextActor++;
        const auto free = std::ranges::find_if(room.freed, [&](int actor) { return !room.HoldsObjects(actor); });
        const int actor = *free;
        room.freed.erase(free);
        return actor;
    }

    void Enter(ENetPeer* from, Peer& sender, ServerRoom& room, bool created) {
        const int actor = TakeActor(room);
        if (room.master == 0) room.master = actor;
        // Inactive until the player's other places have gone, so that it hears nothing of them.
        room.members.push_back(Member{.actor = actor,
                                      .player = sender.member,
                                      .nick = sender.nick,
                                      .user = sender.user,
                                      .name = sender.name,
                                      .secret = NewSecret()});
        GiveUpOtherPlaces(room, actor, sender.member);
        Member& member = *room.Find(actor);
        member.peer = from;
        member.lastHeard = Clock::now();
        member.entered = member.lastHeard;
        // A member that never played here keeps counting its silence from its first entry: else one that leaves and
        // comes back before its time is up would hold the seat for ever while newcomers are turned away.
        if (const auto before = room.unplayed.find(member.player); before != room.unplayed.end()) {
            if (member.entered - before->second.left < UnplayedRemembered()) member.entered = before->second.since;
            room.unplayed.erase(before);
            member.silentTooLong = member.lastHeard - member.entered >= m_silentNewcomer;
        }
        sender.room = room.settings.name;
        sender.actor = actor;
        sender.inLobby = false;
        Message entered{.op = kPlayerEntered};
        entered.players.Add(Player{.actor = actor, .nick = member.nick, .user = member.user, .name = member.name});
        SendToRoom(room, entered, actor);
        SendTo(from, Welcome(room, member, created));
        Relist(room);
    }

    // A player is in one place at a time: the one it has just entered or taken back. Every other place of its own
    // goes, such as that of a process it ran before, in that room or another, and so do the places it dropped out of
    // elsewhere, which it will never come back to; a connection that held one is cut, as a rejoin cuts the old one.
    // Else one player could hold every seat of a room, a seat in each of two rooms, or keep room after room standing
    // until nobody could make one.
    void GiveUpOtherPlaces(ServerRoom& into, int keep, int64_t player) {
        std::vector<std::pair<std::string, int>> given;
        for (auto& [name, room] : m_rooms)
            for (Member& member : room.members) {
                if (member.player != player || (&room == &into && member.actor == keep)) continue;
                if (ENetPeer* old = member.peer) {
                    if (const auto peer = m_peers.find(old); peer != m_peers.end()) Forget(peer);
                    enet_peer_disconnect_now(old, 0);
                    member.peer = nullptr;
                }
                given.emplace_back(name, member.actor);
            }
        for (const auto& [name, actor] : given)
            if (const auto found = m_rooms.find(name); found != m_rooms.end()) RemoveMember(found->second, actor);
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
            joined.players.Add(Player{.actor = other.actor,
                                      .nick = other.nick,
                                      .inactive = !other.peer,
                                      .properties = other.properties,
                                      .user = other.user,
                                      .name = other.name});
        for (const Object& object : room.objects) joined.objects.Add(object);
        return joined;
    }

    // Whether the entry is the sender's own to take back: its secret, and the member that made it. The secret crosses
    // the link as the entry is sent, so anyone on the path can read it; the member must greet with its own ticket.
    static bool IsOwnEntry(const Member* member, const Peer& sender, const Message& message) {
        return member && member->secret == message.secret && member->player == sender.member;
    }

    // A player who comes back, also from a new process, with the actor number and secret of its entry takes its old
    // place while the room still holds it, even before its old connection is noticed as gone.
    bool Reclaim(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        Member* member = message.actor > 0 && message.secret != 0 ? room.Find(message.actor) : nullptr;
        if (!IsOwnEntry(member, sender, message)) return false;
        TakePlace(from, *member);
        sender.room = room.settings.name;
        sender.actor = member->actor;
        sender.inLobby = false;
        SendToRoom(room, {.op = kPlayerActive, .actor = member->actor, .flag = true}, member->actor);
        SendTo(from, Welcome(room, *member, false));
        GiveUpOtherPlaces(room, member->actor, sender.member);
        Relist(room);
        return true;
    }

    // The connection that brought the entry's secret is the player now; an old one that still stands is cut.
    void TakePlace(ENetPeer* from, Member& member) {
        if (ENetPeer* old = member.peer; old && old != from) {
            if (const auto peer = m_peers.find(old); peer != m_peers.end()) Forget(peer);
            enet_peer_disconnect_now(old, 0);
        }
        member.peer = from;
        member.lastHeard = Clock::now();
    }

    // A player back after a drop, also one whose old connection the server has not yet taken for gone: after a short
    // loss of packets the client may notice first.
    void Rejoin(ENetPeer* from, Peer& sender, const Message& message) {
        const auto found = m_rooms.find(message.name);
        Member* member = found == m_rooms.end() ? nullptr : found->second.Find(message.actor);
        if (!sender.room.empty() || !IsOwnEntry(member, sender, message) || member->peer == from) {
            SendTo(from, {.op = kJoinFailed,
                          .code = RoomErrorCode::kJoinFailedWithRejoinerNotFound,
                          .text = "Rejoin failed: no such inactive player"});
            return;
        }
        ServerRoom& room = found->second;
        const bool wasInactive = !member->peer;
        TakePlace(from, *member);
        sender.room = room.settings.name;
        sender.actor = member->actor;
        sender.nick = member->nick;
        sender.inLobby = false;
        if (wasInactive) SendToRoom(room, {.op = kPlayerActive, .actor = member->actor, .flag = true}, member->actor);
        SendTo(from, Welcome(room, *member, false));
        GiveUpOtherPlaces(room, member->actor, sender.member);
        Relist(room);
    }

    void Leave(ENetPeer* from, Peer& sender, const Message& message) {
        ServerRoom* room = RoomOf(sender);
        if (!room) return Refuse(from, message, "not in a room");
        const int actor = sender.actor;
        sender.room.clear();
        sender.actor = 0;
        sender.idleSince = Clock::now();
        SendTo(from, {.op = kLeft});
        RemoveMember(*room, actor);
    }

    // Of the rooms in which nobody is active, made by `maker` or by anyone, the one whose players have been gone the
    // longest is closed, as if all their time-to-lives had ended; false when there is none.
    bool FreeAbandonedRoom(std::optional<uint32_t> maker) {
        const ServerRoom* oldest = nullptr;
        Clock::time_point oldestSince{};
        for (const auto& [name, room] : m_rooms) {
            if ((maker && room.maker != *maker) || room.members.empty()) continue;
            if (std::ranges::any_of(room.members, [](const Member& member) { return member.peer != nullptr; }))
                continue;
            const Clock::time_point since = std::ranges::max(room.members, {}, &Member::inactiveSince).inactiveSince;
            if (!oldest || since < oldestSince) {
                oldest = &room;
                oldestSince = since;
            }
        }
        if (!oldest) return false;
        const std::string name = oldest->settings.name;
        std::vector<int> actors;
        for (const Member& member : oldest->members) actors.push_back(member.actor);
        for (const int actor : actors)
            if (const auto found = m_rooms.find(name); found != m_rooms.end()) RemoveMember(found->second, actor);
        return true;
    }

    // A real leave or the end of a time-to-live.
    void RemoveMember(ServerRoom& room, int actor) {
        if (const Member* member = room.Find(actor)) {
            if (Plays(room, *member))
                room.unplayed.erase(member->player);
            else
                room.unplayed[member->player] = {.since = member->entered, .left = Clock::now()};
        }
        std::erase_if(room.members, [&](const Member& member) { return member.actor == actor; });
        room.freed.push_back(actor);
        if (room.makerActor == actor) {
            room.makerActor = 0;
            room.makerKeys.clear();
        }
        SendToRoom(room, {.op = kPlayerLeft, .actor = actor});
        DropSeats(room, actor);
        DropObjectsMadeInStead(room, actor);
        if (room.master == actor) {
            if (room.silencedMaster == actor) ForgetSilencedMaster(room);
            ChooseMaster(room);
        } else if (room.silencedMaster == actor) {
            SettleSilencedMaster(room);
        }
        if (!room.members.empty()) return Relist(room);
        const std::string name = room.settings.name;
        if (const auto count = m_roomsOf.find(room.maker); count != m_roomsOf.end() && --count->second <= 0)
            m_roomsOf.erase(count);
        const bool listed = room.listed;
        m_rooms.erase(name);
        if (listed) LobbyChanged(name);
    }

    // What a master made in for a silent one, by `maker` or by anyone, goes from the room: later joiners are not
    // handed it, and it takes no more of the room's objects. Those who saw it made keep their copies, to which the
    // server relays nothing.
    static void DropObjectsMadeInStead(ServerRoom& room, std::optional<int> maker) {
        const auto ofMaker = [&](int view) { return !maker || view / kViewBlock == *maker; };
        std::erase_if(room.objects, [&](const Object& object) {
            return room.madeInStead.contains(object.view) && ofMaker(object.view);
        });
        std::erase_if(room.madeInStead, ofMaker);
    }

    // Whether a master other than the player gave it its place: one whose entry was served, which holds the room's
    // records and queues. The room's maker, while it stays, gave its own as it made the room, and holds them too.
    static bool HasPlaceGiven(const ServerRoom& room, int actor) {
        return std::ranges::any_of(room.seatGivenBy, [&](const auto& given) {
            return (given.second != actor || actor == room.makerActor) && SeatOf(room, given.first) == actor;
        });
    }

    // The successor of a master that left: the active player present the longest that has spoken to the room lately,
    // else the one present the longest.
    int Successor(const ServerRoom& room, Clock::time_point now) const {
        int quiet = 0;
        for (const Member& member : room.members) {
            if (!member.peer || member.actor == room.master) continue;
            if (now - member.lastHeard < m_masterSilence) return member.actor;
            if (quiet == 0) quiet = member.actor;
        }
        return quiet;
    }

    // The heir of a master that fell silent, by the rule of the game's heartbeat, which every client follows with its
    // own tables: the active player with the highest number that has spoken to the room lately; none when nobody has.
    // Its entry is not a word: one that has sent the room nothing since may still be loading, with no record of its
    // own for the others to elect it by.
    // Never one that came in once the master had fallen silent: no master has served its entry, so it holds none of
    // the room's records and queues, and as master it would serve its own entry to nobody and hand the next joiner
    // nothing, where a player who was there holds all of it.
    // One that a master gave its place comes before one that none did, which may have come in only to talk.
    int Heir(const ServerRoom& room, Clock::time_point now) const {
        const Member* master = room.Find(room.master);
        int heir = 0;
        bool placed = false;
        for (const Member& member : room.members) {
            if (!member.peer || !member.spoke || member.actor == room.master ||
                now - member.lastHeard >= m_masterSilence || CameIntoSilence(member, master))
                continue;
            const bool given = HasPlaceGiven(room, member.actor);
            if (given < placed || (given == placed && member.actor < heir)) continue;
            heir = member.actor;
            placed = given;
        }
        return heir;
    }

    static bool CameIntoSilence(const Member& member, const Member* master) {
        return master && member.entered - master->lastHeard > kNewcomerAfterSilence;
    }

    void ChooseMaster(ServerRoom& room) {
        int next = Successor(room, Clock::now());
        if (next == 0 && !room.members.empty()) next = room.members.front().actor;
        room.master = next;
        if (next != 0) SendToRoom(room, {.op = kMasterSwitched, .actor = next});
    }

    // A master silent for as long as the heartbeat waits and the time its successor takes to ask, or dropped that long
    // ago, hands its role to its heir, one that speaks: never to whoever asks first.
    void HandOnSilentMasters(Clock::time_point now) {
        const Clock::duration wait = m_masterSilence + m_masterSilence * kHeirAskFifths / 5;
        for (auto& [name, room] : m_rooms) {
            const Member* master = room.Find(room.master);
            if (master && now - master->lastHeard < wait) continue;
            const int next = Heir(room, now);
            if (next == 0) continue;
            Silenced(room, master);
            room.master = next;
            SendToRoom(room, {.op = kMasterSwitched, .actor = next});
        }
    }

    // The first master that lost the role to its silence, until it comes back for it or leaves. A server that keeps no
    // silence lets anyone take the role at any time, and has none to undo.
    void Silenced(ServerRoom& room, const Member* master) const {
        if (master && room.silencedMaster == 0 && m_masterSilence > Clock::duration::zero()) {
            room.silencedMaster = master->actor;
            room.silencedMasterBack.reset();
        }
    }

    static void ForgetSilencedMaster(ServerRoom& room) {
        room.silencedMaster = 0;
        room.silencedMasterBack.reset();
    }

    // A master that lost its role to its silence and has spoken again for a while, and still does, takes it back from
    // whoever holds it. Only in its own place: a player that comes back as a newcomer knows nothing of the room yet.
    void GiveBackSilencedMasters(Clock::time_point now) {
        for (auto& [name, room] : m_rooms) {
            if (!room.silencedMasterBack || now - *room.silencedMasterBack < kMasterBackAfter) continue;
            const Member* back = room.Find(room.silencedMaster);
            if (!back || !back->peer || now - back->lastHeard >= kMasterBackAfter) {
                room.silencedMasterBack.reset();  // silent again before its time was up
                continue;
            }
            const int actor = back->actor;
            ForgetSilencedMaster(room);
            DropObjectsMadeInStead(room, std::nullopt);
            if (room.master == actor) continue;
            room.master = actor;
            SendToRoom(room, {.op = kMasterSwitched, .actor = actor});
        }
    }

    // The silent master's place has gone: the role goes on as from a master that left, to the player present the
    // longest that speaks, which may be the one that holds it.
    void SettleSilencedMaster(ServerRoom& room) {
        ForgetSilencedMaster(room);
        const Clock::time_point now = Clock::now();
        const auto next = std::ranges::find_if(room.members, [&](const Member& member) {
            return member.peer && now - member.lastHeard < m_masterSilence;
        });
        if (next == room.members.end() || next->actor == room.master) return;
        room.master = next->actor;
        SendToRoom(room, {.op = kMasterSwitched, .actor = next->actor});
    }

    // A peer whose port nobody listens on any longer, as when its process was killed, is dropped within a moment,
    // rather than after the silence that the server must allow a peer whose packets were only lost. What the system
    // says of other failures is left to the transport's own timeout.
    void TakeUnreachable() {
        while (true) {
            sockaddr_in to{};
            std::array<char, 512> control{};
            char data = 0;
            iovec part{.iov_base = &data, .iov_len = sizeof data};
            msghdr header{.msg_name = &to,
                          .msg_namelen = sizeof to,
                          .msg_iov = &part,
                          .msg_iovlen = 1,
                          .msg_control = control.data(),
                          .msg_controllen = control.size(),
                          .msg_flags = 0};
            if (recvmsg(m_host->socket, &header, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return;
            for (cmsghdr* item = CMSG_FIRSTHDR(&header); item; item = CMSG_NXTHDR(&header, item)) {
                if (item->cmsg_level != IPPROTO_IP || item->cmsg_type != IP_RECVERR) continue;
                sock_extended_err error{};
                std::memcpy(&error, CMSG_DATA(item), sizeof error);
                if (error.ee_origin != SO_EE_ORIGIN_ICMP || error.ee_type != ICMP_DEST_UNREACH ||
                    error.ee_code != ICMP_PORT_UNREACH)
                    continue;
                // The address of the datagram that came back: the peer's.
                const auto found = std::ranges::find_if(m_peers, [&](const auto& entry) {
                    return entry.first->address.host == to.sin_addr.s_addr &&
                           entry.first->address.port == ntohs(to.sin_port);
                });
                if (found == m_peers.end() || found->second.unreachableSince) continue;
                found->second.unreachableSince = enet_time_get();
                found->second.heardSinceDoubt = false;
                enet_peer_ping(found->first);
            }
        }
    }

    // Drops a peer that the system called unreachable and that has acknowledged nothing since; forgets the doubt of
    // one that has, so that the next error about it is weighed anew.
    void DropTheUnreachable() {
        const enet_uint32 now = enet_time_get();
        std::vector<ENetPeer*> gone;
        for (auto& [peer, state] : m_peers) {
            if (!state.unreachableSince) continue;
            // The library's clock wraps around: its times are compared by their difference.
            if (state.heardSinceDoubt || static_cast<int32_t>(peer->lastReceiveTime - *state.unreachableSince) > 0) {
                state.unreachableSince.reset();
                state.heardSinceDoubt = false;
            } else if (now - *state.unreachableSince >= kUnreachableAnswerMilliseconds)
                gone.push_back(peer);
        }
        for (ENetPeer* peer : gone) {
            Dropped(peer);
            enet_peer_reset(peer);
        }
    }

    void Dropped(ENetPeer* gone) {
        const auto peer = m_peers.find(gone);
        if (peer == m_peers.end()) return;
        const Peer state = peer->second;
        Forget(peer);
        const auto found = m_rooms.find(state.room);
        if (found == m_rooms.end()) return;
        ServerRoom& room = found->second;
        Member* member = room.Find(state.actor);
        if (!member || member->peer != gone) return;
        member->peer = nullptr;
        member->inactiveSince = Clock::now();
        if (room.settings.ttl == 0) return RemoveMember(room, state.actor);
        SendToRoom(room, {.op = kPlayerActive, .actor = state.actor, .flag = false});
        Relist(room);
    }

    // Called by the network library for every datagram before it reads it, on the loop's thread.
    static int ENET_CALLBACK InterceptDatagram(ENetHost* host, ENetEvent*) {
        if (!t_serving || host != t_serving->m_host) return 0;
        if (IsConnectRequest(host)) {
            Loop& loop = *t_serving;
            const uint32_t from = host->receivedAddress.host;
            const Clock::time_point now = Clock::now();
            const bool known = loop.Knows(from, now);
            // 1: the network library skips the datagram, which costs it no slot, no reply and no resends.
            if ((!known && !loop.StrangerMayConnect(now)) ||
                !loop.MakeRoomForHandshakeFrom(from, host->receivedAddress.port) || !loop.MakeRoomForHandshake(known)) {
                ++loop.m_local.connectsDropped;
                return 1;
            }
            if (!known) loop.m_strangerConnects -= 1;
            loop.MakeRoomInAFullHost(from);
            return 0;
        }
        // 1: the network library skips the datagram.
        return t_serving->DoubtDisconnect(host) ? 1 : 0;
    }

    // A datagram that says a connection ends needs no reply, so anyone who can write the connection's address on it
    // can send it. From any connection, a lobby member's or one that has not yet greeted as much as a player's in a
    // room, it is weighed as a port-unreachable error is: the peer is pinged and let go only when nothing of its own
    // comes from it 300 ms after, as when its process has ended. True when the datagram is to be skipped. Any other
    // datagram of a peer in doubt counts as its answer. A reliable message without its connection's seal is taken out
    // before the network library numbers it, so that it uses up none of the numbers of the peer's own messages.
    bool DoubtDisconnect(ENetHost* host) {
        ENetPeer* peer = RoomTransport::PeerOf(host);
        if (!peer) return false;
        const auto known = m_peers.find(peer);
        if (known == m_peers.end()) return false;
        Peer& state = known->second;
        const RoomTransport::Screened screened = RoomTransport::Screen(
            host, peer,
            [&state](std::string_view message, uint16_t number) { return state.seal.Admit(message, number); });
        for (int i = 0; i < screened.refused; ++i) Drop("a datagram without its connection's seal");
        if (screened.oversized && screened.oversized != std::exchange(state.oversizedAt, screened.oversized))
            Drop("an oversized message");
        if (!screened.ends) {
            if (state.unreachableSince) state.heardSinceDoubt = true;
            return false;
        }
        if (!state.unreachableSince) {
            state.unreachableSince = enet_time_get();
            state.heardSinceDoubt = false;
            enet_peer_ping(peer);
        }
        return true;
    }

    // A datagram of no connection yet, which can only ask for one.
    static bool IsConnectRequest(const ENetHost* host) {
        if (host->receivedDataLength < sizeof(ENetProtocolHeader)) return false;
        enet_uint16 peerId = 0;
        std::memcpy(&peerId, host->receivedData, sizeof peerId);
        return (ENET_NET_TO_HOST_16(peerId) & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID;
    }

    // Before the network library takes a request to connect from that address: an address makes at most its share of
    // ungreeted connections at once. Beyond it, the request takes the place of the address's oldest that has had a
    // round trip's time, and else is not read at all: a flood of requests from one address then costs one pass over
    // the slots each, as the network library makes itself, and leaves the slots, the socket and the other addresses'
    // newcomers alone. All of a machine's players share its address, so, as with the connections made, a request from
    // a port that makes fewer of them than the port that makes the most takes the place of that one's oldest at once,
    // and the oldest let go is always one of the port that makes the most: one program that connects again as fast as
    // each is let go keeps no other player of its machine from connecting. False when the request is to be skipped.
    bool MakeRoomForHandshakeFrom(uint32_t address, uint16_t port) {
        struct Made {
            int count = 0;
            ENetPeer* any = nullptr;
            ENetPeer* oldest = nullptr;
            Clock::time_point oldestSince = Clock::time_point::max();
        };
        std::map<uint16_t, Made> byPort;
        int count = 0;
        for (std::size_t i = 0; i < m_host->peerCount; ++i) {
            ENetPeer* peer = &m_host->peers[i];
            if (peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer->address.host != address) continue;
            ++count;
            Made& made = byPort[peer->address.port];
            ++made.count;
            made.any = peer;
            // Noted at the loop's sweeps; one not noted yet is younger than a sweep.
            const std::optional<Handshake>& known = m_handshakes[i];
            if (known && known->connectId == peer->connectID && known->since < made.oldestSince) {
                made.oldest = peer;
                made.oldestSince = known->since;
            }
        }
        if (count < m_ungreetedPerAddress) return true;
        const int own = byPort.contains(port) ? byPort[port].count : 0;
        const Made* most = nullptr;
        for (const auto& [from, made] : byPort)
            if (!most || made.count > most->count ||
                (made.count == most->count && made.oldestSince < most->oldestSince))
                most = &made;
        if (own + 1 < most->count) {
            LetHandshakeGo(most->oldest ? most->oldest : most->any);
            return true;
        }
        if (!most->oldest || Clock::now() - most->oldestSince < kHandshakeRoundTrip) return false;
        LetHandshakeGo(most->oldest);
        return true;
    }

    // Notes each connection being made with when it began, forgets those made or gone, and lets go those that took
    // too long.
    void TrackHandshakes(Clock::time_point now) {
        for (std::size_t i = 0; i < m_host->peerCount; ++i) {
            ENetPeer* peer = &m_host->peers[i];
            std::optional<Handshake>& known = m_handshakes[i];
            if (peer->state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
                if (known) --m_handshakeCount;
                known.reset();
                continue;
            }
            if (!known || known->connectId != peer->connectID) {
                if (!known) ++m_handshakeCount;
                known = Handshake{.connectId = peer->connectID, .since = now, .known = Knows(peer->address.host, now)};
            } else if (now - known->since >= kHandshakeTime) {
                LetHandshakeGo(peer);
            }
        }
    }

    // Before the network library takes a request to connect: while the connections being made fill their share, the
    // oldest of a stranger's goes, and for a request from a known address the oldest of all when no stranger's is
    // left. False when the request is to be skipped: a stranger's never takes the place of a known address's.
    bool MakeRoomForHandshake(bool known) {
        const Clock::time_point now = Clock::now();
        TrackHandshakes(now);
        if (m_handshakeCount < m_handshakeShare) return true;
        std::optional<std::size_t> oldest;
        const auto since = [&](std::size_t i) { return std::pair(m_handshakes[i]->known, m_handshakes[i]->since); };
        for (std::size_t i = 0; i < m_handshakes.size(); ++i)
            if (m_handshakes[i] && (!oldest || since(i) < since(*oldest))) oldest = i;
        if (!oldest || (m_handshakes[*oldest]->known && !known)) return false;
        LetHandshakeGo(&m_host->peers[*oldest]);
        return true;
    }

    // Whether a connection came from that address lately, or stands.
    bool Knows(uint32_t address, Clock::time_point now) const {
        if (m_perAddress.contains(address)) return true;
        const auto found = m_knownAddresses.find(address);
        return found != m_knownAddresses.end() && now - found->second < kAddressKnownFor;
    }

    void Know(uint32_t address) {
        const Clock::time_point now = Clock::now();
        if (m_knownAddresses.size() >= kMostKnownAddresses && !m_knownAddresses.contains(address))
            m_knownAddresses.erase(
                std::ranges::min_element(m_knownAddresses, {}, [](const auto& known) { return known.second; })->first);
        m_knownAddresses[address] = now;
    }

    // Whether a stranger's request to connect may be taken now; what it takes is counted once it is.
    bool StrangerMayConnect(Clock::time_point now) {
        const double seconds = std::chrono::duration<double>(now - m_strangerConnectsAllowed).count();
        m_strangerConnectsAllowed = now;
        m_strangerConnects =
            std::min(kMostStrangerConnectsAtOnce, m_strangerConnects + seconds * kStrangerConnectsPerSecond);
        return m_strangerConnects >= 1;
    }

    // Before the network library takes a request to connect while every slot is taken: programs on many addresses,
    // each within its share, that connect and never greet, and connect again as each is let go, would hold every
    // slot, and a player's request found none and went unanswered. As within an address, a request from an address
    // that holds fewer of those than the one that holds the most takes the place of that one's oldest, and else of the
    // oldest that has stood ungreeted for longer than a player takes to greet.
    void MakeRoomInAFullHost(uint32_t address) {
        for (std::size_t i = 0; i < m_host->peerCount; ++i)
            if (m_host->peers[i].state == ENET_PEER_STATE_DISCONNECTED) return;
        std::map<uint32_t, std::vector<std::map<ENetPeer*, Peer>::iterator>> byHost;
        for (auto other = m_peers.begin(); other != m_peers.end(); ++other)
            if (!other->second.greeted) byHost[other->second.host].push_back(other);
        if (byHost.empty()) return;
        const auto oldestOf = [](const auto& others) {
            return *std::ranges::min_element(others, {}, [](const auto& other) { return other->second.idleSince; });
        };
        const auto most = std::ranges::max_element(byHost, {}, [](const auto& entry) { return entry.second.size(); });
        const std::size_t own = byHost.contains(address) ? byHost[address].size() : 0;
        if (own + 1 < most->second.size()) {
            CutUngreeted(oldestOf(most->second), "every slot is taken, one address holding most that have not greeted");
            return;
        }
        std::vector<std::map<ENetPeer*, Peer>::iterator> all;
        for (const auto& [from, others] : byHost) all.insert(all.end(), others.begin(), others.end());
        const auto oldest = oldestOf(all);
        if (Clock::now() - oldest->second.idleSince < kUngreetedTime) return;
        CutUngreeted(oldest, "every slot is taken: the oldest connection that has not greeted gives its place");
    }

    void LetHandshakeGo(ENetPeer* peer) {
        ++m_local.handshakesLetGo;
        if (std::optional<Handshake>& known = m_handshakes[static_cast<std::size_t>(peer - m_host->peers)]) {
            known.reset();
            --m_handshakeCount;
        }
        enet_peer_reset(peer);
    }

    void Sweep() {
        const Clock::time_point now = Clock::now();
        if (now < m_nextSweep) return;
        m_nextSweep = now + kSweepEvery;
        TrackHandshakes(now);
        DropTheUnreachable();
        LetIdleGo(now);
        EndTimeToLives(now);
        HandOnSilentMasters(now);
        GiveBackSilencedMasters(now);
        UncountSilentNewcomers(now);
        HoldAddressesToTheirShare();
    }

    // The connections of an address that hold the most are cut until what waits for the address is within its share.
    void HoldAddressesToTheirShare() {
        std::map<uint32_t, std::size_t>& waiting = m_waitingOf;
        waiting.clear();
        for (const auto& [peer, state] : m_peers) waiting[state.host] += Queued(peer);
        for (const auto& [host, bytes] : waiting) {
            if (bytes <= m_queuedPerAddress) continue;
            std::vector<ENetPeer*> peers;
            for (const auto& [peer, state] : m_peers)
                if (state.host == host) peers.push_back(peer);
            std::ranges::sort(peers, std::greater{}, [&](ENetPeer* peer) { return Queued(peer); });
            std::size_t left = bytes;
            for (ENetPeer* peer : peers) {
                if (left <= m_queuedPerAddress) break;
                left -= Queued(peer);
                if (std::ranges::find(m_slow, peer) == m_slow.end()) m_slow.push_back(peer);
            }
        }
    }

    // A connection that stands in no lobby and no room holds a slot for nothing.
    void LetIdleGo(Clock::time_point now) {
        for (auto peer = m_peers.begin(); peer != m_peers.end();) {
            const Peer& state = peer->second;
            if (state.inLobby || !state.room.empty() || now - state.idleSince < m_idle) {
                ++peer;
                continue;
            }
            ++m_local.idleLetGo;
            ENetPeer* gone = peer->first;
            ++peer;
            Forget(m_peers.find(gone));
            enet_peer_disconnect_now(gone, 0);
        }
    }

    void EndTimeToLives(Clock::time_point now) {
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
        if (!KeysArePlain(message.properties)) return Refuse(from, message, "a bad property key");
        const bool maker = sender.actor == room.makerActor;
        for (const auto& [key, value] : message.properties)
            if (!maker && room.makerKeys.contains(key))
                return Refuse(from, message, "what the room's maker listed it by is its own");
        if (const char* why = SeatsRefused(room, sender.actor, message.properties)) return Refuse(from, message, why);
        if (!TakeWrite(room)) return Refuse(from, message, "more writes than a room takes");
        ValueMap merged = room.settings.properties;
        MergeProperties(merged, message.properties);
        if (PropertyBytes(merged) > kRoomPropertyBytes) return Refuse(from, message, "beyond the room's budget");
        room.settings.properties = std::move(merged);
        for (const auto& [key, value] : message.properties) {
            if (!SeatOf(room, key)) continue;
            if (value.IsNull())
                room.seatGivenBy.erase(key);
            else
                room.seatGivenBy[key] = sender.actor;
        }
        SendToRoom(room, {.op = kRoomProperties, .actor = sender.actor, .properties = message.properties},
                   sender.actor);
        Relist(room);
    }

    // The player whose place a key holds: one of the room's beginnings of seat keys, then an actor number.
    static std::optional<int> SeatOf(const ServerRoom& room, std::string_view key) {
        for (const std::string& start : room.seatKeys) {
            if (!key.starts_with(start)) continue;
            const std::string_view digits = key.substr(start.size());
            if (digits.empty() || digits.size() > 3 || digits.front() == '0' ||
                !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            int actor = 0;
            for (const char c : digits) actor = actor * 10 + (c - '0');
            return actor;
        }
        return std::nullopt;
    }

    static std::string_view SeatStart(const ServerRoom& room, std::string_view key) {
        for (const std::string& start : room.seatKeys)
            if (key.starts_with(start) && SeatOf(room, key)) return start;
        return {};
    }

    // A master that stood in for a silent one, or any that wrote what it liked meanwhile, must not move a player to
    // another's place: places are given to players in the room, one each, and stay as given.
    static const char* SeatsRefused(const ServerRoom& room, int writer, const ValueMap& changes) {
        for (const auto& [key, value] : changes) {
            const std::optional<int> actor = SeatOf(room, key);
            if (!actor) continue;
            const auto given = room.seatGivenBy.find(key);
            if (given != room.seatGivenBy.end() && given->second != writer)
                return "a player's place is the master's who gave it";
            if (value.IsNull()) continue;
            if (!room.Find(*actor)) return "a place for a player who is not in the room";
            const std::string_view start = SeatStart(room, key);
            const auto sameSeat = [&](const std::string& other, const Value& held) {
                return other != key && SeatStart(room, other) == start && held == value;
            };
            for (const auto& [other, held] : room.settings.properties) {
                const Value* next = changes.Find(other);  // one that moves in the same write lets its place go
                if (sameSeat(other, held) && !next) return "another player holds that place";
            }
            for (const auto& [other, held] : changes)
                if (sameSeat(other, held)) return "another player holds that place";
        }
        return nullptr;
    }

    // A player that leaves gives up its places, and every client hears that they are free.
    void DropSeats(ServerRoom& room, int actor) {
        ValueMap gone;
        for (const auto& [key, value] : room.settings.properties)
            if (SeatOf(room, key) == actor) gone[key] = Value();
        if (gone.empty()) return;
        for (const auto& [key, value] : gone) room.seatGivenBy.erase(key);
        MergeProperties(room.settings.properties, gone);
        SendToRoom(room, {.op = kRoomProperties, .properties = gone});
    }

    static bool TakeWrite(ServerRoom& room) {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - room.writesAllowed).count();
        room.writesAllowed = now;
        room.writes = std::min(kMostRoomWriteBurst, room.writes + seconds * kMostRoomWritesPerSecond);
        if (room.writes < 1) return false;
        room.writes -= 1;
        return true;
    }

    void SetPlayerProperties(ENetPeer* from, Peer& sender, ServerRoom& room, const Message& message) {
        Member* member = room.Find(sender.actor);
        if (message.actor != sender.actor || !member)
            return Refuse(from, message, "a player writes only its own properties");
        if (!KeysArePlain(message.properties)) return Refuse(from, message, "a bad property key");
        ValueMap merged = member->properties;
        MergeProperties(merged, message.properties);
        if (PropertyBytes(merged) > kPlayerPropertyBytes) return Refuse(from, message, "beyond a player's budget");
        member->properties = std::move(merged);
        SendToRoom(room, {.op = kPlayerProperties, .actor = sender.actor, .properties = message.properties},
                   sender.actor);
    }

    // The master hands the role to any active player. Another may take it only for itself, and only from a master
    // that is inactive or has said nothing to the room for a while: the heartbeat's successor of a silent master.
    void SetMaster(ENetPeer* from, const Peer& sender, ServerRoom& room, const Message& message) {
        if (!room.IsActive(message.actor)) return Refuse(from, message, "no such active player");
        if (room.master == message.actor) return;
        if (sender.actor != room.master) {
            if (message.actor != sender.actor) return Refuse(from, message, "only the master names another master");
            const Clock::time_point now = Clock::now();
            const Member* master = room.Find(room.master);
            // The heir's heartbeat counts the master's silence from the master's last beat, which can come a beat or
            // two of a loaded machine before its last word here: the heir that asks once it has counted the whole
            // silence finds the role, rather than a refusal just before the server hands it on by itself.
            const bool masterAway = !master || !master->peer || now - master->lastHeard >= m_masterSilence * 4 / 5;
            if (!masterAway) return Refuse(from, message, "the master is still there");
            if (m_masterSilence > Clock::duration::zero() && CameIntoSilence(*room.Find(sender.actor), master))
                return Refuse(from, message, "came in while the master was silent");
            // The game elects among the players with a record, which the server does not see: a higher number that a
            // master gave its place may still be loading. So one with a place is taken; one without only as the heir,
            // which it is only while no player with a place speaks. The one that asks has just spoken, so it has an
            // heir to answer to, unless the server keeps no silence.
            if (const int heir = Heir(room, now);
                heir != 0 && heir != sender.actor && !HasPlaceGiven(room, sender.actor))
                return Refuse(from, message, "another player is the successor");
            Silenced(room, master);
        }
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
        if (room.silencedMaster != 0 && room.silencedMaster != sender.actor) room.madeInStead.insert(object.view);
        Message created{.op = kObjectCreated};
        created.objects.Add(object);
        SendToRoom(room, created, sender.actor);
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
        if (!Fits(MessagePack::Encode(call), call)) return;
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
    std::map<uint32_t, int> m_perAddress;
    std::map<uint32_t, int> m_roomsOf;  // rooms standing that each address made
    // What waits for each address's connections, as the last sweep found it and the lobby's sends since added.
    std::map<uint32_t, std::size_t> m_waitingOf;
    std::vector<std::size_t> m_queued;  // bytes waiting for each connection slot, by its index in the host
    std::vector<ENetPeer*> m_slow;      // to be cut at the end of the turn
    struct Handshake {
        enet_uint32 connectId = 0;
        Clock::time_point since;
        bool known = false;  // from an address known when it was first noted
    };
    // Connections being made, and since when, by their slot's index in the host, and how many.
    std::vector<std::optional<Handshake>> m_handshakes;
    int m_handshakeCount = 0;
    int m_handshakeShare = 1;
    // The addresses that connections came from, and when the last did.
    std::unordered_map<uint32_t, Clock::time_point> m_knownAddresses;
    double m_strangerConnects = kMostStrangerConnectsAtOnce;  // strangers' requests to connect that may be taken now
    Clock::time_point m_strangerConnectsAllowed = Clock::now();
    static thread_local Loop* t_serving;  // the loop whose thread this is, for the network library's callback
    // The lobby member served first in the next turn, and whether some of the lobby's sends wait for it.
    ENetPeer* m_lobbyNext = nullptr;
    bool m_lobbyDue = false;
    const bool m_withholdRoomLists;
    const std::set<int> m_lostRequests;
    const int m_playerTtl;
    const Clock::duration m_masterSilence;
    const Clock::duration m_idle;
    const Clock::duration m_silentNewcomer;
    const int m_peersPerAddress;
    const int m_ungreetedPerAddress;
    const int m_roomsPerAddress;
    const int m_mostRooms;
    const std::size_t m_queuedPerPeer;
    const std::size_t m_queuedPerAddress;
    const std::string m_gameVersion;
    const std::function<std::optional<Identity>(int64_t, std::string_view, std::string_view)> m_identify;
    Clock::time_point m_nextSweep;
    Counts m_local;
    double m_logAllowance = kMostLogLinesAtOnce;
    Clock::time_point m_logAllowed = Clock::now();
    int64_t m_logHeld = 0;
    std::mutex m_countsMutex;
    Counts m_counts;
    // The users of the game whose players are connected now, once for each connection; under the counts' lock, since
    // the game server asks from its own threads.
    std::multiset<int64_t> m_playing;
    Spread m_messageTimes;
    Spread m_turnProcessor;
};

thread_local RoomServer::Loop* RoomServer::Loop::t_serving = nullptr;

RoomServer::RoomServer(Options options) : m_host(options.host), m_loop(std::make_unique<Loop>(options)) {}

RoomServer::~RoomServer() = default;

void RoomServer::Close() {
    m_loop->Stop();
    m_loop->SayGoodbye();
}

std::string RoomServer::Address() const {
    return fmt::format("{}:{}", m_host, m_loop->Port());
}

RoomServer::Counts RoomServer::GetCounts() const {
    return m_loop->GetCounts();
}

bool RoomServer::IsConnected(int64_t user) const {
    return m_loop->IsConnected(user);
}

RoomServer::Timing RoomServer::GetTiming() const {
    return m_loop->GetTiming();
}

}  // namespace sandbox
