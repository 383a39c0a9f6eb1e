#include "engine/rooms/room_transport.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>

namespace RoomTransport {

namespace {

constexpr std::size_t kShortHeader = sizeof(enet_uint16);

std::size_t HeaderBytes(const ENetHost* host, enet_uint16 flags) {
    std::size_t bytes = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : kShortHeader;
    if (host->checksum) bytes += sizeof(enet_uint32);
    return bytes;
}

enet_uint16 HeaderWord(const ENetHost* host) {
    enet_uint16 word = 0;
    std::memcpy(&word, host->receivedData, sizeof word);
    return ENET_NET_TO_HOST_16(word);
}

// Whether the library would keep a reliable command of that number on that channel, rather than discard it as one it
// has taken already or as one too far ahead, as its own reckoning of the channel's windows has it.
bool TakesNumber(const ENetChannel& channel, enet_uint16 number) {
    const enet_uint16 incoming = channel.incomingReliableSequenceNumber;
    enet_uint16 window = number / ENET_PEER_RELIABLE_WINDOW_SIZE;
    const enet_uint16 current = incoming / ENET_PEER_RELIABLE_WINDOW_SIZE;
    if (number < incoming) window += ENET_PEER_RELIABLE_WINDOWS;
    if (window < current || window >= current + ENET_PEER_FREE_RELIABLE_WINDOWS - 1) return false;
    return number != incoming;
}

// The bytes of data that follow a command's own fields.
std::size_t DataBytes(const ENetProtocol& command) {
    switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: return ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: return ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: return ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            return ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
        default: return 0;
    }
}

}  // namespace

_ENetPeer* PeerOf(const _ENetHost* host) {
    if (host->receivedDataLength < kShortHeader) return nullptr;
    const enet_uint16 word = HeaderWord(host);
    const int flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
    const int session = (word & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT;
    const std::size_t id = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    // A host without a compressor drops a compressed datagram unread.
    if (id >= host->peerCount || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)) return nullptr;
    ENetPeer* peer = &host->peers[id];
    if (peer->state != ENET_PEER_STATE_CONNECTED || peer->address.host != host->receivedAddress.host ||
        peer->address.port != host->receivedAddress.port || session != peer->incomingSessionID)
        return nullptr;
    return peer;
}

Screened Screen(_ENetHost* host, _ENetPeer* peer,
                const std::function<bool(std::string_view message, uint16_t number)>& admit) {
    Screened screened;
    enet_uint8* data = host->receivedData;
    std::size_t length = host->receivedDataLength;
    std::size_t at = HeaderBytes(host, HeaderWord(host) & ENET_PROTOCOL_HEADER_FLAG_MASK);
    while (at + sizeof(ENetProtocolCommandHeader) <= length) {
        ENetProtocol command{};
        std::memcpy(&command, data + at, std::min(sizeof command, length - at));
        const int kind = command.header.command & ENET_PROTOCOL_COMMAND_MASK;
        const std::size_t size =
            kind < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(command.header.command) : 0;
        // The library stops reading a datagram where a command does not fit it, and so does this.
        if (size == 0 || at + size > length) break;
        const std::size_t dataBytes = DataBytes(command);
        const std::size_t end = at + size + dataBytes;
        if (end > length) break;
        if (kind == ENET_PROTOCOL_COMMAND_DISCONNECT) {
            screened.ends = true;
            screened.endsWith = ENET_NET_TO_HOST_32(command.disconnect.data);
        }
        if (kind == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT &&
            ENET_NET_TO_HOST_32(command.sendFragment.totalLength) > host->maximumPacketSize &&
            command.sendFragment.fragmentNumber == 0)
            screened.oversized = ENET_NET_TO_HOST_16(command.sendFragment.startSequenceNumber);
        const enet_uint16 number = ENET_NET_TO_HOST_16(command.header.reliableSequenceNumber);
        if (kind == ENET_PROTOCOL_COMMAND_SEND_RELIABLE && command.header.channelID < peer->channelCount &&
            dataBytes <= host->maximumPacketSize && TakesNumber(peer->channels[command.header.channelID], number) &&
            !admit(std::string_view(reinterpret_cast<const char*>(data + at + size), dataBytes), number)) {
            // Taken out, so that the library neither numbers nor acknowledges it; what follows it is read as before.
            std::memmove(data + at, data + end, length - end);
            length -= end - at;
            host->receivedDataLength = length;
            ++screened.refused;
            continue;
        }
        at = end;
    }
    return screened;
}

}  // namespace RoomTransport
