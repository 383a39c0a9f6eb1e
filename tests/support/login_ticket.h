// A test's login ticket for a member: the same at every call, as the platform gives every device of a member one
// ticket, and of a ticket's form, so that a sandbox takes it as that member's once the member signs in with it.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/crypto.h"

inline std::string TestTicket(std::string_view member) {
    return Crypto::Sha256Hex("a test's ticket of " + std::string(member));
}
