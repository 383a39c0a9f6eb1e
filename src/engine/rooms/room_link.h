// RoomLink: one reliable ordered channel over UDP to a room server, polled on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/text.h"

class RoomLink {
public:
    enum class EventKind { Connected, Received, Disconnected };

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

    void Send(const Bytes& message);
    // Sends what waits.
    void Flush();
    // Reports what has arrived, waiting up to `waitMilliseconds` for the first event.
    void Poll(const std::function<void(EventKind, std::string_view)>& report, unsigned waitMilliseconds = 0);

private:
    struct Host;
    std::unique_ptr<Host> m_host;
};
