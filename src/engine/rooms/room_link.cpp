#include "engine/rooms/room_link.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/base/log.h"
#include "engine/rooms/room_transport.h"
#include "engine/rooms/room_wire.h"

namespace {

// A peer that stops answering counts as gone after two to four seconds.
constexpr enet_uint32 kTimeoutMinimum = 2000;
constexpr enet_uint32 kTimeoutMaximum = 4000;
// A link that nobody served for longer than that was stopped with its whole process, its keeper too, as a loaded
// machine or a disk wait can stop a game for some seconds. What it sent last went unanswered all that while, through no
// fault of the server, which holds the connection far longer: on waking, the timeout is stretched by the stop, so that
// the server has its usual few seconds from then to answer, and the connection, with all that came for it meanwhile,
// is kept rather than taken for lost at once.
constexpr auto kStoppedAfter = std::chrono::milliseconds(kTimeoutMinimum);
// The keeper steps in once the main thread has not polled for a quarter of a second, and looks every twentieth.
constexpr auto kKeepAfter = std::chrono::milliseconds(250);
constexpr auto kKeepSlice = std::chrono::milliseconds(50);
// A disconnect is heard once the server has sent nothing in answer to a ping for that long.
constexpr enet_uint32 kDoubtMilliseconds = 300;
std::atomic<std::chrono::milliseconds> s_longestFrame{std::chrono::seconds(30)};
std::atomic<bool> s_paused{false};

bool StartEnet() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = enet_initialize() == 0; });
    return started;
}

}  // namespace

struct RoomLink::Host {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    // The connection's seal from the server's welcome on, and the one that the welcome is to come under.
    RoomSeal seal;
    RoomSeal sealToCome;
    // Since when a disconnect waits to be believed, on the network library's clock, with what it said; whether the
    // server has been heard since.
    std::optional<enet_uint32> doubtSince;
    uint32_t doubtedGoodbye = 0;
    bool heardSinceDoubt = false;

    // True when the network library may take the message under `number`: from the welcome on, only one under the
    // connection's seal. The welcome itself is the first under the seal to come.
    bool Admit(std::string_view message, uint16_t number) {
        if (!seal.IsKeyed() && sealToCome.IsKeyed()) {
            RoomSeal coming = sealToCome;
            if (coming.Admit(message, number)) {
                seal = std::move(coming);
                sealToCome = RoomSeal();
            }
            return true;
        }
        return seal.Admit(message, number);
    }

    // The message that a datagram from the server carries, once its seal is checked.
    std::optional<std::string_view> Unseal(std::string_view datagram) {
        if (!seal.IsKeyed() && sealToCome.IsKeyed()) {
            RoomSeal coming = sealToCome;
            if (const std::optional<std::string_view> opened = coming.Open(datagram)) {
                seal = std::move(coming);
                sealToCome = RoomSeal();
                return opened;
            }
            return datagram;
        }
        return seal.Open(datagram);
    }

    ~Host() {
        if (host) enet_host_destroy(host);
    }
};

RoomLink::RoomLink() = default;

RoomLink::~RoomLink() {
    Close();
}

thread_local RoomLink::Host* RoomLink::t_taking = nullptr;

void RoomLink::Keep(const std::stop_token& stop) {
    std::mutex sleeping;
    std::condition_variable_any wake;
    std::unique_lock sleep(sleeping);
    while (!stop.stop_requested()) {
        if (wake.wait_for(sleep, stop, kKeepSlice, [&stop] { return stop.stop_requested(); })) return;
        const std::lock_guard lock(m_mutex);
        const auto quiet = std::chrono::steady_clock::now() - m_lastPoll;
        if (quiet >= kKeepAfter && (s_paused.load() || quiet < s_longestFrame.load()) &&
            m_arrivedBytes < kMostHeldBytes)
            Take(0);
    }
}

void RoomLink::Take(unsigned waitMilliseconds) {
    const auto now = std::chrono::steady_clock::now();
    if (m_host && m_host->peer) {
        const auto stopped = now - m_lastService;
        if (stopped >= kStoppedAfter) {
            const auto longer = static_cast<enet_uint32>(std::min<std::chrono::milliseconds::rep>(
                std::chrono::duration_cast<std::chrono::milliseconds>(stopped).count(), 24 * 60 * 60 * 1000));
            enet_peer_timeout(m_host->peer, 0, longer + kTimeoutMinimum, longer + kTimeoutMaximum);
            m_wokenUntil = now + std::chrono::milliseconds(kTimeoutMaximum);
        } else if (m_wokenUntil && now >= *m_wokenUntil) {
            enet_peer_timeout(m_host->peer, 0, kTimeoutMinimum, kTimeoutMaximum);
            m_wokenUntil.reset();
            // Nothing acknowledged since the waking: the server let the connection go while this process stood. The
            // acknowledgements that came during the stop were taken in on waking as round trips as long as the stop,
            // which stretch the resend time far past this window, so that no resend may have fallen due yet: what
            // counts is that something still waits for an answer and nothing has been heard for a while.
            ENetPeer* peer = m_host->peer;
            const enet_uint32 at = enet_time_get();
            const bool resendsLate =
                peer->earliestTimeout != 0 && static_cast<enet_uint32>(at - peer->earliestTimeout) >= kTimeoutMinimum;
            const bool unheard = !enet_list_empty(&peer->sentReliableCommands) &&
                                 static_cast<enet_uint32>(at - peer->lastReceiveTime) >= kTimeoutMinimum;
            if (resendsLate || unheard) {
                enet_peer_reset(peer);
                m_host->peer = nullptr;
                m_arrived.emplace_back(EventKind::Disconnected, std::string());
            }
        }
    }
    m_lastService = now;
    EndDoubted();
    // Taken out at once rather than left in the host: a connection that ends drops whatever it still holds.
    ENetEvent event;
    t_taking = m_host.get();
    while (m_host && m_host->peer && enet_host_service(m_host->host, &event, std::exchange(waitMilliseconds, 0)) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: m_arrived.emplace_back(EventKind::Connected, std::string()); break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::string_view datagram(reinterpret_cast<const char*>(event.packet->data),
                                                event.packet->dataLength);
                if (const std::optional<std::string_view> opened = m_host->Unseal(datagram)) {
                    m_arrivedBytes += opened->size();
                    m_arrived.emplace_back(EventKind::Received, std::string(*opened));
                } else {
                    Log::Warning("a datagram without the room connection's seal: dropped");
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                m_host->peer = nullptr;
                m_arrived.emplace_back(EventKind::Disconnected,
                                       std::string(event.data == RoomWire::kClosingGoodbye ? kClosed
                                                   : event.data == RoomWire::kBusyGoodbye  ? kBusy
                                                                                           : ""));
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    t_taking = nullptr;
}

void RoomLink::EndDoubted() {
    if (!m_host || !m_host->peer || !m_host->doubtSince) return;
    Host& host = *m_host;
    // The library's clock wraps around: its times are compared by their difference.
    if (host.heardSinceDoubt) {
        host.doubtSince.reset();
        return;
    }
    if (enet_time_get() - *host.doubtSince < kDoubtMilliseconds) return;
    enet_peer_reset(host.peer);
    host.peer = nullptr;
    m_arrived.emplace_back(EventKind::Disconnected,
                           std::string(host.doubtedGoodbye == RoomWire::kClosingGoodbye ? kClosed
                                       : host.doubtedGoodbye == RoomWire::kBusyGoodbye  ? kBusy
                                                                                        : ""));
}

// Called by the network library for every datagram before it reads it. A disconnect needs no reply, so anyone who
// can write the server's address and the connection's session on a datagram can send one: on a sealed connection it
// is weighed as the server weighs one, the server pinged and the connection let go only when nothing comes from it in
// answer. Any other datagram from the server answers it.
int RoomLink::Intercept(ENetHost* host, ENetEvent*) {
    Host* taking = t_taking;
    if (!taking || taking->host != host) return 0;
    ENetPeer* peer = RoomTransport::PeerOf(host);
    if (!peer || peer != taking->peer) return 0;
    const RoomTransport::Screened screened = RoomTransport::Screen(
        host, peer, [taking](std::string_view message, uint16_t number) { return taking->Admit(message, number); });
    for (int i = 0; i < screened.refused; ++i) Log::Warning("a datagram without the room connection's seal: dropped");
    // A connection without the seal is anyone's who can write its address anyway: its disconnect is heard at once.
    if (!screened.ends || !taking->seal.IsKeyed()) {
        if (taking->doubtSince) taking->heardSinceDoubt = true;
        return 0;
    }
    if (!taking->doubtSince) {
        taking->doubtSince = enet_time_get();
        taking->doubtedGoodbye = screened.endsWith;
        taking->heardSinceDoubt = false;
        enet_peer_ping(peer);
    }
    // 1: the network library skips the datagram.
    return 1;
}

void RoomLink::SetLongestFrame(std::chrono::milliseconds longest) {
    s_longestFrame = longest;
}

void RoomLink::SetPaused(bool paused) {
    s_paused = paused;
}

void RoomLink::StopKeeper() {
    if (!m_keeper.joinable()) return;
    m_keeper.request_stop();
    m_keeper.join();
}

bool RoomLink::Open(std::string_view address) {
    Close();
    const std::lock_guard lock(m_mutex);
    if (!StartEnet()) return false;
    const std::size_t colon = address.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::string hostName(address.substr(0, colon));
    int port = 0;
    const std::string_view portText = address.substr(colon + 1);
    const auto parsed = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (parsed.ec != std::errc() || parsed.ptr != portText.data() + portText.size() || port <= 0 || port > 65535)
        return false;

    ENetAddress target{};
    if (enet_address_set_host(&target, hostName.c_str()) != 0) return false;
    target.port = static_cast<enet_uint16>(port);

    auto made = std::make_unique<Host>();
    made->host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!made->host) return false;
    // A message larger than any that is allowed is refused before it is put together.
    made->host->maximumPacketSize = RoomWire::kMaxDatagramBytes;
    made->host->maximumWaitingData = 4 * RoomWire::kMaxDatagramBytes;
    made->host->intercept = &RoomLink::Intercept;
    made->peer = enet_host_connect(made->host, &target, 1, 0);
    if (!made->peer) return false;
    enet_peer_timeout(made->peer, 0, kTimeoutMinimum, kTimeoutMaximum);
    m_host = std::move(made);
    m_lastPoll = std::chrono::steady_clock::now();
    m_lastService = m_lastPoll;
    m_wokenUntil.reset();
    m_keeper = std::jthread([this](const std::stop_token& stop) { Keep(stop); });
    return true;
}

void RoomLink::Close() {
    StopKeeper();
    const std::lock_guard lock(m_mutex);
    m_arrived.clear();
    m_arrivedBytes = 0;
    if (!m_host) return;
    if (m_host->peer) {
        enet_peer_disconnect_now(m_host->peer, 0);
        enet_host_flush(m_host->host);
    }
    m_host.reset();
}

bool RoomLink::IsOpen() const {
    const std::lock_guard lock(m_mutex);
    return m_host != nullptr;
}

bool RoomLink::IsConnected() const {
    const std::lock_guard lock(m_mutex);
    return m_host && m_host->peer && m_host->connected;
}

void RoomLink::SealToCome(RoomSeal seal) {
    const std::lock_guard lock(m_mutex);
    if (m_host) m_host->sealToCome = std::move(seal);
}

bool RoomLink::IsSealed() const {
    const std::lock_guard lock(m_mutex);
    return m_host && m_host->seal.IsKeyed();
}

void RoomLink::Send(const Bytes& message) {
    const std::lock_guard lock(m_mutex);
    if (!m_host || !m_host->peer) return;
    const Bytes datagram = m_host->seal.Seal(message);
    ENetPacket* packet = enet_packet_create(datagram.data(), datagram.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(m_host->peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void RoomLink::Flush() {
    const std::lock_guard lock(m_mutex);
    if (m_host) enet_host_flush(m_host->host);
}

void RoomLink::Poll(const std::function<void(EventKind, std::string_view)>& report, unsigned waitMilliseconds) {
    {
        const std::lock_guard lock(m_mutex);
        m_lastPoll = std::chrono::steady_clock::now();
        Take(m_arrived.empty() ? waitMilliseconds : 0);
    }
    // Each event is reported after the host is let go, so that a report may send or close; a close forgets the rest.
    while (true) {
        std::pair<EventKind, std::string> next;
        {
            const std::lock_guard lock(m_mutex);
            if (m_arrived.empty()) return;
            next = std::move(m_arrived.front());
            m_arrived.pop_front();
            m_arrivedBytes -= next.second.size();
            if (next.first == EventKind::Connected && m_host) m_host->connected = true;
            if (next.first == EventKind::Disconnected) {
                m_host.reset();
                m_arrived.clear();
                m_arrivedBytes = 0;
            }
        }
        report(next.first, next.second);
    }
}
