#include "game/multiplayer/room/photon_matching.h"

#include "engine/base/log.h"

void PhotonMatching::AddIgnoreRoom(int64_t roomId) {
    NOT_BUILT();
}

void PhotonMatching::ClearIgnoreRoom() {
    NOT_BUILT();
}
