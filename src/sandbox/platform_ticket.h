// The login ticket: the platform's stand-in issues it to a member, and the sandbox server checks it.
#pragma once

#include <string>
#include <string_view>

namespace sandbox {

std::string TicketFor(std::string_view memberNo);

}  // namespace sandbox
