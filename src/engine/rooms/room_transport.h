// RoomTransport: what a room connection's ends read of a datagram before the network library takes it. The library's
// own header and commands carry no seal, so anyone who can write a connection's address, port, peer id and session on
// a datagram could otherwise use up the numbers of its reliable commands, which the library takes before the message
// is read, and the peer's own messages under those numbers would then be discarded as repeats; or end the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

struct _ENetHost;
struct _ENetPeer;

namespace RoomTransport {

struct Screened {
    // The datagram says that the connection ends: it is to be skipped, and weighed.
    bool ends = false;
    uint32_t endsWith = 0;  // what it says with that
    // Reliable messages taken out of it, which the library would have numbered.
    int refused = 0;
    // A message beyond the host's largest, which the library refuses unread, begins in it: its first number. The
    // library acknowledges none of it, so its sender sends it again and again.
    std::optional<uint16_t> oversized;
};

// The connected peer that the datagram the host has just received is for, as the library itself tells it: null when
// it is none's, or its address or session is not that peer's.
_ENetPeer* PeerOf(const _ENetHost* host);

// Walks the datagram for `peer`. Every reliable message in it that the library would take under a number of its own is
// first shown to `admit`, with that number; one refused is taken out of the datagram before the library reads it.
Screened Screen(_ENetHost* host, _ENetPeer* peer,
                const std::function<bool(std::string_view message, uint16_t number)>& admit);

}  // namespace RoomTransport
