// Members: what the platform would know of its members. Each device has one guest member; a social account belongs to
// at most one member. The social accounts are shared by the devices whose sandbox_platform_folder is the same.
#pragma once

#include <cstdint>
#include <string>

namespace sandbox::Members {

inline constexpr int64_t kNobody = 0;

// Made on first use.
int64_t Guest();
int64_t Create();
int64_t HolderOf(const std::string& socialAccount);
void Link(const std::string& socialAccount, int64_t member);
// The member's login ticket, the same at every login of every device that shares the directory. Kept where only the
// device's owner can read it, and never shown: whoever holds it is that member to the sandbox.
std::string TicketOf(int64_t member);

}  // namespace sandbox::Members
