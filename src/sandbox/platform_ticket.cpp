#include "sandbox/platform_ticket.h"

#include "engine/base/crypto.h"
#include "engine/device/settings.h"

std::string sandbox::TicketFor(std::string_view memberNo) {
    return Crypto::Sha256Hex(std::string(memberNo) + ':' + Settings::Get("sandbox_ticket_key"));
}
