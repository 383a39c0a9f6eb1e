/*
 * Appends a counter and an HMAC-SHA256 tag to each outgoing message, and checks an incoming
 * datagram's tag before its number may touch the sliding window. Admit and Open share that window:
 * a number that Admit takes waits in m_admitted until Open erases it, while Open takes the number
 * itself when Admit was not asked first. Nothing here locks, so calls on one seal must not
 * overlap.
 */
#include "engine/rooms/room_seal.h"

#include <utility>

#include "engine/base/crypto.h"

namespace {

std::string NumberBytes(uint64_t number) {
    std::string bytes(RoomSeal::kNumberBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[bytes.size() - 1 - i] = static_cast<char>((number >> (8 * i)) & 0xff);
    return bytes;
}

uint64_t NumberOf(std::string_view bytes) {
    uint64_t number = 0;
    for (const char byte : bytes) number = number << 8 | static_cast<unsigned char>(byte);
    return number;
}

}  // namespace

// Apart from the greeting's answer, which crosses the link: the key is made from another text under the same hash.
RoomSeal::RoomSeal(std::string_view ticketHash, std::string_view challenge, int64_t member, Side own)
    : m_key(Crypto::HmacSha256(ticketHash, "link/" + std::string(challenge) + "/" + std::to_string(member))),
      m_own(own) {}

std::string RoomSeal::Tag(Side side, std::string_view number, std::string_view message) const {
    std::string signed_(1, static_cast<char>(side));
    signed_.append(number);
    signed_.append(message);
    return Crypto::HmacSha256(m_key, signed_);
}

Bytes RoomSeal::Seal(std::string_view message) {
    if (!IsKeyed()) return Bytes(message);
    // Raised before use, so numbers start at 1 and zero is left to mean a failed check in
    // TaggedNumber.
    const std::string number = NumberBytes(++m_sent);
    Bytes datagram(message);
    datagram += number;
    datagram += Tag(m_own, number, message);
    return datagram;
}

uint64_t RoomSeal::TaggedNumber(std::string_view datagram) const {
    // Anything shorter would make the subtraction below wrap around.
    if (datagram.size() < kTrailerBytes) return 0;
    const std::string_view message = datagram.substr(0, datagram.size() - kTrailerBytes);
    const std::string_view number = datagram.substr(message.size(), kNumberBytes);
    const std::string_view tag = datagram.substr(message.size() + kNumberBytes);
    const Side other = m_own == Side::Client ? Side::Server : Side::Client;
    if (!Crypto::SameSecret(Tag(other, number, message), tag)) return 0;
    return NumberOf(number);
}

bool RoomSeal::Take(uint64_t n) {
    if (n > m_newest) {
        const uint64_t ahead = n - m_newest;
        // Shifting by 64 or more is undefined, so a long jump clears the window. With 10 the only
        // number taken, 13 shifts 0b1 to 0b1000 and then sets bit 0: 11 and 12 can still come.
        m_taken = ahead >= kWindow ? 0 : m_taken << ahead;
        m_taken |= 1;
        m_newest = n;
        return true;
    }
    const uint64_t behind = m_newest - n;
    if (behind >= kWindow || (m_taken >> behind & 1) != 0) return false;
    m_taken |= uint64_t{1} << behind;
    return true;
}

std::optional<std::string_view> RoomSeal::Open(std::string_view datagram) {
    if (!IsKeyed()) return datagram;
    const uint64_t n = TaggedNumber(datagram);
    if (n == 0) return std::nullopt;
    // A number found here was already taken by Admit, and Take would refuse it.
    if (m_admitted.erase(n) == 0 && !Take(n)) return std::nullopt;
    return datagram.substr(0, datagram.size() - kTrailerBytes);
}

bool RoomSeal::Admit(std::string_view datagram, uint16_t slot) {
    if (!IsKeyed()) return true;
    const uint64_t n = TaggedNumber(datagram);
    if (n == 0) return false;
    if (const auto admitted = m_admitted.find(n); admitted != m_admitted.end()) return admitted->second == slot;
    if (!Take(n)) return false;
    // The lowest number goes first; its datagram then fails in Open, as Take no longer accepts it.
    if (m_admitted.size() >= kMostAdmitted) m_admitted.erase(m_admitted.begin());
    m_admitted.emplace(n, slot);
    return true;
}
