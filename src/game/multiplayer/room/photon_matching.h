// PhotonMatching: chooses the room to join.
#pragma once

#include <cstdint>

namespace PhotonMatching {

void ClearIgnoreRoom();
// Matching skips the room with this server id.
void AddIgnoreRoom(int64_t roomId);

}  // namespace PhotonMatching
