// The greeting of a room client with a login ticket, as the platform gives one to a player: of a member of its own,
// unless one is named, so that peers of one test are different players. It answers the challenge that the server
// sent its connection; a server without accounts takes an answer of any challenge.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/crypto.h"
#include "engine/rooms/room_seal.h"
#include "engine/rooms/room_wire.h"
#include "support/login_ticket.h"

inline RoomWire::Message RoomGreeting(std::string nick, int64_t member = 0, std::string_view challenge = {}) {
    static std::atomic<int64_t> next = 900'000;
    if (member == 0) member = ++next;
    return {.op = RoomWire::kHello,
            .secret = member,
            .name = std::move(nick),
            .text = "20400",
            .data = RoomWire::GreetingAnswer(Crypto::Sha256Hex(TestTicket(std::to_string(member))), challenge, member)};
}

// The seal of a connection greeted as that member, with its ticket of the tests: a server that keeps accounts seals
// the connection from its welcome on, the first datagram that opens under it. Until the greeting is answered, what
// does not open is taken as it is.
class TestSeal {
public:
    void Greeted(int64_t member, std::string_view challenge) {
        m_seal = RoomSeal();
        m_coming =
            RoomSeal(Crypto::Sha256Hex(TestTicket(std::to_string(member))), challenge, member, RoomSeal::Side::Client);
    }
    // A welcome or refusal came unsealed: the server seals nothing.
    void Answered() { m_coming = RoomSeal(); }

    Bytes Seal(std::string_view message) { return m_seal.Seal(message); }
    // The message of a datagram from the server; nothing for one without the seal.
    std::optional<std::string_view> Open(std::string_view datagram) {
        if (!m_coming.IsKeyed()) return m_seal.Open(datagram);
        RoomSeal coming = m_coming;
        const std::optional<std::string_view> opened = coming.Open(datagram);
        if (!opened) return datagram;
        m_seal = coming;
        m_coming = RoomSeal();
        return opened;
    }

private:
    RoomSeal m_seal;
    RoomSeal m_coming;
};
