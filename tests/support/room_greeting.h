// The greeting of a room client with a login ticket, as the platform gives one to a player: of a member of its own,
// unless one is named, so that peers of one test are different players. It answers the challenge that the server
// sent its connection; a server without accounts takes an answer of any challenge.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/crypto.h"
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
