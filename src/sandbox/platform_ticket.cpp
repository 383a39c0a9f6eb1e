/*
 * Makes tickets and checks their form from one shared byte count, so a change to it moves both.
 */
#include "sandbox/platform_ticket.h"

#include <algorithm>

#include "engine/base/crypto.h"
#include "engine/base/encoding.h"

namespace {

constexpr std::size_t kTicketBytes = 32;

}  // namespace

std::string sandbox::NewTicket() {
    return Encoding::ToHex(Crypto::RandomBytes(kTicketBytes));
}

bool sandbox::IsTicket(std::string_view text) {
    // Two hex digits a byte: 32 bytes need 64 characters.
    return text.size() == 2 * kTicketBytes &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
