// The login ticket: the platform's stand-in gives each member one that only the devices which hold that member know,
// and the sandbox takes the first ticket a member signs in with as that member's, and no other after it.
#pragma once

#include <string>
#include <string_view>

namespace sandbox {

// Drawn from the system's random source: nobody can make it from a member number.
std::string NewTicket();
// Whether the text has a ticket's form: 64 lowercase hexadecimal digits.
bool IsTicket(std::string_view text);

}  // namespace sandbox
