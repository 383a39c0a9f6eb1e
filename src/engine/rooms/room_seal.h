// RoomSeal: what binds a greeted connection's datagrams to that connection. Both ends derive its key from the
// connection's challenge and the hash of the player's login ticket, which only the player and the game server's
// accounts know, and which never crosses the link. From the welcome on, every datagram ends with its number and a
// keyed tag of the number and the whole message: one that anyone else writes with the connection's address, port and
// session on it, or one read off the link and sent again, is dropped before anything of it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/text.h"

class RoomSeal {
public:
    // Each end tags with its own side, so that what one end sent is never taken back as the other's.
    enum class Side : char { Client = 'c', Server = 's' };
    static constexpr std::size_t kNumberBytes = 8;
    static constexpr std::size_t kTagBytes = 32;
    static constexpr std::size_t kTrailerBytes = kNumberBytes + kTagBytes;
    // How far behind the newest a datagram may come and still be taken, once: what a peer sends unreliably may
    // arrive out of order.
    static constexpr uint64_t kWindow = 64;

    // Unkeyed: datagrams pass as they are, as with a server that keeps no accounts and so knows no ticket.
    RoomSeal() = default;
    RoomSeal(std::string_view ticketHash, std::string_view challenge, int64_t member, Side own);

    bool IsKeyed() const { return !m_key.empty(); }
    // The datagram that carries the message: with its number and tag after it once keyed.
    Bytes Seal(std::string_view message);
    // The message that a datagram from the other end carries; nothing when its tag is not this connection's, or its
    // number was taken already or lies too far behind.
    std::optional<std::string_view> Open(std::string_view datagram);
    // Asked before the network library takes a datagram's message under its own number `slot`, which the message then
    // holds for good whatever it says: true when Open would take it, and then its number is taken for it, so that Open
    // takes it once more as it is read; true too for the library's own resend of it under the same slot.
    bool Admit(std::string_view datagram, uint16_t slot);

private:
    std::string Tag(Side side, std::string_view number, std::string_view message) const;
    // The number of a datagram whose tag is the other end's; zero when it is not.
    uint64_t TaggedNumber(std::string_view datagram) const;
    bool Take(uint64_t number);

    std::string m_key;
    Side m_own = Side::Client;
    uint64_t m_sent = 0;
    uint64_t m_newest = 0;  // the highest number taken
    uint64_t m_taken = 0;   // bit n: the number m_newest − n was taken
    // Admitted and not yet opened, with the network library's number that each came under. No more can wait than the
    // library holds for a connection.
    std::map<uint64_t, uint16_t> m_admitted;
    static constexpr std::size_t kMostAdmitted = 4096;
};
