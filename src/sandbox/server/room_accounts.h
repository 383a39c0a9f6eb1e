// The game server's accounts as its room server asks for them: which user of the game a member of the platform is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "sandbox/rooms/room_server.h"

namespace sandbox {

// Reads the accounts of a sandbox's data folder through a connection of its own, made at the first call on the room
// server's thread, which alone uses it. A member is named as the game names its players for the room, and carries the
// name its user enrolled with; one whose answer to its connection's challenge was not made with the ticket it signed in
// with is refused, and one that has never signed in is nobody's.
std::function<std::optional<RoomServer::Identity>(int64_t member, std::string_view challenge, std::string_view answer)>
RoomAccounts(const std::filesystem::path& dataFolder);

}  // namespace sandbox
