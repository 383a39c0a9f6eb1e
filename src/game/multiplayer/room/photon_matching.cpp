#include "game/multiplayer/room/photon_matching.h"

#include "engine/base/log.h"

void PhotonMatching::ClearIgnoreRoom() {
    NOT_BUILT();
}
