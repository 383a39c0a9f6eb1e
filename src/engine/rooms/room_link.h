// RoomLink: one reliable ordered channel over UDP to a room server, polled on the main thread. Once the connection is
// sealed, what arrives without its seal is dropped before the network library numbers or acknowledges it, and a
// disconnect is heard only when the server stays silent after it: anyone can write the server's address on a datagram.
// While the main thread
// is busy with a long frame (a scene that loads, a slow machine), or the game is paused and runs none, a
// keeper thread answers the server's pings and acknowledges what arrives, so that neither side takes the other for
// gone; what arrived waits for the next poll.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/base/text.h"
#include "engine/rooms/room_seal.h"

class RoomLink {
public:
    // Disconnected comes with kClosed when the server said that it closes, kBusy when it turned the connection away,
    // and empty otherwise.
    enum class EventKind { Connected, Received, Disconnected };
    static constexpr std::string_view kClosed = "closed";
    static constexpr std::string_view kBusy = "busy";

    RoomLink();
    ~RoomLink();
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;

    // "host:port". False when the address does not parse or no socket can be made; otherwise Connected or
    // Disconnected follows.
    bool Open(std::string_view address);
    // Says goodbye and forgets the peer; no event follows.
    void Close();
    bool IsOpen() const;
    // The server has taken the connection; until then nothing can be sent.
    bool IsConnected() const;

    // The seal that the connection will have once the server's welcome comes under it; an unkeyed one, once the
    // greeting is answered, leaves it unsealed. A connection opened anew has none.
    void SealToCome(RoomSeal seal);
    bool IsSealed() const;

    // Sealed, once the connection is.
    void Send(const Bytes& message);
    // Sends what waits.
    void Flush();
    // Reports what has arrived, waiting up to `waitMilliseconds` for the first event.
    void Poll(const std::function<void(EventKind, std::string_view)>& report, unsigned waitMilliseconds = 0);

    // How long the keeper answers for a main thread that does not poll; one that takes longer is hung, and the server
    // sees it go. Half a minute at first; zero keeps nothing.
    static void SetLongestFrame(std::chrono::milliseconds longest);
    // A game that is paused may run no frames and poll nothing for as long as it stays in the background, yet is not
    // hung: the keeper answers for it however long that lasts, as long as what waits fits in kMostHeldBytes.
    static void SetPaused(bool paused);
    // What the keeper takes in for a main thread that does not poll; past it, the link is let go.
    static constexpr std::size_t kMostHeldBytes = 16 << 20;

private:
    struct Host;
    void Keep(const std::stop_token& stop);
    void StopKeeper();
    // Moves what the host has received into `m_arrived`, waiting up to `waitMilliseconds` for the first event.
    void Take(unsigned waitMilliseconds);
    // Ends the connection that a disconnect said ends once the server has stayed silent after it.
    void EndDoubted();
    static int Intercept(struct _ENetHost* host, struct _ENetEvent* event);
    // The host whose datagrams the network library is reading on this thread.
    static thread_local Host* t_taking;

    // Guards the host, what arrived and the last poll's time against the keeper.
    mutable std::mutex m_mutex;
    std::unique_ptr<Host> m_host;
    std::deque<std::pair<EventKind, std::string>> m_arrived;
    std::size_t m_arrivedBytes = 0;
    std::chrono::steady_clock::time_point m_lastPoll;
    // When the host was last served, by either thread, and until when it waits longer for the server after a stop.
    std::chrono::steady_clock::time_point m_lastService;
    std::optional<std::chrono::steady_clock::time_point> m_wokenUntil;
    std::jthread m_keeper;
};
