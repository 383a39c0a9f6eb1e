#include "engine/rooms/room_link.h"

#include <enet/enet.h>

#include <charconv>
#include <mutex>
#include <utility>

#include "engine/base/log.h"

namespace {

// A peer that stops answering counts as gone after two to four seconds.
constexpr enet_uint32 kTimeoutMinimum = 2000;
constexpr enet_uint32 kTimeoutMaximum = 4000;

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

    ~Host() {
        if (host) enet_host_destroy(host);
    }
};

RoomLink::RoomLink() = default;

RoomLink::~RoomLink() {
    Close();
}

bool RoomLink::Open(std::string_view address) {
    Close();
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
    made->peer = enet_host_connect(made->host, &target, 1, 0);
    if (!made->peer) return false;
    enet_peer_timeout(made->peer, 0, kTimeoutMinimum, kTimeoutMaximum);
    m_host = std::move(made);
    return true;
}

void RoomLink::Close() {
    if (!m_host) return;
    if (m_host->peer) {
        enet_peer_disconnect_now(m_host->peer, 0);
        enet_host_flush(m_host->host);
    }
    m_host.reset();
}

bool RoomLink::IsOpen() const {
    return m_host != nullptr;
}

bool RoomLink::IsConnected() const {
    return m_host && m_host->peer && m_host->connected;
}

void RoomLink::Send(const Bytes& message) {
    if (!m_host || !m_host->peer) return;
    ENetPacket* packet = enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(m_host->peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void RoomLink::Flush() {
    if (m_host) enet_host_flush(m_host->host);
}

void RoomLink::Poll(const std::function<void(EventKind, std::string_view)>& report, unsigned waitMilliseconds) {
    ENetEvent event;
    while (m_host && enet_host_service(m_host->host, &event, std::exchange(waitMilliseconds, 0)) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                m_host->connected = true;
                report(EventKind::Connected, {});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::string data(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
                enet_packet_destroy(event.packet);
                report(EventKind::Received, data);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                m_host->peer = nullptr;
                m_host.reset();
                report(EventKind::Disconnected, {});
                return;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
}
