// PhotonMatching: chooses the room to join.
#pragma once

namespace PhotonMatching {

void ClearIgnoreRoom();

}  // namespace PhotonMatching
