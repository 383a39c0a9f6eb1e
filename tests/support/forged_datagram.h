// A datagram of the network library's that a third party on the path writes for another's connection: the connection's
// peer id and session, copied from the header of a datagram of that connection read off the link, and one message
// sent unsequenced, which needs no sequence number of the connection's. Sent from that connection's address and port,
// the network library takes it as the connection's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// `heard` is a datagram that went the same way on that connection; `group` tells forged datagrams apart, from 1.
inline std::string ForgedDatagram(std::string_view heard, uint16_t group, std::string_view message) {
    constexpr int kSendUnsequenced = 9, kUnsequencedFlag = 0x40;
    // The peer id and the session; without the flags for a send time and for compression.
    constexpr unsigned kPeerAndSession = 0x3fff;
    const auto word = [](std::string& out, unsigned value) {
        out += static_cast<char>(value >> 8 & 0xff);
        out += static_cast<char>(value & 0xff);
    };
    std::string datagram;
    if (heard.size() < 2) return datagram;
    word(datagram,
         (static_cast<unsigned char>(heard[0]) << 8 | static_cast<unsigned char>(heard[1])) & kPeerAndSession);
    datagram += static_cast<char>(kSendUnsequenced | kUnsequencedFlag);
    datagram += '\0';   // the channel
    word(datagram, 0);  // no reliable sequence number
    word(datagram, group);
    word(datagram, static_cast<unsigned>(message.size()));
    datagram.append(message);
    return datagram;
}
